#pragma once
// The DPI font rule of the maker's controls: a control keeps the font height it was loaded with
// (designed at 96 pixels per inch) and derives its font from it at every scale change, so the
// font never accumulates rounding.

#include "platform/ui/Font.h"
#include "platform/ui/UiTypes.h"

struct TbkDpiFontRule {
  int FontHeight_DesignTime = 0;
  int FPixelsPerInch = 96;

  void Loaded(const TFont& Font) { FontHeight_DesignTime = Font.Height(); }
  // After the inherited rescale by M / D (M the new pixels per inch).
  void ChangeScale(int M, int D, TFont& Font) {
    if (M == D) return;
    FPixelsPerInch = M;
    Font.SetHeight(MulDiv(FontHeight_DesignTime, M, 96));
  }
};
