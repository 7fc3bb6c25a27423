/*
 * Joins a dial and a text label into one control with a single value bound to a parameter.
 * Gestures on the dial end in its change callback, which copies the dial's value into FValue,
 * raises the change and refreshes the label; SetValue takes the same path by turning the dial.
 * NoChangeEvent mutes the event while a value or range arrives from the parameter's side. With
 * FDelayedUpdate the callback only marks the press as changed, so during a drag the dial and
 * FValue may differ until the button is released.
 */
#include "controls/bkKnob.h"

#include <algorithm>

#include "controls/bkCommonDraw.h"
#include "controls/bkSkinColors.h"
#include "core/bkCommon.h"
#include "platform/os/ScopeExit.h"
#include "platform/ui/Styles.h"

TbkKnob::TbkKnob(TComponent* AOwner)
    : TbkNumberControl<TCustomControl>(AOwner),
      Knob(new TbkKnobBase(this)),
      TextLabel(new TbkLabel(this)),
      FPopup(this, FParameterName, [this] { PopupOpen(); }, OnClosePopupMenu) {
  Font().SetColor(clWindowText);
  Font().SetSize(8);
  Font().SetStyle(fsBold);
  Font().SetName("Segoe UI");
  SetParentFont(false);

  Knob->SetParent(this);
  Knob->OnBeforeMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y, bool& Continue) {
    if (OnBeforeMouseDown) OnBeforeMouseDown(this, Button, Shift, X, Y, FParameterName, Continue);
  };
  Knob->OnBeforeMouseWheel = [this](TObject*, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Continue) {
    if (OnBeforeMouseWheel) OnBeforeMouseWheel(this, Shift, WheelDelta, MousePos, FParameterName, Continue);
  };
  Knob->OnDblClick = [this](TObject*) { EnterValue(); };
  Knob->OnDefaultValue = [this](TObject*) {
    if (OnDefaultValue) OnDefaultValue(this, FParameterName);
  };
  Knob->OnValueChange = [this](TObject*) { KnobValueChanged(); };
  Knob->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    KnobMouseDown(Button, Shift, X, Y);
  };
  Knob->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    KnobMouseUp(Button, Shift, X, Y);
  };

  TextLabel->SetParent(this);
  TextLabel->SetAlign(alBottom);
  TextLabel->SetAlignWithMargins(true);
  TextLabel->SetMargins(2, 0, 2, 3);
  TextLabel->SetAlignment(taCenter);
  TextLabel->SetAutoSize(true);
  TextLabel->SetTransparent(false);
  TextLabel->SetFont(Font());
  TextLabel->SendToBack();
  TextLabel->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int, int) {
    if (Button == mbLeft && Shift.Has(ssCtrl) && OnDefaultValue) OnDefaultValue(this, FParameterName);
  };
  // A Ctrl press on the label is a reset, so two quick resets must not open the value entry.
  TextLabel->OnDblClick = [this](TObject*) {
    if (!IsCtrlKeyDown()) EnterValue();
  };

  SetBounds(Left(), Top(), 48, 66);
}

void TbkKnob::SetImageIndex(int Value) { Knob->SetImageIndex(Value); }

void TbkKnob::SetImageList(TStitchedImageList* Value) {
  Knob->SetImageList(Value);
  Knob->SetImageIndex(Knob->ImageIndex());
}

// The knob's own value follows a new range at once, whether or not the dial's value moves.
void TbkKnob::SetMin(float Value) {
  Knob->SetMin(Value);
  KeepInRange();
}

void TbkKnob::SetMax(float Value) {
  Knob->SetMax(Value);
  KeepInRange();
}

void TbkKnob::TakeRange(float Min, float Max) {
  // The dial moving into the parameter's range is no change of the user's.
  NoChangeEvent = true;
  const TScopeExit restore([this] { NoChangeEvent = false; });
  SetMin(Min);
  SetMax(Max);
}

// Needed when the dial itself doesn't move: in a delayed drag with FValue at 80 and the dial at
// 30, SetMax(50) leaves the dial alone and FValue becomes 50 here. std::clamp requires low <=
// high, hence the inner max: with Min raised to 200 while Max is still 100, the value becomes 200.
void TbkKnob::KeepInRange() {
  const float clamped = std::clamp(FValue, Min(), std::max(Min(), Max()));
  if (clamped == FValue) return;
  FValue = clamped;
  RefreshLabelCaption();
}

