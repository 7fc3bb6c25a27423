/*
 * Turns canvas calls into cairo paths and pango layouts. Outlines go through a path builder and
 * then FillAndStroke, which fills with the brush before stroking with the pen; frames and text
 * backgrounds go through FillRect instead. Text is laid out afresh by CreateLayout on a pango
 * context kept for each thread and brought up to date with the target cairo context each time.
 * With no cairo context, measuring still works on a one-pixel scratch surface, while drawing calls
 * return without painting. Drawing code brackets its changes with cairo_save and cairo_restore, so
 * colours, clips and scales do not leak into the next call.
 */
#include "platform/ui/Canvas.h"

#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/os/Utf8.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/FontMap.h"
#include "platform/ui/Styles.h"

namespace {

// Pixman (under cairo) builds its drawing implementations as it loads and never frees them. In a
// host without cairo of its own it would load and unload with this library, leaving them behind
// each time a host scans or reloads us; kept loaded, it makes them once for the process.
struct TKeepPixmanLoaded {
  // RTLD_NOLOAD only finds a pixman that is already in the process, and RTLD_NODELETE then pins
  // it. The handle is dropped on purpose: closing it is not needed, and if nothing is found the
  // call has no effect.
  TKeepPixmanLoaded() { dlopen("libpixman-1.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE); }
} gKeepPixmanLoaded;

// One set of font options for every surface, so text measured on a scratch surface matches text
// drawn on any window or picture.
void ApplyFontOptions(PangoContext* Context) {
  // Unhinted metrics let advances stay fractional, so widths do not jump with the scale. The
  // resolution of 96 makes a 12 point font 16 units high. Pango copies the options, so they are
  // destroyed here.
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(Context, o);
  pango_cairo_context_set_resolution(Context, 96.0);
  cairo_font_options_destroy(o);
}

// The scratch surface is created on a thread's first measurement and freed when the thread ends.
// Its single pixel is enough, because layouts are only measured on it.
cairo_t* ScratchContext() {
  thread_local struct Scratch {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    ~Scratch() {
      cairo_destroy(cr);
      cairo_surface_destroy(s);
    }
  } scratch;
  return scratch.cr;
}

// One pango context of the plug-in's font map for each thread that draws, brought to the
// transformation of the cairo context it lays out for.
PangoContext* LayoutContext(cairo_t* Cr) {
  thread_local struct Context {
    PangoContext* c = [] {
      PangoContext* context = pango_font_map_create_context(PluginFontMap());
      ApplyFontOptions(context);
      return context;
    }();
    ~Context() { g_object_unref(c); }
  } context;
  // The context is shared by all canvases of the thread, so it is updated on each call; otherwise
  // a layout could be measured under the transformation of the previous canvas.
  pango_cairo_update_context(Cr ? Cr : ScratchContext(), context.c);
  return context.c;
}

// A layout for Text in Font; with Prefix, "&x" underlines x and "&&" stands for "&".
PangoLayout* CreateLayout(cairo_t* Cr, const TFont& Font, const std::string& Text, bool Prefix) {
  PangoLayout* layout = pango_layout_new(LayoutContext(Cr));
  PangoFontDescription* d = Font.CreateDescription();
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
  PangoAttrList* attrs = pango_attr_list_new();
  std::string shown;
  if (Prefix) {
    // Builds the visible text and the underlines together. "A&&B &C" becomes "A&B C" with bytes 4
    // to 5 underlined. An "&" at the very end has nothing to mark and is kept as it is.
    for (size_t i = 0; i < Text.size(); ++i) {
      if (Text[i] == '&' && i + 1 < Text.size()) {
        ++i;
        if (Text[i] != '&') {
          // Pango counts attribute ranges in bytes of the shown text, not of Text, hence
          // shown.size(). The length spans the whole UTF-8 character; only its first byte is
          // appended in this pass, and the following passes add the rest.
          const size_t len = Utf8NextOffset(Text, i) - i;
          PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
          u->start_index = static_cast<guint>(shown.size());
          u->end_index = static_cast<guint>(shown.size() + len);
          pango_attr_list_insert(attrs, u);
        }
      }
      shown += Text[i];
    }
  } else {
    shown = Text;
  }
  // These attributes keep their default range, which is the entire text. The list takes ownership
  // of each attribute inserted, so none is freed separately.
  if (Font.Style() & fsUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (Font.Style() & fsStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_text(layout, shown.c_str(), static_cast<int>(shown.size()));
  pango_layout_set_attributes(layout, attrs);
  // The layout holds its own reference to the list, so this drops only the local one.
  pango_attr_list_unref(attrs);
  return layout;
}

}  // namespace

PangoLayout* CreateTextLayout(const TFont& Font, const std::string& Text) { return CreateLayout(nullptr, Font, Text, false); }

TCanvas::TCanvas(cairo_t* Cr) : FCr(Cr) {}

void TCanvas::SetSource(TColor C) {
  // System or named colours are resolved first, since the channels can only be split from a plain
  // RGB value.
  const TColor rgb = ColorToRGB(C);
  cairo_set_source_rgb(FCr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

void TCanvas::FillRect(const TRect& R) {
  if (!FCr || R.IsEmpty() || FBrush.Style == bsClear || FBrush.Color == clNone) return;
  cairo_save(FCr);
  // Without antialiasing, an edge that falls between device pixels under a scale stays hard
  // instead of blending with its surroundings.
  cairo_set_antialias(FCr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(FCr, R.Left, R.Top, R.Width(), R.Height());
  SetSource(FBrush.Color);
  cairo_fill(FCr);
  cairo_restore(FCr);
}

void TCanvas::FrameRect(const TRect& R) {
  if (!FCr || R.IsEmpty()) return;
  // Borrows the brush to paint four bars with FillRect, then puts it back. The side bars start
  // below the top bar and end above the bottom one, so no pixel is painted twice when the frame
  // has room: for 0..10 and a pen of 1 they run from 1 to 9.
  const TBrush saved = FBrush;
  const int w = std::max(1, FPen.Width);
  FBrush = TBrush{FPen.Color, bsSolid};
  FillRect(Rect(R.Left, R.Top, R.Right, R.Top + w));
  FillRect(Rect(R.Left, R.Bottom - w, R.Right, R.Bottom));
  FillRect(Rect(R.Left, R.Top + w, R.Left + w, R.Bottom - w));
  FillRect(Rect(R.Right - w, R.Top + w, R.Right, R.Bottom - w));
  FBrush = saved;
}

// The pen is centred on a path through the pixels of the outermost row and column that it covers:
// a pen one pixel wide covers Left..Right-1, a wider one spreads evenly to both sides of that path.
void TCanvas::PathRoundRect(int Left, int Top, int Right, int Bottom, int W, int H) {
  const int pw = std::max(1, FPen.Width);
  // An odd pen needs the half pixel to have its edges on whole pixels. For Left 0, Right 10 and a
  // pen of 1 the path runs from 0.5 to 9.5, and the stroke covers exactly 0 to 10.
  const double o = (pw % 2) ? 0.5 : 0.0;
  const double x0 = Left + o, y0 = Top + o, x1 = Right - 1 + o, y1 = Bottom - 1 + o;
  cairo_new_path(FCr);
  // Radii are half the corner size, limited to half the path. Ellipse relies on this: a width of
  // 10 asks for 5, gets 4.5, and the four corners meet without straight sides.
  const double rx = std::min(std::max(W, 0) / 2.0, (x1 - x0) / 2.0);
  const double ry = std::min(std::max(H, 0) / 2.0, (y1 - y0) / 2.0);
  // Square corners take this way out, which also keeps a zero radius from reaching cairo_scale,
  // where it would put the context into an error state.
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(FCr, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  // Each corner is a unit circle arc under a temporary scale. Restoring before the stroke leaves
  // the path elliptical but the pen evenly wide. Cairo joins each arc to the previous one with a
  // straight line, so the corners must be called in order around the shape.
  auto corner = [&](double cx, double cy, double a0) {
    cairo_save(FCr);
    cairo_translate(FCr, cx, cy);
    cairo_scale(FCr, rx, ry);
    cairo_arc(FCr, 0, 0, 1, a0, a0 + M_PI / 2);
    cairo_restore(FCr);
  };
  corner(x1 - rx, y0 + ry, -M_PI / 2);
  corner(x1 - rx, y1 - ry, 0);
  corner(x0 + rx, y1 - ry, M_PI / 2);
  corner(x0 + rx, y0 + ry, M_PI);
  cairo_close_path(FCr);
}

void TCanvas::FillAndStroke(bool Closed) {
  // The fill preserves the path for the stroke that follows. Open paths, as LineTo makes, ignore
  // the brush.
  if (Closed && FBrush.Style == bsSolid && FBrush.Color != clNone) {
    SetSource(FBrush.Color);
    cairo_fill_preserve(FCr);
  }
  if (FPen.Color != clNone) {
    SetSource(FPen.Color);
    cairo_set_line_width(FCr, std::max(1, FPen.Width));
    cairo_stroke(FCr);
  }
  // With a clNone pen nothing has consumed the path, and cairo_restore does not bring back an
  // earlier one, so it is cleared here.
  cairo_new_path(FCr);
}

void TCanvas::Rectangle(const TRect& R) { RoundRect(R.Left, R.Top, R.Right, R.Bottom, 0, 0); }

void TCanvas::RoundRect(int Left, int Top, int Right, int Bottom, int W, int H) {
  if (!FCr || Right <= Left || Bottom <= Top) return;
  cairo_save(FCr);
  PathRoundRect(Left, Top, Right, Bottom, W, H);
  FillAndStroke(true);
  cairo_restore(FCr);
}

void TCanvas::Ellipse(const TRect& R) {
  if (!FCr || R.IsEmpty()) return;
  RoundRect(R.Left, R.Top, R.Right, R.Bottom, R.Width(), R.Height());
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = Point(X, Y); }

void TCanvas::LineTo(int X, int Y) {
  if (FCr) {
    cairo_save(FCr);
    cairo_new_path(FCr);
    // The half pixel puts the line on pixel centres, so a horizontal or vertical pen of 1 fills
    // one row or column instead of spreading over two.
    cairo_move_to(FCr, FPenPos.X + 0.5, FPenPos.Y + 0.5);
    cairo_line_to(FCr, X + 0.5, Y + 0.5);
    FillAndStroke(false);
    cairo_restore(FCr);
  }
  // The position advances even on a measuring canvas, so a chain of LineTo calls behaves the same
  // with or without a target.
  FPenPos = Point(X, Y);
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  // Two points are enough: the closed path is then a line there and back.
  if (!FCr || Points.size() < 2) return;
  cairo_save(FCr);
  cairo_new_path(FCr);
  cairo_move_to(FCr, Points[0].X + 0.5, Points[0].Y + 0.5);
  for (size_t i = 1; i < Points.size(); ++i) cairo_line_to(FCr, Points[i].X + 0.5, Points[i].Y + 0.5);
  cairo_close_path(FCr);
  FillAndStroke(true);
  cairo_restore(FCr);
}

TPoint TCanvas::TextExtent(const std::string& Text) {
  PangoLayout* layout = CreateLayout(FCr, FFont, Text, false);
  // Single paragraph mode keeps line breaks from starting new lines, so the height is that of one
  // line. TextOut sets it too, and the two must agree for measured and drawn text to match.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return Point(w, h);
}

int TCanvas::TextWidth(const std::string& Text) { return TextExtent(Text).X; }
int TCanvas::TextHeight(const std::string& Text) { return TextExtent(Text).Y; }

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  if (!FCr) return;
  PangoLayout* layout = CreateLayout(FCr, FFont, Text, false);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // The background is painted before the text, and FillRect skips it for a clear brush.
  FillRect(Bounds(X, Y, w, h));
  cairo_save(FCr);
  SetSource(FFont.Color());
  cairo_move_to(FCr, X, Y);
  pango_cairo_show_layout(FCr, layout);
  cairo_restore(FCr);
  g_object_unref(layout);
  FPenPos = Point(X + w, Y);
}

int TCanvas::DrawText(const std::string& Text, TRect& R, unsigned Flags) {
  // DT_SINGLELINE wins over DT_WORDBREAK, and wrapping in turn wins over the ellipsis. Widths are
  // set before measuring, since they decide the extent that both DT_CALCRECT and the placement
  // below use.
  const bool single = Flags & DT_SINGLELINE;
  const bool wrap = (Flags & DT_WORDBREAK) && !single;
  PangoLayout* layout = CreateLayout(FCr, FFont, Text, !(Flags & DT_NOPREFIX));
  if (single) pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (wrap) {
    // The width is at least 1 because pango takes a negative width as no wrapping at all.
    pango_layout_set_width(layout, std::max(1, R.Width()) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else if ((Flags & DT_END_ELLIPSIS) && R.Width() > 0) {
    pango_layout_set_width(layout, R.Width() * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const int w = logical.width, h = logical.height;
  if (Flags & DT_CALCRECT) {
    R.Right = R.Left + w;
    R.Bottom = R.Top + h;
    g_object_unref(layout);
    return h;
  }
  if (!FCr) {
    g_object_unref(layout);
    return h;
  }
  int y = R.Top;
  // Vertical placement applies to single lines only. A text 14 high in a rectangle 20 high starts
  // 3 below its top.
  if (single && (Flags & DT_VCENTER)) y = R.Top + (R.Height() - h) / 2;
  else if (single && (Flags & DT_BOTTOM)) y = R.Bottom - h;
  int x = R.Left;
  // Wrapped text has a layout width, so pango aligns each line within it. Otherwise the block is
  // moved as a whole, and shorter lines stay flush with its left edge.
  if (wrap) {
    pango_layout_set_alignment(layout, (Flags & DT_CENTER) ? PANGO_ALIGN_CENTER
                                       : (Flags & DT_RIGHT) ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
  } else if (Flags & DT_CENTER) {
    x = R.Left + (R.Width() - w) / 2;
  } else if (Flags & DT_RIGHT) {
    x = R.Right - w;
  }
  cairo_save(FCr);
  if (!(Flags & DT_NOCLIP)) {
    // An inverted rectangle becomes an empty clip, so nothing shows.
    cairo_rectangle(FCr, R.Left, R.Top, std::max(0, R.Width()), std::max(0, R.Height()));
    cairo_clip(FCr);
  }
  // This comes after the clip so that the background cannot spill out of R either. Wrapped text
  // gets it across the full width of R.
  if (FBrush.Style == bsSolid) FillRect(Bounds(wrap ? R.Left : x, y, wrap ? R.Width() : w, h));
  SetSource(FFont.Color());
  cairo_move_to(FCr, x, y);
  pango_cairo_show_layout(FCr, layout);
  cairo_restore(FCr);
  g_object_unref(layout);
  return h;
}

void TCanvas::Draw(int X, int Y, const TGraphic& Graphic) {
  if (!FCr || Graphic.Empty()) return;
  cairo_save(FCr);
  cairo_set_source_surface(FCr, Graphic.Surface(), X, Y);
  cairo_rectangle(FCr, X, Y, Graphic.Width(), Graphic.Height());
  cairo_fill(FCr);
  cairo_restore(FCr);
}

void TCanvas::StretchDraw(const TRect& R, const TGraphic& Graphic) {
  if (!FCr || Graphic.Empty() || R.IsEmpty()) return;
  cairo_save(FCr);
  // Moving before scaling keeps R's corner in unscaled units. The picture then sits at 0,0, and a
  // width of 16 drawn into 32 scales by 2.
  cairo_translate(FCr, R.Left, R.Top);
  cairo_scale(FCr, static_cast<double>(R.Width()) / Graphic.Width(), static_cast<double>(R.Height()) / Graphic.Height());
  cairo_set_source_surface(FCr, Graphic.Surface(), 0, 0);
  // The filter belongs to the pattern that cairo_set_source_surface has just made, so it cannot be
  // set earlier.
  cairo_pattern_set_filter(cairo_get_source(FCr), CAIRO_FILTER_GOOD);
  cairo_paint(FCr);
  cairo_restore(FCr);
}

TColor TCanvas::Pixel(int X, int Y) const {
  if (!FCr) return clNone;
  cairo_surface_t* s = cairo_get_target(FCr);
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return clNone;
  double dx = X + 0.5, dy = Y + 0.5;
  cairo_user_to_device(FCr, &dx, &dy);
  // floor rather than a bare cast: -0.5 must become -1 and be rejected, where a cast would give
  // column 0.
  const int px = static_cast<int>(std::floor(dx)), py = static_cast<int>(std::floor(dy));
  if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(s) || py >= cairo_image_surface_get_height(s)) return clNone;
  // Cairo may still hold drawing back; the flush brings it into memory before the bytes are read
  // directly.
  cairo_surface_flush(s);
  const uint8_t* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
  const uint32_t v = reinterpret_cast<const uint32_t*>(row)[px];
  // Cairo keeps red in the higher bits, so 0xFF336699 yields red 0x33, green 0x66 and blue 0x99.
  // The alpha byte is dropped.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void TCanvas::SetPixel(int X, int Y, TColor C) {
  if (!FCr) return;
  cairo_save(FCr);
  cairo_set_antialias(FCr, CAIRO_ANTIALIAS_NONE);
  // The square is one user unit, so under a scale it can cover several device pixels or none.
  cairo_rectangle(FCr, X, Y, 1, 1);
  SetSource(C);
  cairo_fill(FCr);
  cairo_restore(FCr);
}
