/*
 * Shows a message with the buttons that its flags ask for, in a box sized to its text. The
 * constructors create all five buttons hidden; SetProps stores the flags and the measuring width,
 * and LayOut then picks, places and shows the buttons and sizes the form. A change of scale runs
 * LayOut again, so SetProps has to come before the showing, where the form adapts to its parent's
 * density and is centred at its final size. The answer reaches the caller through the callback
 * given to ShowMsgBox.
 */
#include "editor/bkMsgBox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/bkCommonDraw.h"
#include "platform/ui/Application.h"

TfrmMsgBox::TfrmMsgBox(TComponent* AOwner) : TBaseForm(AOwner) { CreateComponents(); }

TfrmMsgBox::TfrmMsgBox(TComponent* AOwner, TForm* AParentForm, bool ACenter) : TBaseForm(AOwner, AParentForm, ACenter) {
  CreateComponents();
}

void TfrmMsgBox::CreateComponents() {
  SetName("frmMsgBox");
  SetBorderStyle(bsNone);
  SetCaption("");
  SetBounds(Left(), Top(), 398, 328);
  Font().SetHeight(-13);

  panMain = new TbkPanel(this);
  panMain->SetName("panMain");
  panMain->SetParent(this);
  panMain->SetAlign(alClient);
  panMain->SetBorderWidth(4);
  panMain->SetBorderColor(clWindowFrame);
  panMain->SetBorderColorDark(clBlack);
  panMain->SetBorderColorLight(clCream);
  panMain->SetBorderColorType(bctDark);

  lblCaption = new TbkWindowCaption(this);
  lblCaption->SetName("lblCaption");
  lblCaption->SetParent(panMain);
  lblCaption->SetAlignWithMargins(true);
  lblCaption->SetMargins(8, 8, 8, 0);
  lblCaption->SetHeight(28);
  lblCaption->SetAlignment(taCenter);
  lblCaption->SetLayout(tlCenter);
  lblCaption->SetColor(clBtnShadow);
  lblCaption->Font().SetName("Tahoma");
  lblCaption->Font().SetHeight(-16);
  lblCaption->Font().SetStyle(fsBold);
  lblCaption->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { lblCaptionMouseMove(S, Sh, X, Y); };

  lblMsg = new TbkLabel(this);
  lblMsg->SetName("lblMsg");
  lblMsg->SetParent(panMain);
  lblMsg->SetAutoSize(false);
  lblMsg->SetBounds(20, 64, 358, 200);
  lblMsg->SetWordWrap(true);
  lblMsg->SetTransparent(true);
  // Messages quote file and preset names: an ampersand in them shows as itself.
  lblMsg->SetShowAccelChar(false);
  lblMsg->Font().SetName("Segoe UI");
  lblMsg->Font().SetHeight(-13);

  // Field points at the member that receives the button, so one loop can both create the buttons
  // and fill the named fields.
  struct TDef {
    TbkButton** Field;
    const char* Name;
    const char* Caption;
    TModalResult Result;
  };
  const TDef defs[] = {{&btnYes, "btnYes", "&Yes", mrYes},
                       {&btnNo, "btnNo", "&No", mrNo},
                       {&btnCancel, "btnCancel", "&Cancel", mrCancel},
                       {&btnOK, "btnOK", "&OK", mrOk},
                       {&btnRetry, "btnRetry", "&Retry", mrRetry}};
  for (const TDef& d : defs) {
    auto* b = new TbkButton(this);
    b->SetName(d.Name);
    b->SetParent(panMain);
    b->SetCaption(d.Caption);
    b->SetModalResult(d.Result);
    b->SetBounds(0, 0, 86, 28);
    b->Font().SetName("Segoe UI");
    b->Font().SetHeight(-13);
    b->Font().SetStyle(fsBold);
    b->SetVisible(false);
    *d.Field = b;
  }
  btnCancel->SetTabOrder(0);
  btnRetry->SetTabOrder(1);
  btnNo->SetTabOrder(2);
  btnYes->SetTabOrder(3);
  btnOK->SetTabOrder(4);

  FinishLoading();
}

void TfrmMsgBox::SetProps(const std::string& MsgCaption, const std::string& MsgText, int Flags) {
  FFlags = Flags;
  // Width and density are recorded as a pair and stay fixed through later layouts. LayOut changes
  // the form's width, so measuring from the current width would let the wrapping drift with each
  // change of scale.
  FMeasureWidth = Width();
  FMeasurePPI = PixelsPerInch();
  lblCaption->SetCaption(MsgCaption);
  lblMsg->SetCaption(MsgText);
  LayOut(FMeasurePPI);
}

void TfrmMsgBox::ChangeScale(int M, int D) {
  TBaseForm::ChangeScale(M, D);
  // The fonts do not scale in proportion (a 13-pixel face becomes 20 pixels at 144, not 19.5), so
  // text measured at one density can need more room at another: the box is laid out again in the
  // fonts it now shows.
  if (FMeasurePPI > 0) LayOut(MulDiv(FLayoutPPI, M, D));
}

