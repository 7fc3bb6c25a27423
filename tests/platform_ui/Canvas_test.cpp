/*
 * Draws on small bitmaps and reads single pixels back to pin down which edges a shape covers, how
 * text is measured and placed, and what survives saving, loading and resizing. White prepares the
 * background for the drawing tests, so a pixel that is no longer white was touched. The picture
 * tests write through a scratch folder and also feed in broken data, which must throw and leave
 * the loaded picture alone.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/PngImage.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);

// Leaves the canvas with a solid white brush, so a test that wants another brush has to set it
// after this call, and a second call undoes an earlier bsClear.
TBitmap& White(TBitmap& B, int W, int H) {
  B.SetSize(W, H);
  B.Canvas().Brush() = TBrush{clWhite, bsSolid};
  B.Canvas().FillRect(Rect(0, 0, W, H));
  return B;
}

TEST(Canvas, FillRectKeepsRightAndBottomOutAndAnInvertedRectangleFillsNothing) {
  TBitmap b;
  White(b, 10, 10);
  b.Canvas().Brush().Color = kRed;
  b.Canvas().FillRect(Rect(2, 2, 5, 5));
  EXPECT_EQ(b.Pixel(2, 2), kRed);
  EXPECT_EQ(b.Pixel(4, 4), kRed);
  EXPECT_EQ(b.Pixel(5, 5), clWhite);
  b.Canvas().Brush().Color = kBlue;
  b.Canvas().FillRect(Rect(8, 8, 6, 6));  // inverted
  b.Canvas().FillRect(Rect(7, 1, 7, 9));  // empty
  // The whole bitmap is searched, because an inverted rectangle with its corners swapped would
  // paint 6..7, away from the pixels checked above.
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) EXPECT_NE(b.Pixel(x, y), kBlue) << x << "," << y;
}

TEST(Canvas, RoundRectKeepsAWidePenInsideTheBoundingBox) {
  TBitmap b;
  White(b, 20, 20);
  TCanvas& c = b.Canvas();
  c.Brush().Style = bsClear;
  c.Pen() = TPen{kRed, 4};
  // The rectangle a control of 20 x 20 pixels gets for a 4-pixel border: 2, 2, 19, 19.
  c.RoundRect(2, 2, 19, 19, 0, 0);
  // The left edge runs along column 2 and the right one along 18, since Right itself is left out.
  // Four pixels around them are 0..3 and 16..19, so the border exactly reaches the sides of the
  // bitmap.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.Pixel(i, 10), kRed) << i;
    EXPECT_EQ(b.Pixel(19 - i, 10), kRed) << i;
    EXPECT_EQ(b.Pixel(10, i), kRed) << i;
    EXPECT_EQ(b.Pixel(10, 19 - i), kRed) << i;
  }
  EXPECT_EQ(b.Pixel(4, 10), clWhite);
  EXPECT_EQ(b.Pixel(15, 10), clWhite);
  // A one-pixel pen covers the first and the last column of Left..Right-1.
  White(b, 20, 20);
  c.Pen() = TPen{kRed, 1};
  c.Rectangle(Rect(3, 3, 10, 10));
  EXPECT_EQ(b.Pixel(3, 5), kRed);
  EXPECT_EQ(b.Pixel(9, 5), kRed);
  EXPECT_EQ(b.Pixel(10, 5), clWhite);
  EXPECT_EQ(b.Pixel(4, 5), clWhite);
}

TEST(Canvas, TextMeasuresTheSameAsItDrawsAndWrapsAtTheWidth) {
  TCanvas m;
  m.Font().SetHeight(-13);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  // Starts empty because DT_CALCRECT draws nothing and writes the measured size back into the
  // rectangle.
  TRect one = Rect(0, 0, 0, 0);
  m.DrawText(text, one, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(one.Width(), m.TextWidth(text));
  EXPECT_GT(one.Height(), 10);
  // Here the width is an input, the limit for wrapping, and only the height is to be found. Half
  // of the single line's width forces at least two lines.
  TRect wrapped = Rect(0, 0, one.Width() / 2, 0);
  m.DrawText(text, wrapped, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_LE(wrapped.Width(), one.Width() / 2);
  EXPECT_GE(wrapped.Height(), 2 * one.Height());
  // The prefix character is not measured; "&&" is one ampersand.
  EXPECT_EQ(m.TextWidth("Yes"), [&] {
    TRect r = Rect(0, 0, 0, 0);
    m.DrawText("&Yes", r, DT_CALCRECT | DT_SINGLELINE);
    return r.Width();
  }());

  TBitmap b;
  White(b, 200, 40);
  b.Canvas().Font().SetColor(clBlack);
  b.Canvas().Brush().Style = bsClear;
  TRect r = Rect(0, 0, 200, 40);
  b.Canvas().DrawText("Text", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Counts every pixel that is not plain white, so softened glyph edges count too; the bound is
  // low to stay independent of the font.
  int dark = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 40; ++y) dark += b.Pixel(x, y) != clWhite;
  EXPECT_GT(dark, 20);
  EXPECT_EQ(b.Pixel(5, 20), clWhite);  // centred: the left edge stays blank
}

TEST(Pictures, PngKeepsAlphaThroughSaveAndLoadAndRejectsDataThatIsNoPng) {
  TBitmap b;
  // A 32-bit bitmap has alpha, so the two columns that FillRect leaves out can be told from
  // painted ones.
  b.SetPixelFormat(pf32bit);
  b.SetSize(4, 2);
  b.Canvas().Brush() = TBrush{kRed, bsSolid};
  b.Canvas().FillRect(Rect(0, 0, 2, 2));  // the right half stays transparent
  const std::string path = (ScratchFolder() / "alpha.png").string();
  ASSERT_TRUE(b.SaveToPngFile(path));
  TPngImage png;
  png.LoadFromFile(path);
  ASSERT_EQ(png.Width(), 4);
  ASSERT_EQ(png.Height(), 2);
  // The value reads alpha, red, green, blue from the top byte down: opaque red. Below, only the
  // alpha byte is checked, because the colour of a transparent pixel does not matter.
  EXPECT_EQ(png.PixelARGB(0, 0), 0xFFFF0000u);
  EXPECT_EQ(png.PixelARGB(3, 1) >> 24, 0u);

  // A whole signature and the start of a header chunk that announces 13 bytes, of which one
  // follows. The second call passes four bytes, so not even the signature is complete.
  const uint8_t garbage[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 1};
  EXPECT_THROW(png.LoadFromStream(garbage, sizeof garbage), EPngError);
  EXPECT_THROW(png.LoadFromStream(garbage, 4), EPngError);
  EXPECT_EQ(png.Width(), 4);  // the picture stays as it was
}

TEST(Pictures, A24BitBitmapGivesAndTakesPixelsAndKeepsContentOnResize) {
  TBitmap b;
  b.SetSize(3, 3);
  b.SetPixel(1, 2, RGB(10, 20, 30));
  EXPECT_EQ(b.Pixel(1, 2), RGB(10, 20, 30));
  // 10, 20, 30 are 0A, 14, 1E in hex; a bitmap without alpha reports its pixels as opaque.
  EXPECT_EQ(b.PixelARGB(1, 2), 0xFF0A141Eu);
  // Reading outside the 3 by 3 area answers clNone instead of failing.
  EXPECT_EQ(b.Pixel(5, 5), clNone);
  b.SetSize(4, 4);
  EXPECT_EQ(b.Pixel(1, 2), RGB(10, 20, 30));
  // One zero side is enough to make the bitmap empty, though the height is still 4.
  b.SetSize(0, 4);
  EXPECT_TRUE(b.Empty());
}

}  // namespace
