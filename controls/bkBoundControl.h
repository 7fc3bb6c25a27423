#pragma once
// What every bound control of the maker has in common: its parameter name, the press gate and the
// wheel gate, the double-click rule, the Enter Value dialog with its prompt, and the DPI font rule.
// TbkBoundControl<Base> adds them to a control class of the layer.

#include <functional>
#include <string>
#include <utility>

#include "controls/bkCommon.h"
#include "controls/bkCommonDraw.h"
#include "controls/bkDpiFont.h"
#include "controls/bkVSTEditControlInterface.h"
#include "platform/ui/Controls.h"

// Asks a gate event (OnBeforeMouseDown, OnBeforeMouseWheel, or the dial's own) whether the press
// or the wheel message may go on: True without a handler.
template <class TEvent, class... TArgs>
bool AskContinue(const TEvent& Event, TArgs&&... Args) {
  bool Continue = true;
  if (Event) Event(std::forward<TArgs>(Args)..., Continue);
  return Continue;
}

// A left press with Ctrl: with an OnDefaultValue handler it resets the parameter instead.
inline bool IsDefaultValuePress(TShiftState Shift) { return Shift.Has(ssLeft) && Shift.Has(ssCtrl); }
// Raises OnDefaultValue for a Ctrl + left press when there is a handler; True when it did, and the
// press ends there.
bool RaiseDefaultValue(const TbkDefaultValueEvent& Event, TObject* Sender, TShiftState Shift,
                       const std::string& ParameterName);

// The first step of every press of a control that edits a value: the keyboard focus.
void TakeFocus(TWinControl* Control);
// A double-click opens the dialog only after an accepted press and while Ctrl is not held.
bool DoubleClickAccepted(bool CanChangeValue);

// The text of a whole value: the sign rules of the system, "+" with PlusSign, "%" after with Percent.
std::string ValueText(int Value, bool PlusSign, bool Percent);
// Name + " (" + Min + " <=> " + Max + ")", each bound written by ValueText.
std::string EnterValuePrompt(const std::string& Name, int MinValue, int MaxValue, bool PlusSign, bool Percent);
// What a dialog reports when the user confirmed a number.
using TValueConfirmedEvent = std::function<void(float Value)>;
// Opens the Enter Value dialog over the first base form among Control's parents, 0 decimals,
// starting from Value, and returns; once a number in MinValue..MaxValue is confirmed, OnConfirmed
// gets it, unless Control is gone by then. The dialog is the editor framework's, a layer above the
// controls: it installs it (InstallEditorServices), and until then the dialog answers as cancelled.
void ShowEnterValueDialog(TControl* Control, const std::string& Title, const std::string& Prompt, float Value,
                          float MinValue, float MaxValue, TValueConfirmedEvent OnConfirmed);
using TEnterValueDialog = std::function<void(TControl* Control, const std::string& Title, const std::string& Prompt,
                                             float Value, float MinValue, float MaxValue,
                                             TValueConfirmedEvent OnConfirmed)>;
// Installs the dialog ShowEnterValueDialog opens; once, before any control is shown.
void SetEnterValueDialog(TEnterValueDialog Dialog);

// Holds a control's painting flag for one paint, so that a paint started from inside it is skipped
// and the flag drops however the paint ends.
class TbkPaintGuard {
 public:
  explicit TbkPaintGuard(bool& IsPainting) : FFlag(IsPainting) { FFlag = true; }
  ~TbkPaintGuard() { FFlag = false; }
  TbkPaintGuard(const TbkPaintGuard&) = delete;
  TbkPaintGuard& operator=(const TbkPaintGuard&) = delete;

 private:
  bool& FFlag;
};

template <class Base>
class TbkBoundControl : public TbkDpiFont<Base>, public IVSTEditControlInterface {
 public:
  using TbkDpiFont<Base>::TbkDpiFont;

  const std::string& ParameterName() const { return FParameterName; }
  void SetParameterName(const std::string& Value) { FParameterName = Value; }
  std::string Interface_GetParameterName() override { return FParameterName; }

  TbkBeforeMouseDownEvent OnBeforeMouseDown;
  TbkChangeEvent OnChange;

  // The standard background on the control, for the forms that paint one around it.
  void DrawControlBackground(TColor Color, int BorderWidth, TColor BorderColor, int BorderRadius) {
    DrawRoundedBackground(this, Color, BorderWidth, BorderColor, BorderRadius);
  }

 protected:
  // The press gate's question, with this control's parameter name.
  bool AskBeforeMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    return AskContinue(OnBeforeMouseDown, this, Button, Shift, X, Y, FParameterName);
  }
  void RaiseChange(const std::string& Name) {
    if (OnChange) OnChange(this, Name);
  }

  std::string FParameterName;
};

// A bound control that writes its parameter's value as a number: it takes the parameter's per-cent
// and plus-sign flags when the editor binds it, and its range through TakeRange.
template <class Base>
class TbkNumberControl : public TbkBoundControl<Base> {
 public:
  using TbkBoundControl<Base>::TbkBoundControl;

  bool Parameter_Percent() const { return FParameter_Percent; }
  void SetParameter_Percent(bool Value) { FParameter_Percent = Value; }
  bool Parameter_PositiveSign() const { return FParameter_PositiveSign; }
  void SetParameter_PositiveSign(bool Value) { FParameter_PositiveSign = Value; }

  void Interface_InitControl(const TParameterDescription& Parameter) override {
    FParameter_Percent = Parameter.Percent;
    FParameter_PositiveSign = Parameter.PositiveSign;
    TakeRange(Parameter.Min, Parameter.Max);
  }

 protected:
  // The parameter's range in its own units, for the kind's own range properties.
  virtual void TakeRange(float Min, float Max) = 0;

  bool FParameter_Percent = false;
  bool FParameter_PositiveSign = false;
};
