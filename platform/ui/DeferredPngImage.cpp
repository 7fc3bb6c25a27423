#include "platform/ui/DeferredPngImage.h"

#include <png.h>

namespace {

// A PNG begins with its signature and the IHDR chunk: length 13, type, width, height (big-endian).
constexpr size_t HeaderSize = 8 + 4 + 4 + 8;

uint32_t BigEndian32(const uint8_t* P) {
  return (uint32_t(P[0]) << 24) | (uint32_t(P[1]) << 16) | (uint32_t(P[2]) << 8) | uint32_t(P[3]);
}

}  // namespace

TDeferredPngImage::TDeferredPngImage(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {
  if (!Data || Size < HeaderSize || png_sig_cmp(Data, 0, 8) != 0) throw EPngError("Invalid PNG image: no PNG signature");
  const uint8_t* ihdr = Data + 8;
  if (BigEndian32(ihdr) != 13 || ihdr[4] != 'I' || ihdr[5] != 'H' || ihdr[6] != 'D' || ihdr[7] != 'R')
    throw EPngError("Invalid PNG image: IHDR must be first");
  const uint32_t w = BigEndian32(ihdr + 8), h = BigEndian32(ihdr + 12);
  if (w == 0 || h == 0 || w > 16384 || h > 65536) throw EPngError("Invalid PNG image: unsupported size");
  FWidth = static_cast<int>(w);
  FHeight = static_cast<int>(h);
}

int TDeferredPngImage::RowsDecoded() const {
  std::lock_guard<std::mutex> lock(FGuard);
  return FDecoder ? FDecoder->RowsDone() : 0;
}

cairo_surface_t* TDeferredPngImage::Surface(int Rows) {
  std::lock_guard<std::mutex> lock(FGuard);
  if (FBroken) return nullptr;
  try {
    if (!FDecoder) {
      FDecoder = std::make_unique<TPngRowDecoder>(FData, FSize, true);
      // The header's size is what the layout used: a body of another size is as broken as none.
      if (FDecoder->Width() != FWidth || FDecoder->Height() != FHeight) throw EPngError("Invalid PNG image: size changed");
    }
    FDecoder->DecodeTo(Rows);
  } catch (const EPngError&) {
    // Drawn as nothing: a paint must not throw into the host for a broken picture.
    FBroken = true;
    FDecoder.reset();
    return nullptr;
  }
  return FDecoder->Surface();
}
