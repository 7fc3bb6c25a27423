#pragma once
// A PNG picture decoded into a 32-bit pixel map with alpha.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ui/Bitmap.h"

class EPngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes PNG data row by row into a premultiplied ARGB surface, so that a caller can stop at the
// rows it needs and go on later. An interlaced picture is decoded whole at the first call.
class TPngRowDecoder {
 public:
  // Reads the header; raises EPngError for data that is no valid PNG. Data must outlive the decoder.
  // CompiledIn data is the library's own, built with it: the pixel stream's Adler-32 sum, which
  // guards against damage on the way, is then not computed (a fifth of the decoding); the stream's
  // structure and the chunks' CRCs are still checked, so broken data still raises EPngError.
  TPngRowDecoder(const uint8_t* Data, size_t Size, bool CompiledIn = false);
  ~TPngRowDecoder();
  TPngRowDecoder(const TPngRowDecoder&) = delete;
  TPngRowDecoder& operator=(const TPngRowDecoder&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int RowsDone() const { return FRowsDone; }
  // Decodes on until Rows rows are done; raises EPngError for broken data (the decoder is then of
  // no further use). libpng's state is freed with the last row.
  void DecodeTo(int Rows);
  // The surface, rows past RowsDone still clear; the caller owns it after TakeSurface.
  cairo_surface_t* Surface() const { return FSurface; }
  cairo_surface_t* TakeSurface();

 private:
  struct TState;
  std::unique_ptr<TState> FState;
  cairo_surface_t* FSurface = nullptr;
  int FWidth = 0, FHeight = 0, FRowsDone = 0;
};

class TPngImage : public TGraphic {
 public:
  // Decodes PNG data; raises EPngError for data that is no valid PNG (the picture stays as it was).
  void LoadFromStream(const uint8_t* Data, size_t Size);
  void LoadFromFile(const std::string& FileName);
  // The straight (not premultiplied) ARGB word of a pixel; 0 outside the picture.
  uint32_t PixelARGB(int X, int Y) const;
};
