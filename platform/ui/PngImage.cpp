#include "platform/ui/PngImage.h"

#include <png.h>

#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct TDecode {
  const uint8_t* Data;
  size_t Size;
  size_t Pos;
  char Error[200];
};

void ReadData(png_structp Png, png_bytep Out, png_size_t Length) {
  auto* d = static_cast<TDecode*>(png_get_io_ptr(Png));
  if (Length > d->Size - d->Pos) png_error(Png, "PNG data ends early");
  std::memcpy(Out, d->Data + d->Pos, Length);
  d->Pos += Length;
}

void OnError(png_structp Png, png_const_charp Message) {
  auto* d = static_cast<TDecode*>(png_get_error_ptr(Png));
  std::snprintf(d->Error, sizeof d->Error, "%s", Message);
  png_longjmp(Png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump: everything that must survive one lives in the caller. The
// rows are decoded straight into the surface, which Decode makes once the size is known.
bool Decode(TDecode& D, cairo_surface_t*& Surface, std::vector<png_bytep>& Rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &D, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &D, ReadData);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > 16384 || h > 65536) png_error(png, "unsupported size");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unsupported pixel layout");
  Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
  if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) png_error(png, "out of memory");
  uint8_t* data = cairo_image_surface_get_data(Surface);
  const int stride = cairo_image_surface_get_stride(Surface);
  Rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) Rows[y] = data + static_cast<size_t>(y) * stride;
  png_read_image(png, Rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Turns a row of straight RGBA bytes into cairo's premultiplied ARGB words, in place.
void PremultiplyRow(uint8_t* Row, size_t Width) {
  auto* out = reinterpret_cast<uint32_t*>(Row);
  for (size_t x = 0; x < Width; ++x, Row += 4) {
    const uint32_t a = Row[3];
    if (a == 0) {
      out[x] = 0;
    } else if (a == 255) {
      out[x] = 0xFF000000u | (uint32_t(Row[0]) << 16) | (uint32_t(Row[1]) << 8) | Row[2];
    } else {
      const uint32_t r = (Row[0] * a + 127) / 255, g = (Row[1] * a + 127) / 255, b = (Row[2] * a + 127) / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

void TPngImage::LoadFromStream(const uint8_t* Data, size_t Size) {
  if (!Data || Size < 8 || png_sig_cmp(Data, 0, 8) != 0) throw EPngError("Invalid PNG image: no PNG signature");
  TDecode d{Data, Size, 0, "out of memory"};
  cairo_surface_t* surface = nullptr;
  std::vector<png_bytep> rows;
  if (!Decode(d, surface, rows)) {
    if (surface) cairo_surface_destroy(surface);
    throw EPngError(std::string("Invalid PNG image: ") + d.Error);
  }
  const size_t width = static_cast<size_t>(cairo_image_surface_get_width(surface));
  for (png_bytep row : rows) PremultiplyRow(row, width);
  cairo_surface_mark_dirty(surface);
  Reset(surface);
}

void TPngImage::LoadFromFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EPngError("Cannot open file " + FileName);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LoadFromStream(data.data(), data.size());
}

uint32_t TPngImage::PixelARGB(int X, int Y) const {
  if (!FSurface || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  cairo_surface_flush(FSurface);
  const uint8_t* row = cairo_image_surface_get_data(FSurface) + Y * cairo_image_surface_get_stride(FSurface);
  const uint32_t v = reinterpret_cast<const uint32_t*>(row)[X];
  const uint32_t a = v >> 24;
  if (a == 0) return 0;
  auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
  return (a << 24) | (un((v >> 16) & 0xFF) << 16) | (un((v >> 8) & 0xFF) << 8) | un(v & 0xFF);
}
