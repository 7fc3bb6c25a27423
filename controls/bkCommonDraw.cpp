/*
 * Shades colours, measures and draws text, paints frames and backgrounds, loads film strips and
 * queries keys and the mouse. The measuring functions each use a temporary canvas, so they work
 * outside a paint and leave the caller's canvas alone. The drawing functions work on the canvas
 * they are given, and some leave their own brush and pen selected in it. Input queries go through
 * UiBackend and Screen.
 */
#include "controls/bkCommonDraw.h"

#include <algorithm>

#include "controls/bkPNGImage.h"
#include "core/bkCommon.h"
#include "platform/os/ScopeExit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UiBackend.h"

namespace {
template <class F>
TColor MapChannels(TColor Color, F Step) {
  // System colours such as clWindow hold an index, not channels, so they are resolved before being
  // split.
  const TColor c = ColorToRGB(Color);
  return RGB(Step(GetRValue(c)), Step(GetGValue(c)), Step(GetBValue(c)));
}
}  // namespace

TColor DarkenColor(TColor Color, uint8_t Percent) {
  const int p = std::min<int>(Percent, 100);
  // A channel of 200 at 25 percent loses 50 and becomes 150; at 100 percent it reaches 0.
  return MapChannels(Color, [p](int C) { return C - MulDiv(C, p, 100); });
}

TColor LightenColor(TColor Color, uint8_t Percent) {
  const int p = std::min<int>(Percent, 100);
  // The step is a share of the distance to 255: a channel of 55 at 50 percent gains 100 and
  // becomes 155.
  return MapChannels(Color, [p](int C) { return C + MulDiv(255 - C, p, 100); });
}

int MeasureTextHeight(const TFont& Font, const std::string& Text) {
  TCanvas c;
  c.Font() = Font;
  return c.TextHeight(Text.empty() ? std::string("jt") : Text);
}

int MeasureTextWidth(const TFont& Font, const std::string& Text) {
  TCanvas c;
  c.Font() = Font;
  return c.TextWidth(Text);
}