void TfrmMsgBox::LayOut(int PPI) {
  FLayoutPPI = PPI;
  // Converts a distance given at 96 pixels per inch to the layout's density: 10 becomes 15 at 144.
  // Sizes read from the controls are not passed through it, as they are already scaled.
  auto S = [PPI](int X) { return MulDiv(X, PPI, 96); };

  // The outer loop sets the order, so the row follows ButtonRow and not the order in which the
  // buttons were created.
  std::vector<TbkButton*> row;
  for (TModalResult answer : ButtonRow(FFlags))
    for (TbkButton* b : {btnYes, btnNo, btnCancel, btnOK, btnRetry})
      if (b->ModalResult() == answer) row.push_back(b);
  FCloseAnswer = SafeAnswer(FFlags);

  const int n = static_cast<int>(row.size());
  const int buttonWidth = btnYes->Width(), buttonHeight = btnYes->Height();
  // Two buttons of 86 with one gap of 10 take 182 at 96 pixels per inch.
  const int rowWidth = n * buttonWidth + S(10) * (n - 1);

  const std::string& caption = lblCaption->Caption();
  const int captionWidth = MeasureTextWidth(lblCaption->Font(), "   " + caption + "   ") +
                           lblCaption->Margins().Left + lblCaption->Margins().Right;

  // The text wraps at the width the form had when the props were set, brought to this density.
  const TRect text = MeasureTextRect(lblMsg->Font(), lblMsg->Caption(), MulDiv(FMeasureWidth, PPI, FMeasurePPI));
  lblMsg->SetBounds(lblMsg->Left(), lblMsg->Top(), text.Width() + S(2), text.Height() + S(40));

  // The widest of three needs wins: the text with equal margins on both sides, the caption with
  // its padding and margins, or the button row with 60 to spare. A row of 182 therefore makes the
  // box at least 242 wide, with the first button at 30.
  int w = 2 * lblMsg->Left() + lblMsg->Width();
  if (captionWidth > w) w = captionWidth;
  if (w < rowWidth + S(60)) w = rowWidth + S(60);

  const int firstLeft = (w - rowWidth) / 2;
  // This is also the label's lower edge, as its height includes the same S(40). With the label at
  // 64 and a text 17 high, the buttons start at 121 and the form is 121 + 28 + 18 = 167 high.
  const int top = lblMsg->Top() + text.Height() + S(40);
  for (int i = 0; i < n; ++i) {
    row[static_cast<size_t>(i)]->SetBounds(firstLeft + i * (buttonWidth + S(10)), top, buttonWidth, buttonHeight);
    row[static_cast<size_t>(i)]->SetVisible(true);
  }
  SetWidth(w);
  SetHeight(top + buttonHeight + S(18));
}

std::vector<TModalResult> TfrmMsgBox::ButtonRow(int Flags) {
  // The button flags are numbers that share bits, so the order of the tests matters.
  // MB_RETRYCANCEL (5) contains the bits of MB_YESNO (4) and MB_OKCANCEL (1), and MB_YESNOCANCEL
  // (3) contains those of MB_OKCANCEL; the larger sets must be tried first. Flags that match none
  // of them give OK alone.
  auto has = [Flags](int Buttons) { return (Flags & Buttons) == Buttons; };
  if (has(MB_RETRYCANCEL)) return {mrRetry, mrCancel};
  if (has(MB_YESNO)) return {mrYes, mrNo};
  if (has(MB_YESNOCANCEL)) return {mrYes, mrNo, mrCancel};
  if (has(MB_OKCANCEL)) return {mrOk, mrCancel};
  return {mrOk};
}

// The answer for a box closed without a button: Cancel if the row has it, else No, else OK. A
// Yes/No box thus closes as No, and it never closes as Yes or Retry.
TModalResult TfrmMsgBox::SafeAnswer(int Flags) {
  const std::vector<TModalResult> row = ButtonRow(Flags);
  for (TModalResult answer : {mrCancel, mrNo})
    if (std::find(row.begin(), row.end(), answer) != row.end()) return answer;
  return mrOk;
}

void TfrmMsgBox::lblCaptionMouseMove(TObject*, TShiftState Shift, int, int) {
  if (!Shift.Has(ssLeft)) return;
  ReleaseCapture();
  Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

void TfrmMsgBox::WndProc(TMessage& Message) {
  // While the box is modal, a close request becomes the answer that LayOut stored, so the caller
  // gets a result that one of the shown buttons could have given.
  if (Message.Msg == WM_CLOSE && IsModal()) {
    SetModalResult(FCloseAnswer);
    return;
  }
  TBaseForm::WndProc(Message);
}

void ShowMsgBox(TForm* ParentForm, const std::string& Text, const std::string& Caption, int Flags,
                std::function<void(int Answer)> OnDone) {
  const std::string caption = Caption.empty() ? Application().Title() : Caption;
  // The unique_ptr deletes the box if setting it up throws. From release() on the form frees
  // itself when it closes.
  auto box = std::make_unique<TfrmMsgBox>(&Application(), ParentForm, true);
  box->SetPopupParent(ParentForm);
  box->SetProps(caption, Text, Flags);
  box->SetFreeOnClose(true);
  box.release()->ShowModal(
      [parent = TComponentRef<TForm>(ParentForm), hadParent = ParentForm != nullptr, OnDone = std::move(OnDone)](
          TModalResult Answer) {
        // An empty OnDone is allowed and means that the answer is not wanted. If there was a
        // parent and it has been destroyed, the answer is dropped.
        if (OnDone && (parent || !hadParent)) OnDone(Answer);
      });
}
