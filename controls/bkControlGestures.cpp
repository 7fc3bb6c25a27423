/*
 * Turns pointer positions, drags and wheel messages into values, and values into bar widths and
 * frame numbers. The functions keep no state; callers pass in sizes and ranges and apply the
 * results.
 */
#include "controls/bkControlGestures.h"

#include <algorithm>
#include <cmath>

#include "core/bkCommon.h"

int SliderXToValue(int X, int Width, int BorderWidth, int MinValue, int MaxValue, bool Fine, int AnchorX) {
  const double inside = static_cast<double>(Width) - 2.0 * BorderWidth;
  if (inside <= 0) return 0;
  const double speed = (static_cast<double>(MaxValue) - MinValue) / 25.0;
  double x = X;
  // With a range of 0..100 the speed is 4, so 40 pixels from the anchor count as 10.
  if (Fine && speed != 0) x = AnchorX + (X - AnchorX) / speed;
  // A width of 104 with borders of 2 leaves 100 inside, so X 52 gives 50 for a maximum of 100. The
  // result is not clamped: X 0 gives -2.
  return RoundToInt((x - BorderWidth) / inside * MaxValue);
}

int SliderBarWidth(double Value, int Width, int BorderWidth, int MaxValue) {
  const double inside = static_cast<double>(Width) - 2.0 * BorderWidth;
  if (inside <= 0 || MaxValue <= 0) return 0;
  return RoundToInt(inside * (Value / MaxValue));
}

float DialDragDelta(int DeltaY, float Min, float Max, float ScrollRange, bool Fine) {
  // Written as a negated comparison so that NaN is refused along with zero and negatives.
  if (!(ScrollRange > 0)) return 0;
  // Moving up 50 pixels over 0..100 with a scroll range of 200 gives +25, or +2.5 in fine mode.
  const float delta = -static_cast<float>(DeltaY) * (Max - Min) / ScrollRange;
  return Fine ? delta / 10.0f : delta;
}

float DialWheelDelta(int WheelDelta, float Min, float Max, float ScrollRange, float WheelStep, bool Fine) {
  if (!(ScrollRange > 0)) return 0;
  // A positive delta (wheel up) raises the value, as an upward drag does.
  const float pixels = static_cast<float>(WheelDelta) / 120.0f * 30.0f * WheelStep;
  const float delta = pixels * (Max - Min) / ScrollRange;
  return Fine ? delta / 10.0f : delta;
}

int DialFrameIndex(float Value, float Min, float Max, int FrameCount) {
  if (FrameCount <= 1 || !(Max > Min)) return 0;
  const double pos = (static_cast<double>(Value) - Min) / (static_cast<double>(Max) - Min);
  // The first and last frames stand for the ends of the range, hence FrameCount - 1: the middle of
  // 101 frames is 50. Clamping keeps values outside the range on a valid frame.
  return std::clamp(RoundToInt(pos * (FrameCount - 1)), 0, FrameCount - 1);
}

float NumericInputDragStep(bool Shift) { return Shift ? NumericInputWheelStep / 5.0f : NumericInputWheelStep; }

// Only the sign of the delta counts, so 120 and 240 give the same step.
float SignedWheelStep(int WheelDelta, float Step) { return WheelDelta > 0 ? Step : WheelDelta < 0 ? -Step : 0.0f; }