TRect MeasureTextRect(const TFont& Font, const std::string& Text, int Width) {
  TCanvas c;
  c.Font() = Font;
  TRect r = Rect(0, 0, Width, 0);
  // DT_CALCRECT draws nothing; it only writes the needed size into r.
  c.DrawText(Text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return r;
}

void DrawTextCentered(TCanvas& Canvas, const std::string& Text, const TRect& Rect) {
  TRect r = Rect;
  if (Text.find('\r') == std::string::npos) {
    Canvas.DrawText(Text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // This first pass only measures, growing r downwards from Rect's top to the height of the
  // wrapped text.
  Canvas.DrawText(Text, r, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
  if (r.Bottom < Rect.Bottom) {
    // Half of the free space goes above the block: text 40 high in a rectangle from 0 to 100 moves
    // down by 30 and takes 30..70.
    const int dy = (Rect.Bottom - r.Bottom) / 2;
    r.Top += dy;
    r.Bottom += dy;
  } else {
    // Text that fills or exceeds the height starts at the top and is cut at the lower edge.
    r.Bottom = Rect.Bottom;
  }
  // Measuring may have changed the right edge to fit the lines; the full width is needed to centre
  // them in Rect.
  r.Right = Rect.Right;
  Canvas.DrawText(Text, r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

void FillRectInclusive(TCanvas& Canvas, const TRect& Rect) {
  // FillRect leaves out the right and bottom edges, hence the extra pixel on each.
  Canvas.FillRect(::Rect(Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1));
}

void DrawFrameRect(TCanvas& Canvas, const TRect& Rect) {
  // The caller's brush is saved because the frame is made of two fills: the whole rectangle in the
  // pen colour, then the inside in this brush. With a pen 1 wide, 0..9 is filled first and 1..8
  // over it.
  const TColor brush = Canvas.Brush().Color;
  const TBrushStyle style = Canvas.Brush().Style;
  Canvas.Brush() = TBrush{Canvas.Pen().Color, bsSolid};
  FillRectInclusive(Canvas, Rect);
  Canvas.Brush() = TBrush{brush, style};
  const int w = Canvas.Pen().Width;
  FillRectInclusive(Canvas, ::Rect(Rect.Left + w, Rect.Top + w, Rect.Right - w, Rect.Bottom - w));
}

void DrawRoundedBackground(TCanvas& Canvas, int Width, int Height, TColor Color, int BorderWidth, TColor BorderColor,
                           int BorderRadius) {
  if (Color != clNone) {
    Canvas.Brush() = TBrush{Color, bsSolid};
    Canvas.FillRect(Rect(0, 0, Width, Height));
  }
  // The pen is centred on the outline, so the outline moves in by about half the border. A border
  // of 3 in a width of 100 gives left 1 and right 99, which keeps the whole stroke inside the
  // control.
  const int left = BorderWidth / 2, top = BorderWidth / 2;
  const int right = Width - (BorderWidth - 1) / 2, bottom = Height - (BorderWidth - 1) / 2;
  Canvas.Brush() = Color == clNone ? TBrush{clNone, bsClear} : TBrush{Color, bsSolid};
  Canvas.Pen() = TPen{BorderColor, BorderWidth};
  Canvas.RoundRect(left, top, right, bottom, BorderRadius, BorderRadius);
}

void DrawRoundedBackground(TControl* Control, TColor Color, int BorderWidth, TColor BorderColor, int BorderRadius) {
  TCanvas* canvas = nullptr;
  // Graphic and custom controls are the two kinds whose canvas is reached here; for another kind,
  // or null, nothing is drawn.
  if (auto* g = dynamic_cast<TGraphicControl*>(Control)) canvas = &g->Canvas();
  else if (auto* c = dynamic_cast<TCustomControl*>(Control)) canvas = &c->Canvas();
  if (!canvas || !canvas->CanDraw()) return;
  DrawRoundedBackground(*canvas, Control->Width(), Control->Height(), Color, BorderWidth, BorderColor, BorderRadius);
}

std::string StitchedPngName(const std::string& BaseName, int GlyphCount, int PPI) {
  // Only the listed densities have their own name: 64 glyphs at 144 end in "_64_144", while 100
  // falls back to "_64_96".
  const int ppi = InIntArray(PPI, {120, 144, 168, 192}) ? PPI : 96;
  return BaseName + "_" + IntToStrSigned(GlyphCount, false) + "_" + IntToStrSigned(ppi, false);
}

void LoadStitchedPng(TStitchedImageList& List, int Index, const std::string& BaseName, int GlyphCount, int PPI) {
  List.BeginUpdate();
  // Ends the update on every way out, including an exception from the loading below.
  const TScopeExit endUpdate([&] { List.EndUpdate(); });
  TbkPNGImage png;
  // Loading into a local image before touching the item is what leaves the item unchanged when the
  // resource is missing.
  png.LoadFromResourceName(HInstance(), StitchedPngName(BaseName, GlyphCount, PPI));
  TStitchedImageItem& item = List.Items(Index);
  item.Assign(png);
  item.SetGlyphCount(GlyphCount);
  item.SetStitchKind(skVertical);
  List.Changed();
}

bool IsAltKeyDown() { return UiBackend().IsKeyDown(VK_MENU); }
bool IsCtrlKeyDown() { return UiBackend().IsKeyDown(VK_CONTROL); }
bool IsLeftButtonDown() { return UiBackend().IsKeyDown(VK_LBUTTON); }
bool IsRightButtonDown() { return UiBackend().IsKeyDown(VK_RBUTTON); }

bool IsMouseOverControl(const TControl* Control) {
  TPoint p;
  if (!Control || !Screen().GetCursorPos(p)) return false;
  // Compares identity, so a different control found at that point, even a child of this one, gives
  // false.
  return FindControlAtScreen(p) == Control;
}

std::string ControlClassNameAtCursor() {
  TPoint p;
  if (!Screen().GetCursorPos(p)) return "";
  const TControl* c = FindControlAtScreen(p);
  return c ? c->ClassName() : "";
}

void FlushMouseMessages() { UiBackend().FlushMouseEvents(); }