void TbkKnob::SetValue(float Value) {
  Value = std::clamp(Value, Min(), std::max(Min(), Max()));
  if (Value == FValue) return;
  FValue = Value;
  Knob->SetValue(Value);
}

void TbkKnob::Interface_SetValue(float aValue) {
  if (aValue == FValue) return;
  NoChangeEvent = true;
  const TScopeExit restore([this] { NoChangeEvent = false; });
  SetValue(aValue);
}

void TbkKnob::RefreshLabelCaption() {
  std::string text = ValueText(RoundToInt(FValue), FParameter_PositiveSign, FParameter_Percent);
  if (OnGetText) OnGetText(this, FParameterName, FValue, text);
  TextLabel->SetCaption(text);
}

void TbkKnob::TakeDialValue() {
  // Stored first so that a change handler reads the new value; the label is refreshed even when
  // the event is muted.
  FValue = Knob->Value();
  // The form's description setting the range is no change of the user's.
  if (!NoChangeEvent && !IsLoading()) RaiseChange(FParameterName);
  RefreshLabelCaption();
}

void TbkKnob::KnobValueChanged() {
  if (FDelayedUpdate && MouseInfo.IsPressed) {
    MouseInfo.Changed = true;
    return;
  }
  TakeDialValue();
}

void TbkKnob::KnobMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Only presses the dial accepted arrive here. A refused press or a Ctrl reset returns earlier in
  // the dial's MouseDown, so the value of a reset is not held back by FDelayedUpdate.
  if (Button == mbLeft) MouseInfo.IsPressed = true;
  if (OnMouseDown) OnMouseDown(Knob, Button, Shift, X, Y);
}

void TbkKnob::KnobMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Delivers the value a delayed drag held back, once, before the press state is cleared and the
  // form hears of the release.
  if (MouseInfo.Changed) TakeDialValue();
  MouseInfo.Reset();
  if (OnMouseUp) OnMouseUp(Knob, Button, Shift, X, Y);
}

void TbkKnob::EnterValue() {
  // The setter may be called after the knob is gone, for instance by a handler that kept it, so it
  // goes through a reference that is tested first.
  const TComponentRef<TbkKnob> alive(this);
  auto set = [alive](float Value) {
    if (alive) alive->SetValue(Value);
  };
  if (OnEnterValue) {
    OnEnterValue(this, FValue, set);
    return;
  }
  const std::string prompt = EnterValuePrompt(FParameterName, RoundToInt(Min()), RoundToInt(Max()),
                                              FParameter_PositiveSign, FParameter_Percent);
  // The entry starts from a whole number, 12.6 showing as 13, while the bounds are passed
  // unrounded.
  ShowEnterValueDialog(this, "Enter Value", prompt, static_cast<float>(RoundToInt(FValue)), Min(), Max(), set);
}

void TbkKnob::PopupOpen() {
  // Filled at the first opening, with the knob's own command ahead of the items a handler adds.
  if (!PopupMenuPopulated) {
    PopupMenuPopulated = true;
    FPopup.AddCommand("Enter Value...", [this] { EnterValue(); });
    FPopup.Raise(OnPopulatePopupMenu);
  }
  FPopup.Raise(OnPopupPopupMenu);
}

void TbkKnob::Loaded() {
  TbkNumberControl<TCustomControl>::Loaded();
  if (const TSkinColors* skin = ActiveSkinColors()) {
    SetColor(StyleShadeColor(skin->PanelGround));
    Font().SetColor(skin->KnobText != clNone ? skin->KnobText : StyleServices().GetStyleFontColor(sfTextLabelNormal));
  }
  TextLabel->SetColor(Color());
  RefreshLabelCaption();
}

void TbkKnob::Paint() {
  Canvas().Brush() = TBrush{Color(), bsSolid};
  Canvas().FillRect(ClientRect());
}

void TbkKnob::Resize() {
  // The dial is a square as wide as the knob; at the initial 48 by 66 this leaves 18 pixels below
  // it for the label.
  Knob->SetBounds(0, 0, Width(), Width());
  TbkNumberControl<TCustomControl>::Resize();
}

void TbkKnob::ChangeScale(int M, int D) {
  TbkNumberControl<TCustomControl>::ChangeScale(M, D);
  Knob->SetBounds(0, 0, Width(), Width());
  TextLabel->SetFont(Font());
}

void TbkKnob::FontChanged() {
  TbkNumberControl<TCustomControl>::FontChanged();
  TextLabel->SetFont(Font());
}
