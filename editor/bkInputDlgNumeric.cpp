#include "editor/bkInputDlgNumeric.h"

#include <chrono>
#include <memory>
#include <thread>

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
  spbValue->SetBounds(txtValue->Left() + txtValue->Width(), txtValue->Top() + 1, spbValue->Width(), txtValue->Height() - 2);
  SelectAll();
}

void TfrmInputDlgNumeric::spbValueUpClick(TObject*) { txtValue->SetAsInteger(txtValue->AsInteger() + 1); }

void TfrmInputDlgNumeric::spbValueDownClick(TObject*) { txtValue->SetAsInteger(txtValue->AsInteger() - 1); }

void TfrmInputDlgNumeric::lblTitleMouseMove(TObject*, TShiftState Shift, int, int) {
  if (Shift.Has(ssLeft)) DragDialogByCaption(*this);
}

bool InputNumberDialog(TForm* ParentForm, const std::string& Title, const std::string& Prompt, float& Value,
                       uint8_t Decimals, float MinValue, float MaxValue) {
  auto dlg = std::make_unique<TfrmInputDlgNumeric>(&Application(), ParentForm, true);
  dlg->lblTitle->SetCaption(Title);
  dlg->lblPrompt->SetCaption(Prompt);
  dlg->txtValue->SetDecimals(Decimals);
  dlg->txtValue->SetMinValue(MinValue);
  dlg->txtValue->SetMaxValue(MaxValue);
  dlg->txtValue->SetValue(Value);
  for (;;) {
    if (dlg->ShowModal() != mrOk) return false;
    Value = static_cast<float>(dlg->txtValue->Value());
    if (static_cast<double>(MinValue) == static_cast<double>(MaxValue)) return true;
    if (!(Value < MinValue || Value > MaxValue)) return true;
    // Shown again with what was typed, after a moment, so the user sees it come back.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}
