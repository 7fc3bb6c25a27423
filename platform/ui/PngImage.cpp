/*
 * Decodes PNG data with libpng into a cairo surface and reads single pixels back. The decoder's
 * constructor checks the signature, reads the header and sets up the conversion to 8-bit RGBA;
 * DecodeTo then reads rows straight into the surface's memory and premultiplies them there. Read
 * position, error text and libpng's handles share one heap state, freed after the last row or on
 * failure. LoadFromStream runs the whole sequence and hands the finished surface to the picture.
 */
#include "platform/ui/PngImage.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct TSource {
  const uint8_t* Data;
  size_t Size;
  size_t Pos;
  char Error[200];
};

void ReadData(png_structp Png, png_bytep Out, png_size_t Length) {
  auto* d = static_cast<TSource*>(png_get_io_ptr(Png));
  // Pos never passes Size, so this subtraction cannot wrap.
  if (Length > d->Size - d->Pos) png_error(Png, "PNG data ends early");
  std::memcpy(Out, d->Data + d->Pos, Length);
  d->Pos += Length;
}

// libpng requires that this handler does not return. The message is copied out first, cut to 199
// characters, because the code at the jump target builds the exception from it.
void OnError(png_structp Png, png_const_charp Message) {
  auto* d = static_cast<TSource*>(png_get_error_ptr(Png));
  std::snprintf(d->Error, sizeof d->Error, "%s", Message);
  png_longjmp(Png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Turns a row of straight RGBA bytes into cairo's premultiplied ARGB words, in place.
void PremultiplyRow(uint8_t* Row, size_t Width) {
  // Both pointers cover the same memory: a pixel's four bytes are read before its word overwrites
  // them.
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

// libpng reports errors by a long jump back into the member that called it, which then raises
// EPngError: what must survive the jump lives here.
struct TPngRowDecoder::TState {
  TSource Source;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  png_uint_32 W = 0, H = 0;
  int Passes = 1;
  ~TState() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
};

TPngRowDecoder::TPngRowDecoder(const uint8_t* Data, size_t Size, bool CompiledIn) {
  if (!Data || Size < 8 || png_sig_cmp(Data, 0, 8) != 0) throw EPngError("Invalid PNG image: no PNG signature");
  FState = std::make_unique<TState>();
  TState& s = *FState;
  // The preset text is reported when libpng cannot create its structures and has left no message
  // of its own.
  s.Source = {Data, Size, 0, "out of memory"};
  s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.Source, OnError, OnWarning);
  if (s.Png) s.Info = png_create_info_struct(s.Png);
  // Later libpng errors in this constructor land here with setjmp returning nonzero; the exception
  // then frees the state.
  if (!s.Info || setjmp(png_jmpbuf(s.Png))) throw EPngError(std::string("Invalid PNG image: ") + s.Source.Error);
  png_set_read_fn(s.Png, &s.Source, ReadData);
  if (CompiledIn) png_set_option(s.Png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(s.Png, s.Info);
  s.W = png_get_image_width(s.Png, s.Info);
  s.H = png_get_image_height(s.Png, s.Info);
  if (s.W == 0 || s.H == 0 || s.W > 16384 || s.H > 65536) png_error(s.Png, "unsupported size");
  // Palette, grey and 16-bit pictures all become 8-bit RGBA, with alpha 255 where the file has
  // none. A row of 10 pixels is then 40 bytes, which the row size check below confirms before any
  // row is written.
  png_set_expand(s.Png);
  png_set_strip_16(s.Png);
  png_set_gray_to_rgb(s.Png);
  png_set_add_alpha(s.Png, 0xFF, PNG_FILLER_AFTER);
  s.Passes = png_set_interlace_handling(s.Png);
  png_read_update_info(s.Png, s.Info);
  if (png_get_rowbytes(s.Png, s.Info) != static_cast<size_t>(s.W) * 4) png_error(s.Png, "unsupported pixel layout");
  FWidth = static_cast<int>(s.W);
  FHeight = static_cast<int>(s.H);
  FSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, FWidth, FHeight);
  if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(FSurface);
    FSurface = nullptr;
    throw EPngError("Invalid PNG image: out of memory");
  }
}

TPngRowDecoder::~TPngRowDecoder() {
  if (FSurface) cairo_surface_destroy(FSurface);
}

void TPngRowDecoder::DecodeTo(int Rows) {
  if (!FState || !FSurface) return;
  TState& s = *FState;
  const int height = FHeight;
  // Each pass of an interlaced picture visits every row.
  const int target = s.Passes > 1 ? height : std::min(Rows, height);
  if (target <= FRowsDone) return;
  uint8_t* data = cairo_image_surface_get_data(FSurface);
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(FSurface));
  cairo_surface_flush(FSurface);
  // The constructor's jump target died with its frame, so this call needs its own.
  if (setjmp(png_jmpbuf(s.Png))) {
    // Copied first, because the reset frees the text.
    const std::string error = s.Source.Error;
    FState.reset();  // nothing more is read from broken data
    throw EPngError("Invalid PNG image: " + error);
  }
  // Each interlace pass fills in only some pixels of a row, so premultiplying must wait until all
  // passes are through. Without interlacing, asking for 10 rows and then 30 reads rows 10 to 29
  // the second time.
  for (int pass = 0; pass < s.Passes; ++pass)
    for (int y = FRowsDone; y < target; ++y) png_read_row(s.Png, data + y * stride, nullptr);
  for (int y = FRowsDone; y < target; ++y) PremultiplyRow(data + y * stride, s.W);
  FRowsDone = target;
  if (FRowsDone == height) {
    png_read_end(s.Png, nullptr);
    // The reference s dangles from here on.
    FState.reset();
  }
  cairo_surface_mark_dirty(FSurface);
}

cairo_surface_t* TPngRowDecoder::TakeSurface() {
  cairo_surface_t* surface = FSurface;
  FSurface = nullptr;
  return surface;
}

void TPngImage::LoadFromStream(const uint8_t* Data, size_t Size) {
  TPngRowDecoder decoder(Data, Size);
  decoder.DecodeTo(decoder.Height());
  Reset(decoder.TakeSurface());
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
  // Undoes the premultiplying with rounding, not always exactly: red 200 at alpha 128 is stored as
  // 100 and comes back as (25500 + 64) / 128 = 199.
  auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
  return (a << 24) | (un((v >> 16) & 0xFF) << 16) | (un((v >> 8) & 0xFF) << 8) | un(v & 0xFF);
}
