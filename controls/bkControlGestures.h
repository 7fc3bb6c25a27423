#pragma once
// The arithmetic of the bound controls' gestures, apart from their drawing: where a slider's press
// or drag lands, how far a drag or a wheel turns a dial, and the fixed steps of the slider's and the
// numeric input's wheel and drag. Nothing here divides by zero, whatever the sizes and ranges.

// Slider: the value under X on a bar W wide with borders BW, over the range 0..MaxValue (MinValue
// only tells the fine mode's speed). In fine mode the pointer's distance from AnchorX counts
// 25 / (MaxValue - MinValue) times as much. A bar without inside, or an empty range in fine mode,
// maps as it can: 0 for the former, the normal mode for the latter.
int SliderXToValue(int X, int Width, int BorderWidth, int MinValue, int MaxValue, bool Fine, int AnchorX);
// Slider: the width of the part of the bar up to Value (0 when MaxValue is not positive).
int SliderBarWidth(double Value, int Width, int BorderWidth, int MaxValue);
// Slider: the step of one wheel message.
inline constexpr float SliderWheelStep = 0.25f;

// Dial: the change of a drag by DeltaY pixels (negative: upwards, which raises the value); the whole
// range takes ScrollRange pixels, ten times as many with Fine.
float DialDragDelta(int DeltaY, float Min, float Max, float ScrollRange, bool Fine);
// Dial: the change of a wheel message; a notch (120) turns as far as a drag of 30 x WheelStep pixels.
float DialWheelDelta(int WheelDelta, float Min, float Max, float ScrollRange, float WheelStep, bool Fine);
// Dial: the frame of a strip of FrameCount frames that shows Value.
int DialFrameIndex(float Value, float Min, float Max, int FrameCount);

// Numeric input: the step of one drag message with a vertical change, and of one wheel message.
inline constexpr float NumericInputWheelStep = 0.125f;
float NumericInputDragStep(bool Shift);
inline constexpr float NumericInputWheelDelta = NumericInputWheelStep / 2.0f;

// The fixed wheel step signed by the wheel's direction (0 for a zero delta).
float SignedWheelStep(int WheelDelta, float Step);
