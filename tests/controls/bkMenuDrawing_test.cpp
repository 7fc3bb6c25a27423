/*
 * Checks what lies behind a popup menu item once the highlight has moved off it. The helper opens
 * a two-item menu under a given skin, paints it twice into a bitmap and returns one pixel of the
 * item that lost the highlight; the tests compare it with the skin's colour or the system menu
 * colour. DrawStaleMenuItem is also called directly to see when it asks for offscreen drawing.
 */
#include "controls/bkMenuDrawing.h"

#include <gtest/gtest.h>

#include "controls/bkPopupMenu.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Styles.h"

namespace {

class MenuDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    InstallMenuItemDrawing();
  }
  // The style is global, so a skin left set here would leak into later tests.
  void TearDown() override { TStyleManager::SetStyle("Windows"); }

  // The colour of item 0 at its right end (clear of its text) after the highlight left it.
  TColor GroundAfterHighlightLeft(const std::string& Skin, int* SecondPaintFills = nullptr) {
    TStyleManager::SetStyle(Skin);
    TbkPopupMenu menu(nullptr);
    for (const char* c : {"One", "Two"}) {
      auto* item = new TMenuItem(&menu);
      item->SetCaption(c);
      menu.Items()->Add(item);
    }
    TColor ground = clNone;
    H->PushModalScript([&](TForm& F) {
      auto& w = dynamic_cast<TPopupMenuWindow&>(F);
      TBitmap picture;
      w.SetHighlighted(0);
      w.PaintToBitmap(picture);
      const TRect r = w.Viewers()[0].BoundsRect;
      const TPoint p = Point(r.Right - 3, r.Top + r.Height() / 2);
      // Proves first that the sampled point lies on the highlight; without that the second reading
      // would say nothing.
      EXPECT_EQ(picture.Pixel(p.X, p.Y), ColorToRGB(clHighlight));
      w.SetHighlighted(1);
      w.PaintToBitmap(picture);
      ground = picture.Pixel(p.X, p.Y);
      EXPECT_FALSE(w.Viewers()[0].Invalidated);
      if (SecondPaintFills) {
        // Once the flag is cleared, a plain repaint does not fill again: the picture stays as it is.
        TMenuItemViewer v = w.Viewers()[0];
        // v is a copy, so the direct call leaves the menu's own entry alone.
        bool offscreen = false;
        TBitmap scratch;
        scratch.SetSize(4, 4);
        DrawStaleMenuItem(scratch.Canvas(), v, offscreen);
        *SecondPaintFills = offscreen ? 1 : 0;
      }
    });
    menu.Popup(0, 0);
    H->AnswerModalForms();
    return ground;
  }
  THeadlessBackend* H = nullptr;
};

TEST_F(MenuDrawingTest, AStaleItemIsBackedWithTheSkinsColour) {
  struct TCase {
    const char* Skin;
    TStyleColor Element;
  } cases[] = {{"Amakrits", scPanel}, {"Vudaro", scGrid}, {"Light", scGrid}, {"Luna", scGrid}, {"Silver", scGrid}};
  for (const TCase& c : cases) {
    // Stays -1 if the script never ran, which fails the check for 0 below.
    int again = -1;
    const TColor ground = GroundAfterHighlightLeft(c.Skin, &again);
    EXPECT_EQ(ground, StyleServices().GetStyleColor(c.Element)) << c.Skin;
    EXPECT_EQ(again, 0) << c.Skin;
  }
}

TEST_F(MenuDrawingTest, UnderTheSystemLookAStaleItemIsDrawnOffscreen) {
  EXPECT_EQ(GroundAfterHighlightLeft("Windows"), ColorToRGB(clMenu));
  TMenuItemViewer v;
  // The helper has left the style at Windows, which the direct call depends on. With the flag set
  // by hand the call asks for offscreen drawing and clears the flag again.
  v.Invalidated = true;
  bool offscreen = false;
  TBitmap scratch;
  scratch.SetSize(4, 4);
  DrawStaleMenuItem(scratch.Canvas(), v, offscreen);
  EXPECT_TRUE(offscreen);
  EXPECT_FALSE(v.Invalidated);
}

}  // namespace
