#pragma once
// The knob: a dial drawn from a film strip with the parameter's value as text below it, bound to
// one parameter. It offers "Enter Value..." in its popup menu and on a double-click, and with
// DelayedUpdate it tells of a drag's change only when the button is released.

#include <memory>
#include <string>

#include "controls/bkBoundControl.h"
#include "controls/bkKnobBase.h"
#include "controls/bkLabel.h"
#include "controls/bkValuePopupMenu.h"

// One press on the dial: the left button is down, and the value changed meanwhile.
struct TMouseInfo {
  bool Changed = false;
  bool IsPressed = false;
  void Reset() { Changed = IsPressed = false; }
};

class TbkKnob : public TbkNumberControl<TCustomControl> {
 public:
  explicit TbkKnob(TComponent* AOwner);

  bool DelayedUpdate() const { return FDelayedUpdate; }
  void SetDelayedUpdate(bool Value) { FDelayedUpdate = Value; }
  // The range (the bound parameter's, once the editor binds the knob), sensitivity and strip are
  // the dial's.
  int ImageIndex() const { return Knob->ImageIndex(); }
  void SetImageIndex(int Value);
  TStitchedImageList* ImageList() const { return Knob->ImageList(); }
  void SetImageList(TStitchedImageList* Value);
  float Min() const { return Knob->Min(); }
  void SetMin(float Value);
  float Max() const { return Knob->Max(); }
  void SetMax(float Value);
  float ScrollRange() const { return Knob->ScrollRange(); }
  void SetScrollRange(float Value) { Knob->SetScrollRange(Value); }
  float WheelStep() const { return Knob->WheelStep(); }
  void SetWheelStep(float Value) { Knob->SetWheelStep(Value); }
  bool ShowLabel() const { return TextLabel->Visible(); }
  void SetShowLabel(bool Value) { TextLabel->SetVisible(Value); }
  float Value() const { return FValue; }
  // Clamped to Min..Max; the dial turns, and OnChange follows when its value changed.
  void SetValue(float Value);

  TbkKnobBase* Dial() const { return Knob; }
  TbkLabel* ValueLabel() const { return TextLabel; }
  TbkPopupMenu* Popup() const { return FPopup.Menu(); }

  float Interface_GetValue() override { return FValue; }
  void Interface_SetValue(float aValue) override;

  void RefreshLabelCaption();
  // From the dial's double-click, the popup command and a double-click on the label.
  void EnterValue();
  // The platform's rescale of the knob and its children, then the font from its design height; the
  // dial stays square and the label, never loaded itself, ends with the knob's font.
  void ChangeScale(int M, int D) override;

  // The standard events the editor binds (OnChange and OnBeforeMouseDown come with every bound control).
  static constexpr unsigned BoundEvents = beChange | beBeforeMouseDown | beBeforeMouseWheel | beDefaultValue;
  TbkBeforeMouseWheelEvent OnBeforeMouseWheel;
  TbkPopupPopupMenuEvent OnClosePopupMenu;
  TbkDefaultValueEvent OnDefaultValue;
  TbkGetEnterValue OnEnterValue;
  TbkGetTextEvent OnGetText;
  TbkPopulatePopupMenuEvent OnPopulatePopupMenu;
  TbkPopupPopupMenuEvent OnPopupPopupMenu;

 protected:
  void Loaded() override;
  void Paint() override;
  void Resize() override;
  void FontChanged() override;
  void TakeRange(float Min, float Max) override;

 private:
  void KnobValueChanged();
  void KnobMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void KnobMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void PopupOpen();
  // Takes the dial's value as the knob's, tells of the change and refreshes the label.
  void TakeDialValue();
  // Clamps the knob's value silently into a new range.
  void KeepInRange();

  bool FDelayedUpdate = false;
  float FValue = 0;
  bool NoChangeEvent = false;
  bool PopupMenuPopulated = false;
  TMouseInfo MouseInfo;
  TbkKnobBase* Knob;      // owned through the component list
  TbkLabel* TextLabel;    // owned through the component list
  TbkValuePopupMenu FPopup;
};
