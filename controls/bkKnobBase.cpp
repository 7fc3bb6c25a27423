/*
 * Turns mouse drags and wheel steps into a value kept between FMin and FMax and paints the film
 * strip frame that belongs to it. Value changes pass through ChangeValue, which repaints and runs
 * OnValueChange. The answer of the gate asked in MouseDown is remembered in FCanChangeValue and
 * decides whether the moves and the double-click of that press count.
 */
#include "controls/bkKnobBase.h"

#include <algorithm>

#include "controls/bkBoundControl.h"
#include "controls/bkCommonDraw.h"
#include "controls/bkControlGestures.h"

TbkKnobBase::TbkKnobBase(TComponent* AOwner) : TCustomControl(AOwner) {
  SetParentColor(false);
  SetTabStop(true);
}

void TbkKnobBase::SetValue(float Value) {
  ChangeValue(std::clamp(Value, FMin, std::max(FMin, FMax)));
}

void TbkKnobBase::ChangeValue(float Value) {
  // Setting the present value again is silent, so a callback may set it back without looping.
  if (Value == FValue) return;
  FValue = Value;
  Invalidate();
  if (OnValueChange) OnValueChange(this);
}

void TbkKnobBase::SetMin(float Value) {
  FMin = Value;
  // Clamps the value to the new bound. The repaint follows in either case, because the frame
  // depends on the range even when the value stays.
  SetValue(FValue);
  Invalidate();
}

void TbkKnobBase::SetMax(float Value) {
  FMax = Value;
  SetValue(FValue);
  Invalidate();
}

void TbkKnobBase::SetImageList(TStitchedImageList* Value) {
  // Removing before adding keeps the registration intact when the same list is assigned again;
  // Notification relies on it to drop the pointer once the list is freed.
  if (FImageList) FImageList->RemoveFreeNotification(this);
  FImageList = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TbkKnobBase::SetImageIndex(int Value) {
  FImageIndex = Value;
  Invalidate();
}

void TbkKnobBase::SetTransparent(bool Value) {
  FTransparent = Value;
  Invalidate();
}

void TbkKnobBase::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImageList) {
    FImageList = nullptr;
    Invalidate();
  }
}

void TbkKnobBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TakeFocus(this);
  FMouseDownValue = FValue;
  FCanChangeValue = AskContinue(OnBeforeMouseDown, this, Button, Shift, X, Y);
  if (!FCanChangeValue) return;
  // A reset press returns before FDragging is set, so moving the mouse afterwards does not turn
  // the dial.
  if (IsDefaultValuePress(Shift) && OnDefaultValue) {
    OnDefaultValue(this);
    return;
  }
  if (Button == mbLeft) {
    FDragging = true;
    FLastY = Y;
  }
  if (Enabled()) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TbkKnobBase::MouseMove(TShiftState Shift, int X, int Y) {
  if (!FCanChangeValue || !Shift.Has(ssLeft) || Shift.Has(ssCtrl)) return;
  if (FDragging) {
    const int dy = Y - FLastY;
    // Each move is measured from the last one, so pressing Shift in mid-drag changes the speed
    // without a jump, and travel beyond a bound is not stored up.
    FLastY = Y;
    if (dy != 0) SetValue(FValue + DialDragDelta(dy, FMin, FMax, FScrollRange, Shift.Has(ssShift)));
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TbkKnobBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) FDragging = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TbkKnobBase::DblClick() {
  if (!DoubleClickAccepted(FCanChangeValue)) return;
  SetValue(FMouseDownValue);
  TCustomControl::DblClick();
}

bool TbkKnobBase::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (!AskContinue(OnBeforeMouseWheel, this, Shift, WheelDelta, MousePos)) return false;
  if (!IsMouseOverControl(this)) return false;
  SetValue(FValue + DialWheelDelta(WheelDelta, FMin, FMax, FScrollRange, FWheelStep, Shift.Has(ssShift)));
  // Reported as handled even when the value already sits at a bound.
  return true;
}

void TbkKnobBase::Paint() {
  // A transparent dial shows its parent through the frame's clear pixels.
  if (!FTransparent) {
    Canvas().Brush() = TBrush{Color(), bsSolid};
    Canvas().FillRect(ClientRect());
  }
  if (!FImageList || FImageIndex < 0 || FImageIndex >= FImageList->Count()) return;
  const TStitchedImageItem& strip = FImageList->Items(FImageIndex);
  const int frame = DialFrameIndex(FValue, FMin, FMax, strip.GlyphCount());
  strip.DrawGlyph(Canvas(), (Width() - strip.GlyphWidth()) / 2, (Height() - strip.GlyphHeight()) / 2, frame);
}
