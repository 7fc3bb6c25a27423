/*
 * Keeps pictures in cairo image surfaces and gives bitmaps a canvas and direct pixel access. A
 * size or format change builds a new surface and drops the canvas and context tied to the old one;
 * Canvas makes them again on demand. Code that touches the pixel memory itself flushes cairo's
 * drawing first and marks the surface dirty after writing.
 */
#include "platform/ui/Bitmap.h"

#include <cstring>

TGraphic::~TGraphic() {
  if (FSurface) cairo_surface_destroy(FSurface);
}

// Takes over the caller's reference to Surface; null leaves the picture empty.
void TGraphic::Reset(cairo_surface_t* Surface) {
  if (FSurface) cairo_surface_destroy(FSurface);
  FSurface = Surface;
}

TBitmap::~TBitmap() {
  // The canvas draws through FCr, so it goes first; the base class releases the surface last.
  FCanvas.reset();
  if (FCr) cairo_destroy(FCr);
}

void TBitmap::Recreate(int AWidth, int AHeight) {
  FCanvas.reset();
  if (FCr) cairo_destroy(FCr);
  FCr = nullptr;
  if (AWidth <= 0 || AHeight <= 0) {
    Reset(nullptr);
    return;
  }
  cairo_surface_t* s = cairo_image_surface_create(FPixelFormat == pf24bit ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                  AWidth, AHeight);
  // Keep what fits of the old picture, as a resize of the form library's bitmap does.
  if (FSurface) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, FSurface, 0, 0);
    // SOURCE copies alpha as it is instead of blending it. The old surface must live until this
    // copy is done, so Reset comes after it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  Reset(s);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  FPixelFormat = Value;
  Recreate(Width(), Height());
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  Recreate(AWidth, AHeight);
}

TCanvas& TBitmap::Canvas() {
  if (!FCanvas) {
    if (FSurface && !FCr) FCr = cairo_create(FSurface);
    FCanvas = std::make_unique<TCanvas>(FCr);
  }
  return *FCanvas;
}

uint32_t TBitmap::PixelARGB(int X, int Y) const {
  if (!FSurface || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  cairo_surface_flush(FSurface);
  const uint8_t* row = cairo_image_surface_get_data(FSurface) + Y * cairo_image_surface_get_stride(FSurface);
  const uint32_t v = reinterpret_cast<const uint32_t*>(row)[X];
  // The top byte of an RGB24 pixel is undefined in cairo, so it is set to opaque here.
  return FPixelFormat == pf24bit ? (v | 0xFF000000u) : v;
}

TColor TBitmap::Pixel(int X, int Y) const {
  if (!FSurface || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return clNone;
  const uint32_t v = PixelARGB(X, Y);
  // The colour parts stay premultiplied: half-transparent white, stored as 0x80808080, reads as
  // 128, 128, 128.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void TBitmap::SetPixel(int X, int Y, TColor C) {
  if (!FSurface || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
  cairo_surface_flush(FSurface);
  uint8_t* row = cairo_image_surface_get_data(FSurface) + Y * cairo_image_surface_get_stride(FSurface);
  // The pixel becomes opaque in either format: red 255, green 128, blue 0 is stored as 0xFFFF8000.
  reinterpret_cast<uint32_t*>(row)[X] =
      0xFF000000u | (static_cast<uint32_t>(GetRValue(C)) << 16) | (GetGValue(C) << 8) | GetBValue(C);
  cairo_surface_mark_dirty(FSurface);
}

void TBitmap::Assign(const TGraphic& Source) {
  // Emptied first, so that Recreate does not copy the old picture into the new surface; an empty
  // Source leaves the bitmap empty.
  Recreate(0, 0);
  if (Source.Empty()) return;
  Recreate(Source.Width(), Source.Height());
  cairo_t* cr = cairo_create(FSurface);
  cairo_set_source_surface(cr, Source.Surface(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
}

bool TBitmap::SaveToPngFile(const std::string& FileName) const {
  return FSurface && cairo_surface_write_to_png(FSurface, FileName.c_str()) == CAIRO_STATUS_SUCCESS;
}
