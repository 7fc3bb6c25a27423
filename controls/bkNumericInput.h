#pragma once
// A small box that shows a whole-numbered parameter's value as text and changes it by an up or
// down drag, the wheel, a popup menu of every value, or the Enter Value dialog. The MIDI learn
// lights it with Highlight while it is the learn target.

#include <memory>
#include <string>

#include "controls/bkBoundControl.h"
#include "controls/bkValuePopupMenu.h"
#include "core/bkMidiLearn.h"

// It is also the input a note or octave learn writes into (IMidiLearnControl).
class TbkNumericInput : public TbkNumberControl<TCustomControl>, public IMidiLearnControl {
 public:
  explicit TbkNumericInput(TComponent* AOwner);

  bool AutoCheckPopupByTag() const { return FAutoCheckPopupByTag; }
  void SetAutoCheckPopupByTag(bool Value) { FAutoCheckPopupByTag = Value; }
  bool AutoPopulatePopup() const { return FAutoPopulatePopup; }
  void SetAutoPopulatePopup(bool Value) { FAutoPopulatePopup = Value; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value) { FCenter = Value; Invalidate(); }
  bool Highlight() const { return FHighlight; }
  void SetHighlight(bool Value) override;
  // The bound parameter's range once the editor binds the control.
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value);
  bool ShowPopup() const { return FShowPopup; }
  void SetShowPopup(bool Value) { FShowPopup = Value; }
  float Value() const override { return FValue; }
  // Clamped to MinValue..MaxValue; OnChange when it changed.
  void SetValue(float Value) override;

  TColor GetColorHighlight() const { return FColorHighlight; }
  // The next opening of the popup menu builds it anew.
  void RepopulatePopupMenu() { PopupMenuPopulated = false; }
  // Null unless ShowPopup was on when the control was loaded.
  TbkPopupMenu* Popup() const { return FPopup ? FPopup->Menu() : nullptr; }
  // The text the box shows for its value.
  std::string DisplayText();

  float Interface_GetValue() override { return FValue; }
  void Interface_SetValue(float aValue) override;

  void EnterValue();

  // The standard events the editor binds (OnChange and OnBeforeMouseDown come with every bound control).
  static constexpr unsigned BoundEvents = beChange | beBeforeMouseDown | beBeforeMouseWheel | beDefaultValue;
  TbkBeforeMouseWheelEvent OnBeforeMouseWheel;
  TbkPopupPopupMenuEvent OnClosePopupMenu;
  TbkDefaultValueEvent OnDefaultValue;
  TbkEnterValueAfterEvent OnEnterValueAfter;
  TbkEnterValueBeforeEvent OnEnterValueBefore;
  TbkGetPopupGroupEvent OnGetPopupGroup;
  TbkGetTextEvent OnGetText;
  TbkGetTextMenuEvent OnGetTextMenu;
  TbkPopulatePopupMenuEvent OnPopulatePopupMenu;
  TbkPopulatePopupMenuGetMinMaxEvent OnPopulatePopupMenuGetMinMax;
  TbkPopupPopupMenuEvent OnPopupPopupMenu;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void SetEnabled(bool Value) override;

 protected:
  void Loaded() override;
  void Paint() override;
  // The parameter's range, in whole numbers.
  void TakeRange(float Min, float Max) override;

 private:
  void PopupOpen();
  void FillPopup();

  bool FAutoCheckPopupByTag = true;
  bool FAutoPopulatePopup = true;
  int FBorderWidth = 1;
  bool FCenter = true;
  bool FHighlight = false;
  int FMaxValue = 100, FMinValue = 0;
  bool FShowPopup = true;
  float FValue = 0;

  bool CanChangeValue = false;
  TColor FColor = clWindow;
  TColor FColorBorder = clWindowFrame;
  TColor FColorHighlight = clHighlight;
  TColor FColorText = clWindowText;
  TColor FColorTextDisabled = clMedGray;
  int MousePosY = -1;
  bool PopupMenuPopulated = false;
  std::unique_ptr<TbkValuePopupMenu> FPopup;
};
