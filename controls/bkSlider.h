#pragma once
// The slider and its own event types.

#include <functional>
#include <memory>
#include <string>

#include "controls/bkBoundControl.h"
#include "controls/bkCommon.h"
#include "controls/bkValuePopupMenu.h"

// The text written across the bar.
using TbkSliderGetTextEvent = std::function<void(TObject* Sender, const std::string& ParameterName, float Value,
                                                 float ValueAlt, std::string& Text)>;
// The text of a value item of the slider's popup menu.
using TbkSliderGetTextMenuEvent =
    std::function<void(TObject* Sender, const std::string& ParameterName, float Value, std::string& Text)>;

// The press that is going on: where it began, whether it sets the random range (Alt), whether the
// pointer moved and whether Shift was seen (which anchors the fine mode at PosX).
struct TMouseDownInfo {
  bool AltDown = false;
  bool Moved = false;
  int PosX = -1;
  bool ShiftDown = false;
  void Clear() {
    AltDown = Moved = ShiftDown = false;
    PosX = -1;
  }
};

// A horizontal bar for a whole-numbered parameter: filled up to the value, the value written across
// it, set by a click or a drag. Its second value, the random range above the value (Alt), is drawn
// as a band after the bar and bound to a parameter of its own.
class TbkSlider : public TbkNumberControl<TCustomControl>, public IVSTEditControlInterfaceAlt {
 public:
  explicit TbkSlider(TComponent* AOwner);

  TColor AltColor() const { return FAltColor; }
  void SetAltColor(TColor Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TColor ColorValue() const { return FColorValue; }
  void SetColorValue(TColor Value);
  // The bound parameter's range once the editor binds the control.
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value);
  const std::string& ParameterNameAlt() const { return FParameterNameAlt; }
  void SetParameterNameAlt(const std::string& Value) { FParameterNameAlt = Value; }
  bool ShowPopup() const { return FShowPopup; }
  void SetShowPopup(bool Value) { FShowPopup = Value; }
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);
  bool UseAltValue() const { return FUseAltValue; }
  void SetUseAltValue(bool Value);
  bool AutoCheckPopupByTag() const { return FAutoCheckPopupByTag; }
  void SetAutoCheckPopupByTag(bool Value) { FAutoCheckPopupByTag = Value; }
  bool AutoPopulatePopup() const { return FAutoPopulatePopup; }
  void SetAutoPopulatePopup(bool Value) { FAutoPopulatePopup = Value; }
  float Value() const { return FValue; }
  // Clamped to MinValue..MaxValue; shrinks the random range to fit; OnChange when it changed.
  void SetValue(float Value);
  float ValueAlt() const { return FValueAlt; }
  // At least 0 and at most MaxValue - Value; OnChange with ParameterNameAlt when it changed.
  void SetValueAlt(float Value);

  // Null unless ShowPopup was on when the slider was loaded.
  TbkPopupMenu* Popup() const { return FPopup ? FPopup->Menu() : nullptr; }

  float Interface_GetValue() override { return FValue; }
  void Interface_SetValue(float aValue) override;
  std::string Interface_GetParameterNameAlt() override { return FParameterNameAlt; }
  float Interface_GetValueAlt() override { return FValueAlt; }
  void Interface_SetValueAlt(float aValue) override;

  void EnterValue();
  void EnterRandomValue();

  // The standard events the editor binds (OnChange and OnBeforeMouseDown come with every bound control).
  static constexpr unsigned BoundEvents = beChange | beBeforeMouseDown | beBeforeMouseWheel | beDefaultValue;
  TbkBeforeMouseWheelEvent OnBeforeMouseWheel;
  TbkPopupPopupMenuEvent OnClosePopupMenu;
  TbkDefaultValueEvent OnDefaultValue;
  TbkGetPopupGroupEvent OnGetPopupGroup;
  TbkSliderGetTextEvent OnGetText;
  TbkSliderGetTextMenuEvent OnGetTextMenu;
  TbkPopulatePopupMenuEvent OnPopulatePopupMenu;
  TbkPopupPopupMenuEvent OnPopupPopupMenu;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

 protected:
  void Loaded() override;
  void Paint() override;
  // The parameter's range, in whole numbers.
  void TakeRange(float Min, float Max) override;

 private:
  // Whether the random range is bound: Alt gestures do nothing without it.
  bool HasAltParameter() const { return FUseAltValue && !FParameterNameAlt.empty(); }
  int XToValue(int X) const;
  void PopupOpen();

  TColor FAltColor = 0xC0DCC0;  // clMoneyGreen
  TColor FBorderColor = clWindowFrame;
  int FBorderWidth = 1;
  TColor FColorValue = clActiveCaption;
  int FMaxValue = 100, FMinValue = 0;
  std::string FParameterNameAlt;
  bool FShowPopup = false;
  bool FShowText = true;
  bool FUseAltValue = false;
  bool FAutoCheckPopupByTag = true;
  bool FAutoPopulatePopup = true;
  float FValue = 0, FValueAlt = 0;

  bool CanChangeValue = true;
  bool IsPainting = false;
  TMouseDownInfo MouseDownInfo;
  float MouseDownValue = 0, MouseDownValueAlt = 0;
  bool NoMouseDown = false;
  bool PopupMenuPopulated = false;
  std::unique_ptr<TbkValuePopupMenu> FPopup;
};
