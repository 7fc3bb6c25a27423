/*
 * Shows a value and a random range stacked on top of it in one bar, and lets mouse, wheel, popup
 * menu and dialogs change them. All these gestures go through SetValue and SetValueAlt, which
 * clamp, repaint and raise the change for the parameter concerned; the Interface_ setters clamp
 * and repaint without raising it. MouseDown records the old values and whether changes are
 * allowed, and the later moves and the double-click rely on that record. Loaded creates the popup
 * menu, which calls back PopupOpen.
 */
#include "controls/bkSlider.h"

#include <algorithm>
#include <cmath>

#include "controls/bkCommonDraw.h"
#include "controls/bkControlGestures.h"
#include "controls/bkSkinColors.h"
#include "core/bkCommon.h"
#include "platform/ui/Styles.h"

namespace {

// Tells whether the field really changed, so that the setters repaint only then.
template <class T>
bool Store(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

TbkSlider::TbkSlider(TComponent* AOwner) : TbkNumberControl<TCustomControl>(AOwner) {
  SetBounds(Left(), Top(), 100, 24);
  SetColor(clWindow);
  Font().SetColor(clWindowText);
  Font().SetSize(9);
  Font().SetStyle(fsBold);
  Font().SetName("Segoe UI");
  SetParentFont(false);
  SetDoubleBuffered(true);
  SetTabStop(true);
}

void TbkSlider::SetAltColor(TColor Value) {
  if (Store(FAltColor, Value)) Invalidate();
}

void TbkSlider::SetBorderColor(TColor Value) {
  if (Store(FBorderColor, Value)) Invalidate();
}

void TbkSlider::SetBorderWidth(int Value) {
  if (Store(FBorderWidth, Value)) Invalidate();
}

void TbkSlider::SetColorValue(TColor Value) {
  if (Store(FColorValue, Value)) Invalidate();
}

void TbkSlider::SetShowText(bool Value) {
  if (Store(FShowText, Value)) Invalidate();
}

void TbkSlider::SetUseAltValue(bool Value) {
  if (Store(FUseAltValue, Value)) Invalidate();
}

void TbkSlider::SetMaxValue(int Value) {
  if (!Store(FMaxValue, Value)) return;
  // A value above the new maximum is pulled down directly, without raising a change.
  if (FValue > static_cast<float>(FMaxValue)) FValue = static_cast<float>(FMaxValue);
  Invalidate();
}

void TbkSlider::SetMinValue(int Value) {
  if (!Store(FMinValue, Value)) return;
  if (static_cast<float>(FMinValue) > FValue) FValue = static_cast<float>(FMinValue);
  Invalidate();
}

void TbkSlider::TakeRange(float Min, float Max) {
  // Each setter corrects the value against its own end only, so both together bring it into the
  // range: with a value of 80, a new range 10 to 50 leaves 80 after the first call and 50 after
  // the second.
  SetMinValue(RoundToInt(Min));
  SetMaxValue(RoundToInt(Max));
}

void TbkSlider::SetValue(float Value) {
  ClampSingle(Value, static_cast<float>(FMinValue), static_cast<float>(FMaxValue));
  if (Value == FValue) return;
  FValue = Value;
  // The new value takes precedence over the random range. With a maximum of 100 and a range of 30,
  // going from 60 to 80 cuts the range to 20. SetValueAlt reads FValue, so the value must be
  // stored first, and the range's change is raised before the value's own.
  if (FValue + FValueAlt > static_cast<float>(FMaxValue)) SetValueAlt(static_cast<float>(FMaxValue) - FValue);
  Invalidate();
  RaiseChange(FParameterName);
}

void TbkSlider::SetValueAlt(float Value) {
  ClampSingleMin(Value, 0);
  // Limits the range to the room above the value: at value 70 of 100, a request for 50 becomes 30.
  if (Value + FValue > static_cast<float>(FMaxValue)) Value = static_cast<float>(FMaxValue) - FValue;
  if (Value == FValueAlt) return;
  FValueAlt = Value;
  Invalidate();
  RaiseChange(FParameterNameAlt);
}

void TbkSlider::Interface_SetValue(float aValue) {
  ClampSingle(aValue, static_cast<float>(FMinValue), static_cast<float>(FMaxValue));
  if (aValue == FValue) return;
  FValue = aValue;
  // Written to the field rather than through SetValueAlt, which would raise a change.
  if (FValue + FValueAlt > static_cast<float>(FMaxValue)) FValueAlt = static_cast<float>(FMaxValue) - FValue;
  Invalidate();
}

void TbkSlider::Interface_SetValueAlt(float aValue) {
  ClampSingleMin(aValue, 0);
  if (aValue + FValue > static_cast<float>(FMaxValue)) aValue = static_cast<float>(FMaxValue) - FValue;
  if (aValue == FValueAlt) return;
  FValueAlt = aValue;
  Invalidate();
}

int TbkSlider::XToValue(int X) const {
  // Fine mode needs both Shift and a movement, and is measured from the anchor PosX.
  return SliderXToValue(X, Width(), FBorderWidth, FMinValue, FMaxValue,
                        MouseDownInfo.ShiftDown && MouseDownInfo.Moved, MouseDownInfo.PosX);
}

void TbkSlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (NoMouseDown) {
    // The press the window layer delivers right after a double-click. When the double-click's
    // dialog took the press over the layer delivers none, and the next press is a new one.
    NoMouseDown = false;
    if (Shift.Has(ssDouble)) return;
  }
  TakeFocus(this);
  // Recorded before this press can alter anything, because DblClick returns to these values.
  MouseDownValue = FValue;
  MouseDownValueAlt = FValueAlt;
  // The answer outlives the press: MouseMove checks it too, so a refused press cannot turn into a
  // drag.
  CanChangeValue = AskBeforeMouseDown(Button, Shift, X, Y);
  if (!CanChangeValue) return;
  // Stops a drag from following a Ctrl press, while the press itself still reaches the
  // default-value check below.
  if (Shift.Has(ssCtrl)) CanChangeValue = false;
  const bool alt = Shift.Has(ssAlt);
  // Without a random range to set, an Alt press does nothing at all.
  if (alt && !HasAltParameter()) {
    CanChangeValue = false;
    return;
  }
  if (IsDefaultValuePress(Shift) && OnDefaultValue) {
    OnDefaultValue(this, alt ? FParameterNameAlt : FParameterName);
    return;
  }
  if (Button != mbLeft) return;
  MouseDownInfo.PosX = X;
  // Ignores presses outside the bar: with a width of 100 and a border of 1, X from 0 to 98 is
  // accepted.
  if (X < FBorderWidth - 1 || X > Width() - FBorderWidth - 1) return;
  if (alt) {
    // The pointer marks the upper end of the range, so the value is subtracted: pointing at 65
    // with a value of 40 gives 25. Pointing below the value gives a negative number, which
    // SetValueAlt raises to 0.
    SetValueAlt(static_cast<float>(XToValue(X)) - FValue);
    MouseDownInfo.AltDown = true;
  } else {
    SetValue(static_cast<float>(XToValue(X)));
  }
}

void TbkSlider::MouseMove(TShiftState Shift, int X, int Y) {
  if (!CanChangeValue) return;
  // The anchor moves to where Shift is first seen, so the fine mode starts from there. Letting go
  // of Shift does not end it; the Clear in MouseUp does.
  if (Shift.Has(ssShift) && !MouseDownInfo.ShiftDown) {
    MouseDownInfo.ShiftDown = true;
    MouseDownInfo.PosX = X;
  }
  MouseDownInfo.Moved = true;
  if (Shift.Has(ssLeft)) {
    // Decided by the press, not by the present state of Alt, so releasing Alt during a drag does
    // not switch to the other value.
    if (MouseDownInfo.AltDown) SetValueAlt(static_cast<float>(XToValue(X)) - FValue);
    else SetValue(static_cast<float>(XToValue(X)));
  }
  TbkNumberControl<TCustomControl>::MouseMove(Shift, X, Y);
}

void TbkSlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  MouseDownInfo.Clear();
  TbkNumberControl<TCustomControl>::MouseUp(Button, Shift, X, Y);
}

