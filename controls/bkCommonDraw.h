#pragma once
// The drawing and input helpers the maker's controls and forms share: colour shading, text
// measuring and drawing, the rounded background every control paints, the film-strip loader, and
// the state of keys and mouse buttons.

#include <cstdint>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StitchedImageList.h"

// Each channel C becomes C - MulDiv(C, Percent, 100); Percent above 100 counts as 100.
TColor DarkenColor(TColor Color, uint8_t Percent);
// Each channel C becomes C + MulDiv(255 - C, Percent, 100); Percent above 100 counts as 100.
TColor LightenColor(TColor Color, uint8_t Percent);

// Height of Text on one line in Font; an empty text is measured as "jt".
int MeasureTextHeight(const TFont& Font, const std::string& Text);
// Width of Text on one line in Font (0 for an empty text).
int MeasureTextWidth(const TFont& Font, const std::string& Text);
// The rectangle Text takes word-wrapped at Width: left and top 0, right the widest line, bottom
// the total height. Ampersands count as themselves.
TRect MeasureTextRect(const TFont& Font, const std::string& Text, int Width);

// Text centred in Rect: one line (with accelerator underlines) unless it holds a carriage return;
// then the word-wrapped lines centred one by one and the block vertically, cut at Rect's bottom.
void DrawTextCentered(TCanvas& Canvas, const std::string& Text, const TRect& Rect);
// Fills Rect with the brush, right and bottom edges included; an inverted rectangle fills nothing.
void FillRectInclusive(TCanvas& Canvas, const TRect& Rect);
// A frame as wide as the pen, in the pen colour, around an inside in the brush colour.
void DrawFrameRect(TCanvas& Canvas, const TRect& Rect);
// The standard control background on the control's own canvas: the client filled with Color
// (unless clNone), then a rounded frame BorderWidth wide inside the control.
void DrawRoundedBackground(TControl* Control, TColor Color, int BorderWidth, TColor BorderColor, int BorderRadius);
// The same on any canvas, for a control of that size.
void DrawRoundedBackground(TCanvas& Canvas, int Width, int Height, TColor Color, int BorderWidth, TColor BorderColor,
                           int BorderRadius);

// The resource name of a film strip: BaseName_GlyphCount_PPI, PPI one of 120, 144, 168, 192, else 96.
std::string StitchedPngName(const std::string& BaseName, int GlyphCount, int PPI);
// Loads that strip of the library's resources into item Index of List (frames stacked vertically).
// A missing resource raises EResNotFound and leaves the item as it was.
void LoadStitchedPng(TStitchedImageList& List, int Index, const std::string& BaseName, int GlyphCount, int PPI);

bool IsAltKeyDown();
bool IsCtrlKeyDown();
bool IsLeftButtonDown();
bool IsRightButtonDown();
// True when the cursor position is known and the control under it is Control itself.
bool IsMouseOverControl(const TControl* Control);
// Class name of the control under the cursor; empty when the position is unknown or none is there.
std::string ControlClassNameAtCursor();
// Drops every pending mouse event of the plug-in's windows.
void FlushMouseMessages();
