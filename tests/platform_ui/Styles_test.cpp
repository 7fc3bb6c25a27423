/*
 * Checks style parsing, the switch between styles, and the choice of a monitor for a point. Parsed
 * styles are examined as separate objects, while the style manager and the screen are reached
 * through global access, so those tests first set the state they rely on. Failures are part of the
 * contract: bad style text throws, and an unknown style name leaves the current style in place.
 */
#include "platform/ui/Styles.h"

#include <gtest/gtest.h>

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Screen.h"

namespace {

TEST(Styles, AStyleFileGivesElementFontAndSystemColoursAndLeavesTheRestToTheSystemLook) {
  // Both line endings are mixed on purpose, and # opens a comment line as well as a colour value.
  const auto s = TCustomStyleServices::Parse(
      "# test\nName=Test\r\nscPanel=#102030\nsfTextLabelNormal=#ECECEC\nclBtnFace=#3A3A3A\n");
  EXPECT_EQ(s->Name(), "Test");
  EXPECT_FALSE(s->IsSystemStyle());
  EXPECT_EQ(s->GetStyleColor(scPanel), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(s->GetStyleFontColor(sfTextLabelNormal), RGB(0xEC, 0xEC, 0xEC));
  EXPECT_EQ(s->GetSystemColor(clBtnFace), RGB(0x3A, 0x3A, 0x3A));
  // The text gives no clWindow, so the system colour answers; a plain RGB value on the next line
  // passes through unchanged.
  EXPECT_EQ(s->GetSystemColor(clWindow), RGB(255, 255, 255));
  EXPECT_EQ(s->GetSystemColor(RGB(1, 2, 3)), RGB(1, 2, 3));
  // Three separate reasons to refuse a text: an unknown key, a colour not written as # and hex
  // digits, and a missing Name.
  EXPECT_THROW(TCustomStyleServices::Parse("Name=X\nscNothing=#000000\n"), std::runtime_error);
  EXPECT_THROW(TCustomStyleServices::Parse("Name=X\nscPanel=red\n"), std::runtime_error);
  EXPECT_THROW(TCustomStyleServices::Parse("scPanel=#000000\n"), std::runtime_error);
}

TEST(Styles, TheSystemLookIsNoCustomStyleAndAnUnknownStyleIsRefused) {
  TStyleManager::SetStyle("Windows");
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
  // clNone has no RGB equivalent and comes back as it is.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_THROW(TStyleManager::SetStyle("NoSuchStyle"), EStyleNotFound);
  EXPECT_FALSE(TStyleManager::TrySetStyle("NoSuchStyle"));
  EXPECT_EQ(StyleServices().Name(), "Windows");
}

TEST(Screen, AlwaysHasAMonitorAndFindsTheNearestOneForAPointOutside) {
  THeadlessBackend& h = InstallHeadlessBackend();
  // Even an empty monitor list must yield one primary monitor at 96 pixels per inch.
  h.SetMonitors({});
  ASSERT_EQ(Screen().MonitorCount(), 1);
  EXPECT_TRUE(Screen().Monitors(0)->Primary());
  EXPECT_EQ(Screen().Monitors(0)->PixelsPerInch(), 96);
  h.SetMonitors({THeadlessBackend::MakeMonitor(7, Rect(0, 0, 1000, 800), false, 96),
                 THeadlessBackend::MakeMonitor(8, Rect(1000, 0, 2000, 800), false, 144)});
  EXPECT_EQ(Screen().MonitorCount(), 2);
  EXPECT_EQ(Screen().PrimaryMonitor()->Handle(), 7u);  // none flagged: the first
  EXPECT_EQ(Screen().MonitorFromPoint(Point(1500, 10))->Handle(), 8u);
  // This point is 500 right of and 100 below monitor 8, which is nearer than monitor 7; x = -50 is
  // nearest to 7.
  EXPECT_EQ(Screen().MonitorFromPoint(Point(2500, 900))->Handle(), 8u);
  EXPECT_EQ(Screen().MonitorFromPoint(Point(-50, 10))->Handle(), 7u);
}

}  // namespace