bool TbkSlider::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // A refusal ends the handling here, before the base class sees the wheel.
  if (!AskContinue(OnBeforeMouseWheel, this, Shift, WheelDelta, MousePos, FParameterName)) return false;
  if (IsMouseOverControl(this)) {
    const float step = SignedWheelStep(WheelDelta, SliderWheelStep);
    if (!Shift.Has(ssAlt)) SetValue(FValue + step);
    else if (HasAltParameter()) SetValueAlt(FValueAlt + step);
  }
  return TbkNumberControl<TCustomControl>::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TbkSlider::DblClick() {
  if (!DoubleClickAccepted(CanChangeValue)) return;
  // Back to the values of before the first click, through the setters, so the parameters follow
  // whether the dialog is confirmed or not.
  SetValue(MouseDownValue);
  // Must follow the value, whose size limits the range. If 20 with a range of 50 became 80 with 20
  // by the click, restoring the value first makes room for 50; the other way round the range would
  // stay at 20.
  SetValueAlt(MouseDownValueAlt);
  if (IsAltKeyDown()) EnterRandomValue();
  else EnterValue();
  NoMouseDown = true;
  TbkNumberControl<TCustomControl>::DblClick();
}

void TbkSlider::EnterValue() {
  const std::string prompt =
      EnterValuePrompt(FParameterName, FMinValue, FMaxValue, FParameter_PositiveSign, FParameter_Percent);
  ShowEnterValueDialog(this, "Enter Value", prompt, static_cast<float>(RoundToInt(FValue)),
                       static_cast<float>(FMinValue), static_cast<float>(FMaxValue),
                       [this](float Value) { SetValue(Value); });
}

