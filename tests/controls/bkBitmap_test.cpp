#include "controls/bkBitmap.h"

#include <gtest/gtest.h>

#include "controls/bkPNGImage.h"

namespace {

TEST(bkBitmap, ReplaceColorSwapsExactMatchesOnly) {
  TbkBitmap b;
  b.SetSize(3, 2);
  b.SetPixel(0, 0, clBlack);
  b.SetPixel(1, 0, RGB(1, 0, 0));
  b.SetPixel(2, 1, clBlack);
  b.ReplaceColor(clBlack, RGB(0xEC, 0xEC, 0xEC));
  EXPECT_EQ(b.Pixel(0, 0), RGB(0xEC, 0xEC, 0xEC));
  EXPECT_EQ(b.Pixel(2, 1), RGB(0xEC, 0xEC, 0xEC));
  EXPECT_EQ(b.Pixel(1, 0), RGB(1, 0, 0));
  // No pixel of the colour, the same colour both ways, an empty bitmap: nothing changes.
  b.ReplaceColor(RGB(9, 9, 9), clWhite);
  b.ReplaceColor(RGB(1, 0, 0), RGB(1, 0, 0));
  EXPECT_EQ(b.Pixel(1, 0), RGB(1, 0, 0));
  TbkBitmap empty;
  EXPECT_NO_THROW(empty.ReplaceColor(clBlack, clWhite));
}

TEST(bkPNGImage, LoadsEmbeddedPicturesAndFailsForMissingNames) {
  TbkPNGImage png;
  png.LoadFromResourceName(HInstance(), "MENU_144");
  ASSERT_EQ(png.Width(), 24);
  ASSERT_EQ(png.Height(), 24);
  EXPECT_EQ(png.PixelARGB(0, 0), 0xFFFF00FFu);  // magenta ground
  EXPECT_EQ(png.PixelARGB(12, 12), 0xFF000000u);  // the middle bar
  EXPECT_THROW(png.LoadFromResourceName(HInstance(), "NO_SUCH_RESOURCE"), EResNotFound);
  EXPECT_THROW(png.LoadFromResourceName(HInstance(), "VUDARO"), EPngError);  // a skin is no picture
  EXPECT_EQ(png.Width(), 24);
  EXPECT_THROW(png.LoadFromResourceName(nullptr, "MENU_96"), EResNotFound);
}

}  // namespace
