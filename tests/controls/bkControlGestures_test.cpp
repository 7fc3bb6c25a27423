#include "controls/bkControlGestures.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlGestures, SliderPositionsMapOverZeroToMaxValue) {
  struct {
    int X, Width, BorderWidth, Min, Max;
    bool Fine;
    int Anchor, Expected;
  } cases[] = {
      {1, 100, 1, 0, 100, false, -1, 0},
      {98, 100, 1, 0, 100, false, -1, 99},  // RoundToInt(97 / 98 * 100)
      {50, 100, 1, 20, 100, false, -1, 50},  // MinValue only clamps, later
      {60, 130, 1, 0, 127, true, 50, 51},    // 127 / 25 times slower than the normal mode
      {60, 130, 1, 0, 10, true, 50, 6},      // under 25 the fine mode is faster (normal: 5)
      // Nothing divides by zero: a bar without inside, an empty range, a zero maximum.
      {5, 2, 1, 0, 100, false, -1, 0},
      {5, 1, 1, 0, 100, true, 3, 0},
      {30, 100, 1, 50, 50, true, 10, 15},  // no range: the normal mode
      {30, 100, 1, 0, 0, true, 10, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SliderXToValue(c.X, c.Width, c.BorderWidth, c.Min, c.Max, c.Fine, c.Anchor), c.Expected)
        << c.X << " " << c.Width << " " << c.Max;
  EXPECT_EQ(SliderBarWidth(50, 102, 1, 100), 50);
  EXPECT_EQ(SliderBarWidth(50, 102, 1, 0), 0);
  EXPECT_EQ(SliderBarWidth(50, 1, 1, 100), 0);
}

TEST(ControlGestures, DialDragAndWheelTurnByTheRangeOverScrollRange) {
  EXPECT_FLOAT_EQ(DialDragDelta(-60, 0, 100, 600, false), 10);
  EXPECT_FLOAT_EQ(DialDragDelta(-60, 0, 100, 600, true), 1);
  EXPECT_FLOAT_EQ(DialDragDelta(30, -300, 300, 1200, false), -15);
  EXPECT_FLOAT_EQ(DialDragDelta(10, 0, 100, 0, false), 0);
  // A notch: about one octave on the Octaves dial (1..5, ScrollRange 400, WheelStep 3).
  EXPECT_FLOAT_EQ(DialWheelDelta(120, 1, 5, 400, 3, false), 0.9f);
  EXPECT_FLOAT_EQ(DialWheelDelta(-120, 0, 100, 600, 0.2f, false), -1);
  EXPECT_FLOAT_EQ(DialWheelDelta(120, 0, 100, 600, 0.2f, true), 0.1f);
  EXPECT_EQ(DialFrameIndex(0, -100, 100, 201), 100);
  EXPECT_EQ(DialFrameIndex(100, -100, 100, 201), 200);
  EXPECT_EQ(DialFrameIndex(500, -100, 100, 201), 200);
  EXPECT_EQ(DialFrameIndex(3, 3, 3, 101), 0);
}

TEST(ControlGestures, WheelAndDragStepsAreFixedPerMessage) {
  EXPECT_FLOAT_EQ(SignedWheelStep(1, SliderWheelStep), 0.25f);
  EXPECT_FLOAT_EQ(SignedWheelStep(-480, SliderWheelStep), -0.25f);
  EXPECT_FLOAT_EQ(SignedWheelStep(0, SliderWheelStep), 0);
  EXPECT_FLOAT_EQ(NumericInputDragStep(false), 0.125f);
  EXPECT_FLOAT_EQ(NumericInputDragStep(true), 0.025f);
  EXPECT_FLOAT_EQ(NumericInputWheelDelta, 0.0625f);
}

}  // namespace
