/*
 * Checks the drawing helpers by their results: shaded colours, text sizes, painted pixels, film
 * strips loaded into an image list, and the state of keys, buttons and cursor. The painting tests
 * start from a white bitmap and read single pixels back, often on both sides of an edge, so that a
 * shift by one pixel shows. The input test plays keys and mouse moves through the headless window
 * layer and asks the helpers after each step.
 */
#include "controls/bkCommonDraw.h"

#include <gtest/gtest.h>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Styles.h"

namespace {

TEST(ColorShades, DarkenAndLightenMoveEachChannelByMulDiv) {
  // Percent is the part of the way to black or to white. White darkened by 20 loses 51 of 255 in
  // each channel and gives 204; black lightened by 50 gains 127.5.
  struct TCase {
    TColor In;
    // Must stay within 0 to 255, as the cast to uint8_t in the loop would wrap a larger number.
    int Percent;
    bool Darken;
    TColor Out;
  } cases[] = {
      {clWhite, 20, true, RGB(204, 204, 204)},
      {clBlack, 50, false, RGB(128, 128, 128)},  // 127.5 rounds up
      {RGB(200, 100, 0), 0, true, RGB(200, 100, 0)},
      {RGB(200, 100, 0), 100, true, clBlack},
      {RGB(200, 100, 0), 100, false, clWhite},
      {RGB(0x44, 0x44, 0x44), 15, true, RGB(0x3A, 0x3A, 0x3A)},  // 68 - 10.2
      // Past 100 per cent every channel stays within 0..255.
      {RGB(200, 100, 10), 255, true, clBlack},
      {RGB(200, 100, 10), 150, false, clWhite},
  };
  for (const auto& c : cases) {
    const TColor got = c.Darken ? DarkenColor(c.In, static_cast<uint8_t>(c.Percent))
                                : LightenColor(c.In, static_cast<uint8_t>(c.Percent));
    EXPECT_EQ(got, c.Out) << std::hex << c.In << " " << std::dec << c.Percent;
  }
  // A system colour is shaded from its current value.
  TStyleManager::SetStyle("Windows");
  // clBtnFace stands for a colour of the current style and has no channels of its own, so it has
  // to be resolved before it is shaded.
  EXPECT_EQ(DarkenColor(clBtnFace, 50), DarkenColor(ColorToRGB(clBtnFace), 50));
}

TEST(TextMeasure, EmptyTextsAndWrapping) {
  TFont f;
  f.SetHeight(-13);
  // An empty text still has the height of a line; the item height of the combo box is derived from
  // that.
  EXPECT_EQ(MeasureTextHeight(f, ""), MeasureTextHeight(f, "jt"));
  EXPECT_EQ(MeasureTextWidth(f, ""), 0);
  const TRect one = MeasureTextRect(f, "alpha beta gamma delta", 1000);
  // Half the width of the single line forces at least one break, hence at least twice the height
  // below.
  const TRect narrow = MeasureTextRect(f, "alpha beta gamma delta", one.Width() / 2);
  EXPECT_EQ(one.Left, 0);
  EXPECT_EQ(one.Top, 0);
  EXPECT_EQ(one.Width(), MeasureTextWidth(f, "alpha beta gamma delta"));
  EXPECT_LE(narrow.Width(), one.Width() / 2);
  EXPECT_GE(narrow.Height(), 2 * one.Height());
  // Both functions have to treat the ampersand alike, or a text would not fit the width measured
  // for it.
  EXPECT_EQ(MeasureTextRect(f, "a&b", 1000).Width(), MeasureTextWidth(f, "a&b"));
}

// Paints on a white bitmap of the given size.
struct TPainted {
  TBitmap Bitmap;
  TPainted(int W, int H) {
    Bitmap.SetSize(W, H);
    Bitmap.Canvas().Brush() = TBrush{clWhite, bsSolid};
    Bitmap.Canvas().FillRect(Rect(0, 0, W, H));
  }
  TCanvas& Canvas() { return Bitmap.Canvas(); }
  TColor At(int X, int Y) const { return Bitmap.Pixel(X, Y); }
};

TEST(Drawing, TheRoundedBackgroundInsetsItsBorderAndClNonePaintsOnlyTheBorder) {
  TPainted p(30, 20);
  DrawRoundedBackground(p.Canvas(), 30, 20, clNone, 4, clBlue, 0);
  // Border rectangle 2, 2, 29, 19: the 4-pixel pen covers 0..3 and 26..29.
  for (int x : {0, 3, 26, 29}) EXPECT_EQ(p.At(x, 10), clBlue) << x;
  for (int y : {0, 3, 16, 19}) EXPECT_EQ(p.At(15, y), clBlue) << y;
  // Columns 4 and 25 are the first ones inside the pen on either side, so a border one pixel too
  // thick would fail here.
  EXPECT_EQ(p.At(4, 10), clWhite);
  EXPECT_EQ(p.At(25, 10), clWhite);
  EXPECT_EQ(p.At(15, 10), clWhite);  // inside unchanged
  DrawRoundedBackground(p.Canvas(), 30, 20, clRed, 4, clBlue, 0);
  EXPECT_EQ(p.At(15, 10), clRed);
  // A large radius leaves the outermost corner pixel to the fill.
  DrawRoundedBackground(p.Canvas(), 30, 20, clRed, 2, clBlue, 12);
  EXPECT_EQ(p.At(0, 0), clRed);
}

TEST(Drawing, InclusiveFillAndFrameWithAnInvertedInsideFillNothingOutsideTheirRectangle) {
  TPainted p(10, 10);
  p.Canvas().Brush() = TBrush{clRed, bsSolid};
  // Right and bottom belong to the filled area: 3, 3 is painted, which a plain FillRect with the
  // same rectangle would leave out.
  FillRectInclusive(p.Canvas(), Rect(1, 1, 3, 3));
  EXPECT_EQ(p.At(3, 3), clRed);
  EXPECT_EQ(p.At(4, 4), clWhite);
  // The point 6, 6 lies between the swapped corners and would turn red if the rectangle were put
  // in order first.
  FillRectInclusive(p.Canvas(), Rect(8, 8, 5, 5));  // inverted
  EXPECT_EQ(p.At(6, 6), clWhite);

  TPainted q(10, 10);
  q.Canvas().Brush() = TBrush{clRed, bsSolid};
  q.Canvas().Pen() = TPen{clBlue, 2};
  // The 2-pixel pen runs inside the rectangle, whose last row and column are 6, so the fill is
  // left with the middle.
  DrawFrameRect(q.Canvas(), Rect(1, 1, 6, 6));
  EXPECT_EQ(q.At(1, 1), clBlue);
  EXPECT_EQ(q.At(6, 6), clBlue);
  EXPECT_EQ(q.At(3, 3), clRed);
  EXPECT_EQ(q.At(7, 7), clWhite);
  // Too small for its pen: the shrunk inside is inverted and fills nothing; the frame colour stays.
  DrawFrameRect(q.Canvas(), Rect(7, 7, 8, 8));
  EXPECT_EQ(q.At(7, 7), clBlue);
  EXPECT_EQ(q.At(9, 9), clWhite);
  // The brush comes back as it was, so later fills by the caller keep their colour.
  EXPECT_EQ(q.Canvas().Brush().Color, clRed);
}

TEST(Drawing, TextWithACarriageReturnIsCentredLineByLine) {
  TPainted p(120, 60);
  p.Canvas().Brush().Style = bsClear;
  p.Canvas().Font().SetColor(clBlack);
  p.Canvas().Font().SetHeight(-12);
  DrawTextCentered(p.Canvas(), "Wide line here\r\nX", Rect(0, 0, 120, 60));
  // Counts the rows with at least one pixel that is not white in the columns X0 to X1 - 1.
  auto inkRows = [&](int X0, int X1) {
    int rows = 0;
    for (int y = 0; y < 60; ++y) {
      bool ink = false;
      for (int x = X0; x < X1; ++x) ink |= p.At(x, y) != clWhite;
      rows += ink;
    }
    return rows;
  };
  // The short second line sits in the middle column, so the middle has more inked rows than the edges.
  EXPECT_GT(inkRows(55, 65), inkRows(20, 30));
  // The leftmost columns stay empty, so no line starts at the left edge.
  EXPECT_EQ(inkRows(0, 5), 0);
  // Nothing is drawn in the top rows: the block is centred vertically.
  EXPECT_EQ([&] {
    int ink = 0;
    for (int x = 0; x < 120; ++x) ink += p.At(x, 2) != clWhite;
    return ink;
  }(), 0);
}

TEST(FilmStrips, ResourceNamesByPixelsPerInch) {
  // The name is made of the stem, the number of glyphs and the pixels per inch. Values other than
  // 120, 144, 168 and 192 take the strip for 96, even 240, which is nearer to 192.
  struct TCase {
    int Ppi;
    const char* Name;
  } cases[] = {{96, "DIAL_LARGE_101_96"}, {110, "DIAL_LARGE_101_96"}, {120, "DIAL_LARGE_101_120"},
               {144, "DIAL_LARGE_101_144"}, {168, "DIAL_LARGE_101_168"}, {192, "DIAL_LARGE_101_192"},
               {240, "DIAL_LARGE_101_96"}, {0, "DIAL_LARGE_101_96"}};
  for (const auto& c : cases) EXPECT_EQ(StitchedPngName("DIAL_LARGE", 101, c.Ppi), c.Name) << c.Ppi;
}

TEST(FilmStrips, LoadStitchedPngFillsTheItemAndAMissingStripKeepsIt) {
  TStitchedImageList list(nullptr);
  list.Add();
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  LoadStitchedPng(list, 0, "TESTDIAL", 5, 144);
  TStitchedImageItem& item = list.Items(0);
  EXPECT_EQ(item.GlyphCount(), 5);
  EXPECT_EQ(item.StitchKind(), skVertical);
  EXPECT_EQ(item.Width(), 72);
  // The five glyphs are stacked, so the strip is 5 * 72 = 360 high while one glyph is 72.
  EXPECT_EQ(item.Height(), 5 * 72);
  EXPECT_EQ(item.GlyphHeight(), 72);
  // The load sets several properties of the item but reports a single change.
  EXPECT_EQ(changes, 1);
  EXPECT_THROW(LoadStitchedPng(list, 0, "TESTDIAL", 7, 96), EResNotFound);
  // The exception leaves the item as the earlier load made it.
  EXPECT_EQ(list.Items(0).Width(), 72);
  LoadStitchedPng(list, 0, "TESTDIAL", 5, 110);
  // 110 falls back to the strip for 96, where a glyph is 48 wide; at 144 it was 48 * 1.5 = 72.
  EXPECT_EQ(list.Items(0).Width(), 48);
  // The list has one item, so index 3 does not exist.
  EXPECT_THROW(LoadStitchedPng(list, 3, "TESTDIAL", 5, 96), std::out_of_range);
}

TEST(InputState, KeysButtonsAndTheControlUnderTheCursor) {
  THeadlessBackend& h = InstallHeadlessBackend();
  TForm form(nullptr);
  form.SetBounds(100, 100, 100, 100);
  auto* c = new TCustomControl(&form);
  c->SetParent(&form);
  c->SetBounds(10, 10, 20, 20);
  form.Show();
  EXPECT_FALSE(IsCtrlKeyDown());
  h.HoldKey(VK_CONTROL, true);
  EXPECT_TRUE(IsCtrlKeyDown());
  h.HoldKey(VK_CONTROL, false);
  // The point 15, 15 is inside the control, which covers 10 to 29 in both directions, and the
  // cursor stays there after the release.
  h.MouseDown(form, mbRight, 15, 15);
  EXPECT_TRUE(IsRightButtonDown());
  EXPECT_FALSE(IsLeftButtonDown());
  h.MouseUp(form, mbRight, 15, 15);
  EXPECT_TRUE(IsMouseOverControl(c));
  EXPECT_EQ(ControlClassNameAtCursor(), "TCustomControl");
  h.MouseMove(form, 50, 50);
  EXPECT_FALSE(IsMouseOverControl(c));
  EXPECT_EQ(ControlClassNameAtCursor(), "TForm");
  // The form covers 100 to 199 on the screen, so at 500, 500 there is no control under the cursor
  // and the name is empty.
  h.MouseMoveScreen(Point(500, 500));
  EXPECT_EQ(ControlClassNameAtCursor(), "");
  h.SetCursorKnown(false);
  EXPECT_FALSE(IsMouseOverControl(&form));
}

}  // namespace
