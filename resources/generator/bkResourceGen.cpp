// Draws the library's film strips and bitmaps at build time, so the pictures are ours and come in
// every pixel density the editors use.
//   bkResourceGen dial <out.png> <frames> <side> <center 0|1>
//     a vertical strip of square dial frames; the pointer turns from -135 to +135 degrees, and a
//     value arc grows from the start (or, for a centre dial, from the top) to the pointer.
//   bkResourceGen menu <out.png> <ppi>
//     the menu glyph: three black bars on magenta, 16 pixels square at 96 pixels per inch.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: bkResourceGen dial <out.png> <frames> <side> <center>\n"
                       "       bkResourceGen menu <out.png> <ppi>\n");
  return 2;
}

int Write(cairo_surface_t* S, const char* Path) {
  const cairo_status_t st = cairo_surface_write_to_png(S, Path);
  cairo_surface_destroy(S);
  if (st != CAIRO_STATUS_SUCCESS) {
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
