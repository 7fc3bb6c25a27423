#pragma once
// A drawing surface in the manner of the form library's canvas, on cairo: a brush, a pen and a font,
// rectangles with the system's pixel rules (right and bottom exclusive; an inverted or empty
// rectangle draws nothing), rounded rectangles whose pen lies inside their bounding box, text drawn
// and measured with pango, and pictures with alpha.

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/UiTypes.h"

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

// Text drawing flags (the system's DT_ values).
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

class TGraphic;
typedef struct _PangoLayout PangoLayout;

// A pango layout of Text in Font on the measuring context, with the font options every canvas draws
// with; the caller frees it with g_object_unref. Text controls keep such layouts across paints.
PangoLayout* CreateTextLayout(const TFont& Font, const std::string& Text);

class TCanvas {
 public:
  // A canvas drawing into Cr (not owned), or a measuring canvas when Cr is null.
  explicit TCanvas(cairo_t* Cr = nullptr);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  cairo_t* Context() const { return FCr; }
  void SetContext(cairo_t* Cr) { FCr = Cr; }
  bool CanDraw() const { return FCr != nullptr; }

  TBrush& Brush() { return FBrush; }
  TPen& Pen() { return FPen; }
  TFont& Font() { return FFont; }

  void FillRect(const TRect& R);
  // Pen-coloured frame one pen wide, inside R.
  void FrameRect(const TRect& R);
  // Outline in the pen, inside filled with the brush (unless clear).
  void Rectangle(const TRect& R);
  // As Rectangle with corner ellipses W wide and H high.
  void RoundRect(int Left, int Top, int Right, int Bottom, int W, int H);
  void Ellipse(const TRect& R);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polygon(const std::vector<TPoint>& Points);

  void TextOut(int X, int Y, const std::string& Text);
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  TPoint TextExtent(const std::string& Text);
  // Text laid out in R by the DT_ flags; with DT_CALCRECT only R is changed to the text's extent.
  // Returns the height of the text drawn.
  int DrawText(const std::string& Text, TRect& R, unsigned Flags);

  void Draw(int X, int Y, const TGraphic& Graphic);
  void StretchDraw(const TRect& R, const TGraphic& Graphic);

  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor C);

 private:
  void SetSource(TColor C);
  void PathRoundRect(int Left, int Top, int Right, int Bottom, int W, int H);
  void FillAndStroke(bool Closed);

  cairo_t* FCr = nullptr;
  TBrush FBrush;
  TPen FPen;
  TFont FFont;
  TPoint FPenPos;
};
