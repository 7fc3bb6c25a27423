/*
 * Drives a menu button and a speed button with simulated input and checks what shows on the
 * outside: glyph sizes and colours, the current glyph index, the menu's position and the fonts.
 * The last test has no fixture and installs the headless backend itself. A menu opened by a press
 * runs a queued script, so the script is pushed before the press and hands its observations back
 * through captured locals.
 */
#include "controls/bkMenuButton.h"

#include <gtest/gtest.h>

#include "controls/bkPopupMenu.h"
#include "controls/bkSpeedButton.h"
#include "platform/ui/Styles.h"
#include "tests/support/SkinFixture.h"

namespace {

class MenuButtonTest : public SkinTest {};

TEST_F(MenuButtonTest, GlyphsFollowTheResolutionWithoutMagenta) {
  TStyleManager::SetStyle("Vudaro");
  TbkMenuButton b(nullptr);
  EXPECT_EQ(b.Width(), 26);
  // The side grows by 4 for each 24 pixels per inch above 96, so 144 gives 24. 110 lies between
  // two steps and takes the lower one, 16, where plain scaling would give 18. It comes after 192,
  // so a larger list must also shrink back.
  struct TCase {
    int PPI, Side;
  } cases[] = {{96, 16}, {120, 20}, {144, 24}, {168, 28}, {192, 32}, {110, 16}};
  for (const TCase& c : cases) {
    b.LoadGlyphs(c.PPI);
    ASSERT_EQ(b.ImageList()->Count(), 2) << c.PPI;
    EXPECT_EQ(b.ImageList()->Width(), c.Side) << c.PPI;
    EXPECT_EQ(b.ImageList()->Height(), c.Side) << c.PPI;
  }
  b.LoadGlyphs(96);
  // The corner is background: transparent. A bar pixel takes the skin's button text colours.
  const TBitmap& normal = b.ImageList()->Images(0);
  EXPECT_EQ(normal.PixelARGB(0, 0) >> 24, 0u);
  EXPECT_EQ(normal.Pixel(8, 3), StyleServices().GetStyleFontColor(sfButtonTextNormal));
  EXPECT_EQ(b.ImageList()->Images(1).Pixel(8, 3), StyleServices().GetStyleFontColor(sfButtonTextPressed));
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) EXPECT_NE(normal.Pixel(x, y), 0xFF00FF);
  // Rescaling reloads the glyphs without a call to LoadGlyphs: 16 * 144 / 96 = 24.
  b.ChangeScale(144, 96);
  EXPECT_EQ(b.ImageList()->Width(), 24);
}

TEST_F(MenuButtonTest, PressingShowsThePressedGlyphUntilReleaseAndDropsTheMenu) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* b = new TbkMenuButton(&form);
  b->SetParent(&form);
  b->SetBounds(8, 8, 26, 26);
  TbkPopupMenu menu(&form);
  auto* item = new TMenuItem(&menu);
  item->SetCaption("Load");
  menu.Items()->Add(item);
  b->SetDropDownMenu(&menu);
  b->SetDropDownArrow(false);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  form.FinishLoading();
  form.Show();
  int glyphWhileOpen = -1;
  TPoint menuAt;
  H->PushModalScript([&](TForm& F) {
    glyphWhileOpen = b->ImageIndex();
    menuAt = Point(F.Left(), F.Top());
    H->PressKey(F, VK_ESCAPE);
  });
  H->MouseDown(form, mbLeft, 20, 20);
  // The open menu takes the press over: the button's press ends as the menu shows.
  EXPECT_EQ(glyphWhileOpen, 0);
  // The button is 26 high, so client row 26 is the first one below it: the menu hangs from its
  // lower left corner.
  EXPECT_EQ(menuAt, b->ClientToScreen(Point(0, 26)));
  EXPECT_EQ(b->ImageIndex(), 0);
  H->MouseUp(form, mbLeft, 20, 20);
  EXPECT_EQ(b->ImageIndex(), 0);
  EXPECT_EQ(clicks, 0);  // the press dropped the menu: no click
  EXPECT_EQ(menu.PopupComponent(), b);
}

TEST(SpeedButton, DesignDefaultsAndTheDpiFontRule) {
  InstallHeadlessBackend();
  TForm form(nullptr);
  auto* b = new TbkSpeedButton(&form);
  b->SetParent(&form);
  form.FinishLoading();
  EXPECT_EQ(b->Width(), 120);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_EQ(b->Font().Name(), "Segoe UI");
  EXPECT_EQ(b->Font().Size(), 9);
  EXPECT_EQ(b->Font().Style(), static_cast<TFontStyles>(fsBold));
  const int design = b->Font().Height();
  b->ChangeScale(192, 96);
  // Derived from the font's own starting height, so the rule is tested whatever height 9 points
  // map to.
  EXPECT_EQ(b->Font().Height(), MulDiv(design, 192, 96));
}

}  // namespace