void TbkSlider::EnterRandomValue() {
  if (!HasAltParameter()) return;
  // Only the room above the value can be entered: a maximum of 100 and a value of 40 allow 0 to
  // 60.
  const int top = FMaxValue - RoundToInt(FValue);
  const std::string prompt = EnterValuePrompt(FParameterNameAlt, 0, top, false, FParameter_Percent);
  ShowEnterValueDialog(this, "Enter Random Value", prompt, static_cast<float>(RoundToInt(FValueAlt)), 0,
                       static_cast<float>(top), [this](float Value) { SetValueAlt(Value); });
}

void TbkSlider::PopupOpen() {
  // Filled once, at the first opening, so the value items follow the range the slider has at that
  // moment.
  if (!PopupMenuPopulated) {
    PopupMenuPopulated = true;
    FPopup->AddCommand("Enter Value...", [this] { EnterValue(); });
    if (FUseAltValue) FPopup->AddCommand("Enter Random Value...", [this] { EnterRandomValue(); });
    FPopup->InsertSeparator();
    if (FAutoPopulatePopup) {
      TbkValuePopupMenu::TValueItems items;
      items.Max = FMaxValue;
      items.Min = FMinValue;
      // The digits of the maximum set the item width, for example 3 for 100.
      items.Width = CharacterCount(std::to_string(FMaxValue));
      items.Text = FPopup->ItemTexts([](int I) { return IntToStrSigned(I, false); }, OnGetTextMenu);
      items.GroupCaption = FPopup->GroupCaptions(OnGetPopupGroup);
      items.Choose = [this](int I) { SetValue(static_cast<float>(I)); };
      FPopup->AddValueItems(items);
    }
    FPopup->Raise(OnPopulatePopupMenu);
  }
  // Runs at each opening, with the value rounded because the items stand for whole numbers.
  FPopup->Opened(FAutoCheckPopupByTag, RoundToInt(FValue), OnPopupPopupMenu);
}

void TbkSlider::Loaded() {
  TbkNumberControl<TCustomControl>::Loaded();
  // Without an active skin the colours set before loading remain.
  if (const TSkinColors* skin = ActiveSkinColors()) {
    SetBorderColor(skin->SliderFrameOfStyle ? StyleServices().GetStyleColor(scCategoryButtonsGradientBase)
                                            : skin->Frame);
    SetColor(skin->Face);
    Font().SetColor(skin->SliderText);
    SetAltColor(skin->Highlight);
    SetColorValue(skin->Value);
  }
  if (FShowPopup)
    FPopup = std::make_unique<TbkValuePopupMenu>(this, FParameterName, [this] { PopupOpen(); }, OnClosePopupMenu);
}

void TbkSlider::Paint() {
  // A paint request that arrives during painting is dropped; the guard marks the time until this
  // method returns.
  if (IsPainting) return;
  const TbkPaintGuard guard(IsPainting);
  const int w = Width(), h = Height(), bw = FBorderWidth;
  DrawControlBackground(Color(), bw, FBorderColor, 0);
  TCanvas& c = Canvas();
  const int wv = SliderBarWidth(FValue, w, bw, FMaxValue);
  c.Brush() = TBrush{FColorValue, bsSolid};
  c.FillRect(Rect(bw, bw, wv + bw, h - bw));
  if (FUseAltValue && FValueAlt > 0) {
    // Measured for the sum of both values from the start of the bar, so the band fills the stretch
    // between the end of the value and this width.
    const int wa = SliderBarWidth(static_cast<double>(FValue) + FValueAlt, w, bw, FMaxValue);
    c.Brush() = TBrush{FAltColor, bsSolid};
    c.FillRect(Rect(wv + bw, bw, wa + bw, h - bw));
  }
  if (FShowText) {
    std::string text = IntToStrSigned(RoundToInt(FValue), false);
    // The handler may replace the text, and emptying it suppresses the drawing.
    if (OnGetText) OnGetText(this, FParameterName, FValue, FValueAlt, text);
    if (!text.empty()) {
      c.Font() = Font();
      // Keeps the bar visible behind the letters.
      c.Brush().Style = bsClear;
      TRect r = ClientRect();
      c.DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
}
