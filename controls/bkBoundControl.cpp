/*
 * Shared helpers behind the value-editing controls: the Ctrl-press reset, focus taking, prompt
 * texts and the Enter Value dialog. The dialog is one stored function that SetEnterValueDialog
 * fills and ShowEnterValueDialog calls, so installing must come first.
 */
#include "controls/bkBoundControl.h"

#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"

bool RaiseDefaultValue(const TbkDefaultValueEvent& Event, TObject* Sender, TShiftState Shift,
                       const std::string& ParameterName) {
  // False leaves the press to the caller, which then goes on with its normal handling.
  if (!IsDefaultValuePress(Shift) || !Event) return false;
  Event(Sender, ParameterName);
  return true;
}

void TakeFocus(TWinControl* Control) {
  if (!Control->Focused() && Control->CanFocus()) Control->SetFocus();
}

bool DoubleClickAccepted(bool CanChangeValue) { return CanChangeValue && !IsCtrlKeyDown(); }

std::string ValueText(int Value, bool PlusSign, bool Percent) {
  return IntToStrSigned(Value, PlusSign) + (Percent ? "%" : "");
}

std::string EnterValuePrompt(const std::string& Name, int MinValue, int MaxValue, bool PlusSign, bool Percent) {
  return Name + " (" + ValueText(MinValue, PlusSign, Percent) + " <=> " + ValueText(MaxValue, PlusSign, Percent) + ")";
}

namespace {
// A function-local static is built on first use, so the installer may run during static
// initialization too.
TEnterValueDialog& EnterValueDialog() {
  static TEnterValueDialog dialog;
  return dialog;
}
}  // namespace

void SetEnterValueDialog(TEnterValueDialog Dialog) { EnterValueDialog() = std::move(Dialog); }

void ShowEnterValueDialog(TControl* Control, const std::string& Title, const std::string& Prompt, float Value,
                          float MinValue, float MaxValue, TValueConfirmedEvent OnConfirmed) {
  const TEnterValueDialog& dialog = EnterValueDialog();
  if (!dialog) return;
  // The answer may arrive after the control is destroyed, so the callback holds a reference it can
  // test instead of the bare pointer.
  dialog(Control, Title, Prompt, Value, MinValue, MaxValue,
         [alive = TComponentRef<TControl>(Control), OnConfirmed = std::move(OnConfirmed)](float Confirmed) {
           if (alive) OnConfirmed(Confirmed);
         });
}
