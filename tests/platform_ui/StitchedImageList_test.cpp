/*
 * Checks that a film strip decoded on demand draws the same pixels as one decoded up front. A
 * small PNG is built in memory by way of a temporary file, loaded both ways into image items, and
 * each frame is drawn on white and sampled. The count of decoded rows shows how much work each
 * draw caused. Cut and altered bytes then separate a bad header, which throws at construction,
 * from a bad body, which draws nothing.
 */
#include "platform/ui/StitchedImageList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DeferredPngImage.h"
#include "platform/ui/PngImage.h"

namespace {

// The bytes of a PNG strip of two 4 x 4 frames: opaque red above a half-transparent blue.
std::vector<uint8_t> TwoFrameStrip() {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(4, 8);
  b.Canvas().Brush() = TBrush{RGB(255, 0, 0), bsSolid};
  b.Canvas().FillRect(Rect(0, 0, 4, 4));
  cairo_t* cr = cairo_create(b.Surface());
  cairo_set_source_rgba(cr, 0, 0, 1, 128.0 / 255);
  // Cairo takes x, y, width and height, so this fills rows 4 to 7, whereas Rect above takes left,
  // top, right and bottom.
  cairo_rectangle(cr, 0, 4, 4, 4);
  cairo_fill(cr);
  cairo_destroy(cr);
  const char* tmp = std::getenv("BRISKLOW_TEST_TMP");
  EXPECT_NE(tmp, nullptr);
  std::filesystem::create_directories(tmp);
  const std::string path = std::string(tmp) + "/strip.png";
  EXPECT_TRUE(b.SaveToPngFile(path));
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frame Index of Item drawn on white.
TColor DrawnOnWhite(const TStitchedImageItem& Item, int Index) {
  TBitmap target;
  target.SetSize(4, 4);
  target.Canvas().Brush() = TBrush{clWhite, bsSolid};
  target.Canvas().FillRect(Rect(0, 0, 4, 4));
  Item.DrawGlyph(target.Canvas(), 0, 0, Index);
  // Each frame has a single colour, so one inner pixel stands for the whole frame.
  return target.Pixel(2, 2);
}

TEST(FilmStrips, ADeferredStripHasItsSizeAtOnceAndDecodesTheRowsOfTheFramesDrawnAsTheDecodedOneDraws) {
  const std::vector<uint8_t> bytes = TwoFrameStrip();
  TPngImage png;
  png.LoadFromStream(bytes.data(), bytes.size());
  EXPECT_EQ(png.PixelARGB(1, 1), 0xFFFF0000u);
  // Row 5 is in the second frame. The colour is not premultiplied: blue reads as full 0xFF beside
  // alpha 0x80, which is the 128 painted.
  EXPECT_EQ(png.PixelARGB(1, 5), 0x800000FFu);

  TStitchedImageItem decoded, deferred;
  decoded.Assign(png);
  decoded.SetGlyphCount(2);
  auto picture = std::make_shared<TDeferredPngImage>(bytes.data(), bytes.size());
  deferred.Assign(picture);
  deferred.SetGlyphCount(2);
  EXPECT_EQ(deferred.Width(), 4);
  EXPECT_EQ(deferred.Height(), 8);
  EXPECT_EQ(deferred.GlyphHeight(), 4);
  // Assigning the picture and asking for sizes must not decode anything.
  EXPECT_EQ(picture->RowsDecoded(), 0);

  EXPECT_EQ(DrawnOnWhite(deferred, 0), DrawnOnWhite(decoded, 0));
  // The count is cumulative: frame 0 needs rows 0 to 3, and frame 1 brings the total to 8.
  EXPECT_EQ(picture->RowsDecoded(), 4);
  EXPECT_EQ(DrawnOnWhite(deferred, 1), DrawnOnWhite(decoded, 1));
  EXPECT_EQ(picture->RowsDecoded(), 8);
  EXPECT_EQ(DrawnOnWhite(deferred, 0), RGB(255, 0, 0));
  // Alpha 128 leaves 127/255 of the white, so red and green become 127 while blue stays 255.
  EXPECT_EQ(DrawnOnWhite(deferred, 1), RGB(127, 127, 255));

  // Assigning a picture of its own ends the sharing.
  deferred.Assign(TBitmap{});
  EXPECT_EQ(deferred.Width(), 0);
  // Only the test's own pointer is left.
  EXPECT_EQ(picture.use_count(), 1);
}

TEST(FilmStrips, ADeferredStripRejectsAMissingHeaderAndDrawsNothingForABrokenBody) {
  const std::vector<uint8_t> bytes = TwoFrameStrip();
  // Twenty bytes hold the signature, the chunk length and type, and the width, but end before the
  // height.
  EXPECT_THROW(TDeferredPngImage(bytes.data(), 20), EPngError);
  std::vector<uint8_t> garbage = bytes;
  garbage[12] = 'X';  // the first chunk is no IHDR
  EXPECT_THROW(TDeferredPngImage(garbage.data(), garbage.size()), EPngError);

  TStitchedImageItem item;
  // Half the bytes still include the whole header, so the height is known although the pixel data
  // is cut short.
  item.Assign(std::make_shared<TDeferredPngImage>(bytes.data(), bytes.size() / 2));
  item.SetGlyphCount(2);
  EXPECT_EQ(item.Height(), 8);
  EXPECT_EQ(DrawnOnWhite(item, 1), clWhite);
  EXPECT_EQ(DrawnOnWhite(item, 1), clWhite);  // tried once, then drawn as nothing
}

}  // namespace
