#pragma once
// Pictures: the common base of what a canvas can draw, the bitmap (24-bit without alpha, or 32-bit
// with it) with its own canvas and pixel access, and the PNG picture decoded with libpng into a
// 32-bit pixel map with alpha.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Canvas.h"

class TGraphic {
 public:
  virtual ~TGraphic();
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  int Width() const { return FSurface ? cairo_image_surface_get_width(FSurface) : 0; }
  int Height() const { return FSurface ? cairo_image_surface_get_height(FSurface) : 0; }
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // The image surface (null while empty).
  cairo_surface_t* Surface() const { return FSurface; }

 protected:
  void Reset(cairo_surface_t* Surface);
  cairo_surface_t* FSurface = nullptr;
};

enum TPixelFormat { pf24bit, pf32bit };

class TBitmap : public TGraphic {
 public:
  TBitmap() = default;
  ~TBitmap() override;

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  void SetSize(int AWidth, int AHeight);
  void SetWidth(int Value) { SetSize(Value, Height()); }
  void SetHeight(int Value) { SetSize(Width(), Value); }

  // A canvas drawing onto the bitmap (valid until the next size or format change).
  TCanvas& Canvas();

  // RGB value of a pixel (alpha left out); clNone outside the bitmap.
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor C);
  // The premultiplied ARGB word of a 32-bit bitmap's pixel (alpha 255 for 24-bit).
  uint32_t PixelARGB(int X, int Y) const;

  // Copies another picture into this one, size and pixels (format unchanged).
  void Assign(const TGraphic& Source);
  // Writes the bitmap as a PNG file; False on failure.
  bool SaveToPngFile(const std::string& FileName) const;

 private:
  void Recreate(int AWidth, int AHeight);
  TPixelFormat FPixelFormat = pf24bit;
  cairo_t* FCr = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
};
