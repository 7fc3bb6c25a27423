/*
 * Checks the geometry of controls: rounding in MulDiv, alignment inside a parent, scaling to
 * another pixel density, and which control lies under a point. The tests build small forms in code
 * and compare exact rectangles. MulDiv comes first because the scaling tests use it to work out
 * their expected values. Scaling is held to one rule: after a series of steps a control stands
 * where a single step from its last placement would have put it.
 */
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/StdCtrls.h"

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroAndAnswersMinusOneForZeroDivisor) {
  struct TCase {
    int N, M, D, Expected;
  } cases[] = {
      {13, 144, 96, 20},     // 19.5 rounds up
      {-13, 144, 96, -20},   // -19.5 rounds away from zero
      {10, 120, 96, 13},     // 12.5
      {-16, 144, 96, -24},
      {127, 50, 100, 64},    // 63.5
      {5, 1, 3, 2},          // 1.67
      {4, 1, 3, 1},          // 1.33
      {2147483647, 2, 2, 2147483647},  // the product does not overflow
      {7, 3, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.N, c.M, c.D), c.Expected) << c.N << "*" << c.M << "/" << c.D;
}

class ControlsTest : public ::testing::Test {
 protected:
  // Installed before the test body runs, and so before the forms, which are locals of the tests.
  void SetUp() override { InstallHeadlessBackend(); }
};

TEST_F(ControlsTest, AlignmentFillsTheClientAreaInsideTheBorderWithMargins) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBevelOuter(bvNone);
  panel->SetAlign(alClient);
  panel->SetBorderWidth(4);
  auto* top = new TLabel(&form);
  // Switched off so that the label keeps the height of 28 given below instead of fitting itself to
  // its text.
  top->SetAutoSize(false);
  top->SetParent(panel);
  top->SetHeight(28);
  top->SetAlign(alTop);
  top->SetAlignWithMargins(true);
  top->SetMargins(8, 8, 8, 0);
  auto* bottom = new TPanel(&form);
  bottom->SetParent(panel);
  bottom->SetHeight(20);
  bottom->SetAlign(alBottom);
  auto* left = new TPanel(&form);
  left->SetParent(panel);
  left->SetWidth(30);
  left->SetAlign(alLeft);
  auto* right = new TPanel(&form);
  right->SetParent(panel);
  right->SetWidth(10);
  right->SetAlign(alRight);
  right->SetAlignWithMargins(true);
  right->SetMargins(1, 2, 3, 4);
  auto* client = new TPanel(&form);
  client->SetParent(panel);
  client->SetAlign(alClient);

  // The border of 4 leaves 4, 4, 196, 96. The top label loses 8 more at the left, top and right,
  // and ends at 12 + 28 = 40. The bottom panel takes 76..96, so the side panels get 40..76. The
  // right one ends at 196 - 3 = 193 and starts at 183; its left margin of 1 makes the client end
  // at 182.
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 200, 100));
  EXPECT_EQ(top->BoundsRect(), Rect(12, 12, 188, 40));
  EXPECT_EQ(bottom->BoundsRect(), Rect(4, 76, 196, 96));
  EXPECT_EQ(left->BoundsRect(), Rect(4, 40, 34, 76));
  EXPECT_EQ(right->BoundsRect(), Rect(183, 42, 193, 72));
  EXPECT_EQ(client->BoundsRect(), Rect(34, 40, 182, 76));

  // Hiding an aligned control gives its room to the others; resizing the parent realigns.
  top->Hide();
  EXPECT_EQ(left->BoundsRect(), Rect(4, 4, 34, 76));
  form.SetBounds(0, 0, 300, 100);
  // 100 more pixels of width go to the client alone: its right edge moves from 182 to 282, and its
  // top is 4 since the label is hidden.
  EXPECT_EQ(client->BoundsRect(), Rect(34, 4, 282, 76));
}

