// Draws the library's film strips and bitmaps at build time, so the pictures are ours and come in
// every pixel density the editors use.
//   bkResourceGen dial <out.png> <frames> <side> <center 0|1>
//     a vertical strip of square dial frames; the pointer turns from -135 to +135 degrees, and a
//     value arc grows from the start (or, for a centre dial, from the top) to the pointer.
//   bkResourceGen menu <out.png> <ppi>
//     the menu glyph: three black bars on magenta, 16 pixels square at 96 pixels per inch.
#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: bkResourceGen dial <out.png> <frames> <side> <center>\n"
                       "       bkResourceGen menu <out.png> <ppi>\n");
  return 2;
}

// Writes the surface as an 8-bit RGBA (ARGB32) or RGB (RGB24) PNG with the colours unpremultiplied
// as cairo's own writer does, so the pixels are those cairo would write. The editors decode the
// strips' rows while opening: every row goes unfiltered (nothing to undo per row) and is deflated at
// the best level, whose long matches inflate fastest; a strip so written is also smaller than
// cairo's adaptively filtered one.
int Write(cairo_surface_t* S, const char* Path) {
  cairo_surface_flush(S);
  const bool alpha = cairo_image_surface_get_format(S) == CAIRO_FORMAT_ARGB32;
  const int w = cairo_image_surface_get_width(S), h = cairo_image_surface_get_height(S);
  const int stride = cairo_image_surface_get_stride(S);
  const unsigned char* data = cairo_image_surface_get_data(S);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
  FILE* f = std::fopen(Path, "wb");
  png_structp png = f ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = info != nullptr;  // read again after a longjmp from libpng
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      const uint32_t* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      unsigned char* out = row.data();
      for (int x = 0; x < w; ++x) {
        const uint32_t p = px[x];
        const uint32_t a = alpha ? p >> 24 : 255;
        const auto channel = [a](uint32_t c) { return static_cast<unsigned char>((c * 255 + a / 2) / a); };
        if (a == 0) {
          out[0] = out[1] = out[2] = 0;
        } else {
          out[0] = channel((p >> 16) & 0xff);
          out[1] = channel((p >> 8) & 0xff);
          out[2] = channel(p & 0xff);
        }
        if (alpha) out[3] = static_cast<unsigned char>(a);
        out += alpha ? 4 : 3;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  if (f && std::fclose(f) != 0) ok = false;
  cairo_surface_destroy(S);
  if (!ok) {
    std::fprintf(stderr, "bkResourceGen: cannot write %s\n", Path);
    return 1;
  }
  return 0;
}

int Dial(const char* Path, int Frames, int Side, bool Center) {
  if (Frames < 2 || Side < 8 || Side > 512) return Usage();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Side, Side * Frames);
  cairo_t* cr = cairo_create(s);
  const double start = -225.0 * M_PI / 180.0, sweep = 270.0 * M_PI / 180.0;
  const double u = Side / 48.0;  // one design pixel at 96 pixels per inch
  for (int f = 0; f < Frames; ++f) {
    const double cx = Side / 2.0, cy = f * Side + Side / 2.0;
    const double pos = static_cast<double>(f) / (Frames - 1);
    const double angle = start + sweep * pos;
    const double rOuter = Side / 2.0 - 2 * u, rBody = rOuter - 5 * u;
    // Track of the value arc.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 3.5 * u);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.35);
    cairo_arc(cr, cx, cy, rOuter - 1.75 * u, start, start + sweep);
    cairo_stroke(cr);
    // The value arc.
    const double from = Center ? start + sweep / 2 : start;
    if (std::fabs(angle - from) > 1e-9) {
      cairo_set_source_rgba(cr, 0.38, 0.55, 0.14, 1.0);
      if (angle > from) cairo_arc(cr, cx, cy, rOuter - 1.75 * u, from, angle);
      else cairo_arc_negative(cr, cx, cy, rOuter - 1.75 * u, from, angle);
      cairo_stroke(cr);
    }
    // Body with a soft light from the top.
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - rBody, cx, cy + rBody);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 0.42, 0.42, 0.42);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 0.16, 0.16, 0.16);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, rBody, 0, 2 * M_PI);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.0 * u);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.8);
    cairo_stroke(cr);
    // Pointer.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5 * u);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_move_to(cr, cx + std::cos(angle) * rBody * 0.35, cy + std::sin(angle) * rBody * 0.35);
    cairo_line_to(cr, cx + std::cos(angle) * rBody * 0.85, cy + std::sin(angle) * rBody * 0.85);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  return Write(s, Path);
}

int Menu(const char* Path, int Ppi) {
  if (Ppi < 96 || Ppi > 480) return Usage();
  auto scaled = [Ppi](int n) { return (n * Ppi + 48) / 96; };
  const int side = scaled(16), barH = scaled(2), gap = scaled(2), margin = scaled(2);
  const int top = (side - (3 * barH + 2 * gap)) / 2;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 1, 0, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int i = 0; i < 3; ++i) cairo_rectangle(cr, margin, top + i * (barH + gap), side - 2 * margin, barH);
  cairo_fill(cr);
  cairo_destroy(cr);
  return Write(s, Path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "dial") == 0)
    return Dial(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]) != 0);
  if (argc == 4 && std::strcmp(argv[1], "menu") == 0) return Menu(argv[2], std::atoi(argv[3]));
  return Usage();
}
