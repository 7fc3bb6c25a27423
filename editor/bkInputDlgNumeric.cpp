/*
 * Builds the number dialog on the shared input frame and checks the answer after the dialog has
 * closed, not while the user types. InputNumberDialog sets up one form and passes it to AskNumber,
 * which shows it and looks at the result. A number out of range makes AskNumber call itself with
 * the same form and arguments; otherwise OnDone ends the exchange, unless the parent form has been
 * destroyed.
 */
#include "editor/bkInputDlgNumeric.h"

#include <memory>

#include "editor/bkInputDlg.h"
#include "platform/ui/Application.h"

TfrmInputDlgNumeric::TfrmInputDlgNumeric(TComponent* AOwner, TForm* AParentForm, bool ACenter)
    : TBaseForm(AOwner, AParentForm, ACenter) {
  SetName("frmInputDlgNumeric");
  CreateInputDialogFrame(*this, panMain, lblTitle);
  panMain->Font().SetName("Segoe UI");
  panMain->Font().SetHeight(-12);
  lblTitle->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { lblTitleMouseMove(S, Sh, X, Y); };

  lblPrompt = CreateInputDialogPrompt(*this, panMain);

  txtValue = new TbkNumericEdit(this);
  txtValue->SetName("txtValue");
  txtValue->SetParent(panMain);
  txtValue->SetBounds(14, 72, 80, 25);
  txtValue->SetMaxLength(12);
  txtValue->SetReadOnly(false);
  txtValue->Font().SetName("Segoe UI");
  txtValue->Font().SetHeight(-13);
  txtValue->Font().SetStyle(fsBold);

  spbValue = new TbkSpinButton(this);
  spbValue->SetName("spbValue");
  spbValue->SetParent(panMain);
  spbValue->SetBounds(94, 72, 17, 24);
  spbValue->OnUpClick = [this](TObject* S) { spbValueUpClick(S); };
  spbValue->OnDownClick = [this](TObject* S) { spbValueDownClick(S); };

  CreateInputDialogButtons(*this, panMain, 228, btnOK, btnCancel);

  txtValue->SetTabOrder(0);
  btnOK->SetTabOrder(1);
  btnCancel->SetTabOrder(2);
  spbValue->SetTabOrder(3);

  OnShow = [this](TObject* S) { FormShow(S); };
  FinishLoading();
}

void TfrmInputDlgNumeric::SelectAll() {
  // Called while the form is being shown, before its window exists: the form takes the focus
  // choice directly.
  SetActiveControl(txtValue);
  txtValue->SelectAll();
}

void TfrmInputDlgNumeric::FormShow(TObject*) {
  // Placed here and not just in the constructor, because DoShow may have rescaled the form by now.
  // The button touches the edit's right edge and is one pixel shorter at top and bottom: an edit
  // at 14, 72 of 80 x 25 puts it at 94, 73 with height 23.
  spbValue->SetBounds(txtValue->Left() + txtValue->Width(), txtValue->Top() + 1, spbValue->Width(), txtValue->Height() - 2);
  SelectAll();
}

void TfrmInputDlgNumeric::spbValueUpClick(TObject*) { txtValue->SetAsInteger(txtValue->AsInteger() + 1); }

void TfrmInputDlgNumeric::spbValueDownClick(TObject*) { txtValue->SetAsInteger(txtValue->AsInteger() - 1); }

void TfrmInputDlgNumeric::lblTitleMouseMove(TObject*, TShiftState Shift, int, int) {
  if (Shift.Has(ssLeft)) DragDialogByCaption(*this);
}

namespace {
// One showing of the dialog; a number outside the range shows it again, what was typed still in it.
void AskNumber(TfrmInputDlgNumeric* Dialog, const TComponentRef<TForm>& Parent, bool HadParent, float Initial,
               float MinValue, float MaxValue, std::function<void(bool Confirmed, float Value)> OnDone) {
  // Everything is captured by value, since the callback can run after AskNumber has returned and
  // its arguments are gone.
  Dialog->ShowModal([=](TModalResult Result) {
    // With the parent gone OnDone is not called at all, not even to report a cancel.
    if (HadParent && !Parent) return;
    if (Result != mrOk) {
      OnDone(false, Initial);
      return;
    }
    // Narrowed to float before the check, so that the number is compared in the precision of the
    // bounds and OnDone gets exactly the number that was checked.
    const float value = static_cast<float>(Dialog->txtValue->Value());
    // Equal bounds mean no range, so 0 and 0 let any number through. Otherwise both bounds belong
    // to the range: with 0 and 10, 10 is accepted and 10.5 asks again.
    if (static_cast<double>(MinValue) != static_cast<double>(MaxValue) && (value < MinValue || value > MaxValue)) {
      AskNumber(Dialog, Parent, HadParent, Initial, MinValue, MaxValue, OnDone);
      return;
    }
    OnDone(true, value);
  });
}
}  // namespace

void InputNumberDialog(TForm* ParentForm, const std::string& Title, const std::string& Prompt, float Value,
                       uint8_t Decimals, float MinValue, float MaxValue,
                       std::function<void(bool Confirmed, float Value)> OnDone) {
  auto* dlg = new TfrmInputDlgNumeric(&Application(), ParentForm, true);
  dlg->SetFreeOnClose(true);
  dlg->lblTitle->SetCaption(Title);
  dlg->lblPrompt->SetCaption(Prompt);
  dlg->txtValue->SetDecimals(Decimals);
  dlg->txtValue->SetMinValue(MinValue);
  dlg->txtValue->SetMaxValue(MaxValue);
  dlg->txtValue->SetValue(Value);
  // The parent goes in twice: as a reference that turns null when the form is destroyed, and as a
  // flag saying whether there was one to begin with.
  AskNumber(dlg, ParentForm, ParentForm != nullptr, Value, MinValue, MaxValue, std::move(OnDone));
}
