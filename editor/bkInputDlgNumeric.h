#pragma once
// The input-number dialog: the message box's frame, a prompt, a numeric edit with a spin button
// and OK and Cancel. A number outside the range brings the dialog back with what was typed.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/bkButton.h"
#include "controls/bkLabel.h"
#include "controls/bkNumericEdit.h"
#include "controls/bkPanel.h"
#include "controls/bkSpinButton.h"
#include "controls/bkWindowCaption.h"
#include "editor/bkBaseForm.h"

class TfrmInputDlgNumeric : public TBaseForm {
 public:
  TfrmInputDlgNumeric(TComponent* AOwner, TForm* AParentForm, bool ACenter);

  TbkPanel* panMain = nullptr;
  TbkWindowCaption* lblTitle = nullptr;
  TbkLabel* lblPrompt = nullptr;
  TbkNumericEdit* txtValue = nullptr;
  TbkSpinButton* spbValue = nullptr;
  TbkButton* btnOK = nullptr;
  TbkButton* btnCancel = nullptr;

  // Focuses the edit and selects its whole text.
  void SelectAll();
  void FormShow(TObject* Sender);
  void spbValueUpClick(TObject* Sender);
  void spbValueDownClick(TObject* Sender);
  void lblTitleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

// Asks for a number over ParentForm (may be null), starting from Value, and returns. With MinValue
// and MaxValue different, a number outside them shows the dialog again with what was typed. When
// it closes, OnDone learns whether a number was confirmed and which (Value when not), unless
// ParentForm is gone by then.
void InputNumberDialog(TForm* ParentForm, const std::string& Title, const std::string& Prompt, float Value,
                       uint8_t Decimals, float MinValue, float MaxValue,
                       std::function<void(bool Confirmed, float Value)> OnDone);
