/*
 * Builds the parts that both input dialogs share, and the text dialog itself. The constructor
 * creates the frame first, because the prompt, edit and buttons are parented to its panel, and
 * then wires the events. InputTextDialog fills in the fields and shows the form modally; the
 * answer arrives later in a callback. Changes to the text and the showing of the form both lead to
 * UpdateOKButton, which decides whether OK can be pressed.
 */
#include "editor/bkInputDlg.h"

#include <memory>

#include "platform/ui/Application.h"

// Panel and Title are handed back through the references, and Form is the owner of both. The
// callers set the panel's font and the caption's mouse handler afterwards.
void CreateInputDialogFrame(TBaseForm& Form, TbkPanel*& Panel, TbkWindowCaption*& Title) {
  Form.SetBorderStyle(bsNone);
  Form.SetCaption("");
  Form.SetBounds(Form.Left(), Form.Top(), 328, 160);

  Panel = new TbkPanel(&Form);
  Panel->SetName("panMain");
  Panel->SetParent(&Form);
  Panel->SetAlign(alClient);
  Panel->SetBorderWidth(4);
  Panel->SetBorderColor(clWindowFrame);
  Panel->SetBorderColorDark(clBlack);
  Panel->SetBorderColorLight(clCream);
  Panel->SetBorderColorType(bctDark);

  Title = new TbkWindowCaption(&Form);
  Title->SetName("lblTitle");
  Title->SetParent(Panel);
  Title->SetAlign(alTop);
  Title->SetAlignWithMargins(true);
  Title->SetMargins(8, 8, 8, 0);
  Title->SetHeight(28);
  Title->SetAlignment(taCenter);
  Title->SetLayout(tlCenter);
  Title->SetColor(clBtnShadow);
  Title->Font().SetName("Tahoma");
  Title->Font().SetHeight(-16);
  Title->Font().SetStyle(fsBold);
}

TbkLabel* CreateInputDialogPrompt(TBaseForm& Form, TbkPanel* Panel) {
  auto* Prompt = new TbkLabel(&Form);
  Prompt->SetName("lblPrompt");
  Prompt->SetParent(Panel);
  Prompt->SetLeft(14);
  Prompt->SetTop(50);
  // A label on the dialog's ground, not a band in the skin's colour.
  Prompt->SetTransparent(true);
  Prompt->Font().SetName("Segoe UI");
  Prompt->Font().SetHeight(-13);
  Prompt->Font().SetStyle(fsBold);
  return Prompt;
}

// OK spans 132 to 218, so CancelLeft has to lie beyond 218 to keep the buttons apart: 224 leaves a
// gap of 6, 228 one of 10. The modal results are what the dialogs' callbacks later compare with
// mrOk.
void CreateInputDialogButtons(TBaseForm& Form, TbkPanel* Panel, int CancelLeft, TbkButton*& OK, TbkButton*& Cancel) {
  OK = new TbkButton(&Form);
  OK->SetName("btnOK");
  OK->SetParent(Panel);
  OK->SetCaption("&OK");
  OK->SetBounds(132, 117, 86, 28);
  OK->SetDefault(true);
  OK->SetModalResult(mrOk);

  Cancel = new TbkButton(&Form);
  Cancel->SetName("btnCancel");
  Cancel->SetParent(Panel);
  Cancel->SetCaption("&Cancel");
  Cancel->SetBounds(CancelLeft, 117, 86, 28);
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrCancel);
}

void DragDialogByCaption(TForm& Dialog) {
  // The pressed caption holds the mouse capture; it has to be given up first, or the system's move
  // loop would not get the mouse.
  ReleaseCapture();
  Dialog.Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

std::string TrimBlanks(const std::string& S) {
  // The bytes are compared as unsigned: where char is signed, the bytes of a UTF-8 letter such as
  // é would be negative and be cut off as blanks. " a b " gives a = 1 and b = 4, hence "a b"; a
  // text of blanks alone ends with a equal to b, hence an empty string.
  size_t a = 0, b = S.size();
  while (a < b && static_cast<unsigned char>(S[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(S[b - 1]) <= ' ') --b;
  return S.substr(a, b - a);
}

TfrmInputDlg::TfrmInputDlg(TComponent* AOwner, TForm* AParentForm, bool ACenter) : TBaseForm(AOwner, AParentForm, ACenter) {
  SetName("frmInputDlg");
  CreateInputDialogFrame(*this, panMain, lblTitle);
  panMain->Font().SetName("Tahoma");
  panMain->Font().SetHeight(-11);
  lblTitle->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { lblTitleMouseMove(S, Sh, X, Y); };

  lblPrompt = CreateInputDialogPrompt(*this, panMain);

  txtValue = new TbkEdit(this);
  txtValue->SetName("txtValue");
  txtValue->SetParent(panMain);
  txtValue->SetBounds(14, 72, 300, 25);
  txtValue->Font().SetName("Segoe UI");
  txtValue->Font().SetHeight(-13);
  txtValue->Font().SetStyle(fsBold);
  txtValue->OnChange = [this](TObject* S) { txtValueChange(S); };

  CreateInputDialogButtons(*this, panMain, 224, btnOK, btnCancel);

  txtValue->SetTabOrder(0);
  btnOK->SetTabOrder(1);
  btnCancel->SetTabOrder(2);

  OnShow = [this](TObject* S) { FormShow(S); };
  FinishLoading();
  FormCreate(this);
}

void TfrmInputDlg::FormCreate(TObject*) { FAcceptEmpty = false; }

void TfrmInputDlg::FormShow(TObject*) { UpdateOKButton(); }

void TfrmInputDlg::txtValueChange(TObject*) { UpdateOKButton(); }

void TfrmInputDlg::UpdateOKButton() { btnOK->SetEnabled(!TrimBlanks(txtValue->Text()).empty() || FAcceptEmpty); }

void TfrmInputDlg::lblTitleMouseMove(TObject*, TShiftState Shift, int, int) {
  if (Shift.Has(ssLeft)) DragDialogByCaption(*this);
}

void InputTextDialog(TForm* ParentForm, const std::string& Title, const std::string& Prompt, const std::string& Text,
                     int MaxLength, bool AcceptEmpty, std::function<void(const std::string& Text)> OnConfirmed) {
  auto* dlg = new TfrmInputDlg(&Application(), ParentForm, true);
  dlg->SetFreeOnClose(true);
  dlg->lblTitle->SetCaption(Title);
  dlg->lblPrompt->SetCaption(Prompt);
  dlg->txtValue->SetText(Text);
  dlg->txtValue->SetMaxLength(MaxLength);
  // Has to follow the construction, since FormCreate resets the flag to false. SetText may already
  // have judged the OK button by the old value; FormShow judges it again by this one.
  dlg->FAcceptEmpty = AcceptEmpty;
  // The parent is kept as a reference that turns null when the form is destroyed. hadParent tells
  // that case from a dialog that was opened without a parent, whose answer still counts. The
  // callback reads the text from dlg, so the form must still exist when the result arrives.
  dlg->ShowModal([dlg, parent = TComponentRef<TForm>(ParentForm), hadParent = ParentForm != nullptr,
                  OnConfirmed = std::move(OnConfirmed)](TModalResult Result) {
    if (Result == mrOk && (parent || !hadParent)) OnConfirmed(dlg->txtValue->Text());
  });
}
