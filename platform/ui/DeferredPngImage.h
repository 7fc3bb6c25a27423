#pragma once
// A PNG picture that is decoded as far as its pixels are needed, when they are first needed. Its
// size is read from the PNG's header at once, so a layout can use it before any decoding; a window
// that changes density before it is first painted never decodes the pictures of the density it
// left, and a film strip whose dials show its first frames decodes only the rows above them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/ui/PngImage.h"

class TDeferredPngImage {
 public:
  // Data is a compiled-in resource of the library (decoded without the stream's checksum, see
  // TPngRowDecoder) and outlives the picture. Raises EPngError for data that does not begin as a
  // PNG does.
  TDeferredPngImage(const uint8_t* Data, size_t Size);
  TDeferredPngImage(const TDeferredPngImage&) = delete;
  TDeferredPngImage& operator=(const TDeferredPngImage&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The rows decoded so far.
  int RowsDecoded() const;
  // The surface with at least its first Rows rows decoded (the rows below may be clear; rows once
  // decoded never change, and the decoding itself is guarded); null when the data is broken past
  // its header, which the picture then draws as nothing.
  cairo_surface_t* Surface(int Rows);

 private:
  const uint8_t* FData;
  size_t FSize;
  int FWidth = 0, FHeight = 0;
  mutable std::mutex FGuard;
  bool FBroken = false;
  std::unique_ptr<TPngRowDecoder> FDecoder;
};