TEST_F(ControlsTest, ChangeScaleScalesEdgesMarginsAndOwnFontsWhileParentFontsFollow) {
  TForm form(nullptr);
  form.SetBounds(10, 20, 401, 289);
  form.Font().SetHeight(-12);
  auto* own = new TButton(&form);
  own->SetParent(&form);
  own->SetBounds(5, 7, 86, 28);
  own->Font().SetHeight(-13);
  own->SetMargins(8, 8, 8, 0);
  auto* follower = new TButton(&form);
  follower->SetParent(&form);
  follower->SetBounds(1, 1, 3, 3);
  ASSERT_TRUE(follower->ParentFont());

  // A factor of 1.5. Across, the button's edges 5 and 5 + 86 = 91 become 7.5 and 136.5, which
  // round to 8 and 137.
  form.ScaleBy(144, 96);
  // The form keeps its position and scales its size.
  EXPECT_EQ(form.BoundsRect(), Bounds(10, 20, 602, 434));  // 401 * 1.5 = 601.5 -> 602
  // Edges scale, so the size is the difference of the scaled edges: 7 -> 11 (10.5), 35 -> 53 (52.5).
  EXPECT_EQ(own->BoundsRect(), Rect(8, 11, 137, 53));
  EXPECT_EQ(own->Margins(), (TMargins{12, 12, 12, 0}));
  EXPECT_EQ(own->Font().Height(), -20);  // -19.5 away from zero
  EXPECT_EQ(form.Font().Height(), -18);
  // The follower takes the form's scaled font. Scaling it once more by itself would give -27.
  EXPECT_EQ(follower->Font().Height(), -18);
  EXPECT_TRUE(follower->ParentFont());
  EXPECT_EQ(follower->BoundsRect(), Rect(2, 2, 6, 6));  // 1.5 -> 2, 4 * 1.5 = 6
}

TEST_F(ControlsTest, RescalingFromDensityToDensityLandsWhereOneStepFromTheOriginDoes) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 731, 337);
  auto* own = new TButton(&form);
  own->SetParent(&form);
  own->SetBounds(5, 7, 85, 27);
  own->Font().SetHeight(-13);
  int density = 96;
  // Rounding from step to step would drift: 5 becomes 6 at 120 (6.25), and 6 * 144 / 120 = 7.2
  // gives 7, whereas 5 * 1.5 = 7.5 gives 8. The list also goes back down to 96, where the original
  // numbers must return exactly.
  for (int next : {120, 144, 168, 192, 96, 144}) {
    SCOPED_TRACE(next);
    form.ScaleBy(next, density);
    // ScaleBy takes the ratio of new to old density, so the old one has to be kept up to date.
    density = next;
    EXPECT_EQ(form.BoundsRect(), Bounds(0, 0, MulDiv(731, next, 96), MulDiv(337, next, 96)));
    // 90 and 34 are the right and bottom edges at 96, 5 + 85 and 7 + 27; the edges are scaled, not
    // the width and height.
    EXPECT_EQ(own->BoundsRect(), Rect(MulDiv(5, next, 96), MulDiv(7, next, 96), MulDiv(90, next, 96), MulDiv(34, next, 96)));
    EXPECT_EQ(own->Font().Height(), MulDiv(-13, next, 96));
  }
  // Placed anew by the program at 144: that is its origin from now on.
  own->SetBounds(10, 10, 31, 31);
  // Stepwise, the left edge 10 would become 8 (8.33) and then 6 (6.4). Reckoned from the placement
  // at 144 it is 7, as expected below.
  form.ScaleBy(120, 144);
  form.ScaleBy(96, 120);
  EXPECT_EQ(own->BoundsRect(), Rect(7, 7, 27, 27));  // 6.67, 27.33 at once
}

TEST_F(ControlsTest, HitTestingPrefersWindowedChildrenAndSkipsHiddenAndDisabledOnes) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 100);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 50, 50);
  auto* label = new TLabel(&form);  // a graphic control lies under windowed siblings
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 100, 100);
  auto* inner = new TButton(&form);
  inner->SetParent(panel);
  inner->SetBounds(10, 10, 10, 10);
  // The button, its panel and the label all cover this point. The search goes down into the panel
  // to the innermost control, and the label loses although it was created after the panel.
  EXPECT_EQ(form.ControlAtPos(Point(15, 15)), inner);
  EXPECT_EQ(form.ControlAtPos(Point(30, 30)), panel);
  EXPECT_EQ(form.ControlAtPos(Point(70, 70)), label);
  // A disabled control lets the point through to its parent. Hiding the panel then takes its whole
  // branch out, which leaves the label.
  inner->SetEnabled(false);
  EXPECT_EQ(form.ControlAtPos(Point(15, 15)), panel);
  panel->Hide();
  EXPECT_EQ(form.ControlAtPos(Point(15, 15)), label);
}

}  // namespace
