#pragma once
// The single-line edit for a number with a fixed count of decimals. While the user types, the text
// keeps one shape: an optional leading minus, the integer digits and, with Decimals above 0, the
// decimal separator and exactly Decimals digits. Every keystroke is filtered and most edits are
// done by the control itself: digits overwrite inside the decimals, a deleted decimal is replaced
// by a trailing "0", the minus key toggles the sign, the separator key jumps into the decimals.
// Changes that land inside MinValue..MaxValue are reported by OnValidChange; leaving the control
// with a value outside reports OnInvalidEntry.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "controls/bkDpiFont.h"
#include "platform/ui/Edit.h"

// A text that is no number where a number is required.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TbkNumericEdit : public TbkDpiFont<TCustomEdit> {
 public:
  explicit TbkNumericEdit(TComponent* AOwner);

  // The text read as a number: an empty text is 0, a text that is no number gives 0. Writing
  // formats the value (no clamping) and sets the text only when it differs.
  double Value() const;
  void SetValue(double V);
  // Strict reading (EConvertError on a text that is no number); writing clamps to MinValue..MaxValue.
  double AsFloat() const;
  void SetAsFloat(double V);
  // The strict value truncated toward zero; writing clamps to the rounded bounds.
  int AsInteger() const;
  void SetAsInteger(int V);
  int8_t Decimals() const { return FDecimals; }
  // Clamped to 0..9; a change reformats the text.
  void SetDecimals(int Value);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double Value) { FMinValue = Value; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double Value) { FMaxValue = Value; }
  void SetReadOnly(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetColor(TColor Value) override;

  // When a range is set (MinValue and MaxValue differ): a value below it becomes MinValue, then
  // one above it MaxValue.
  void CheckValue();

  TNotifyEvent OnValidChange;
  TNotifyEvent OnInvalidEntry;

  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void DoExit() override;

 protected:
  void Change() override;
  void DoKeyDown(int& Key, TShiftState Shift) override;
  void DoKeyPress(std::string& Key) override;
  void Loaded() override;

 private:
  std::string FormatValue(double V) const;
  // Sets the text with OnChange detached (Change still runs).
  void SetTextQuiet(const std::string& S);
  void FormatText();
  void DeleteChar(int Key);
  void DeleteSelection();
  void DoInvalidEntry();
  void UpdateColor();
  void SetTextAndCaret(const std::string& S, int Caret);

  bool CtrlA_Pressed = false;
  std::string FormatMask;
  TColor OldColor = clWindow;
  bool FUpdatingColor = false;
  int8_t FDecimals = 2;
  double FMaxValue = 0;
  double FMinValue = 0;
  std::string FVersion;
};
