/*
 * Keeps a two-image list built from one PNG resource and switches between the images as the mouse
 * goes down and up. LoadGlyphs refills the list on creation and on each real change of scale.
 * Colours are baked in while loading, so new style colours show only after another load.
 */
#include "controls/bkMenuButton.h"

#include "controls/bkBitmap.h"
#include "controls/bkPNGImage.h"
#include "platform/ui/Styles.h"

namespace {
constexpr TColor kMagenta = 0xFF00FF;
}

TbkMenuButton::TbkMenuButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  FImageList = new TImageList(this);
  SetBounds(Left(), Top(), 26, 26);
  SetImages(FImageList);
  SetImageIndex(0);
  LoadGlyphs(96);
}

TbkMenuButton::~TbkMenuButton() {
  // Detached first, so the base button never holds a freed list.
  SetImages(nullptr);
  delete FImageList;
  FImageList = nullptr;
}

void TbkMenuButton::LoadGlyphs(int PPI) {
  if (PPI != 96 && PPI != 120 && PPI != 144 && PPI != 168 && PPI != 192) PPI = 96;
  FImageList->Clear();
  const std::string name = "MENU_" + std::to_string(PPI);
  for (TStyleFont font : {sfButtonTextNormal, sfButtonTextPressed}) {
    // Each pass starts from a fresh glyph, since ReplaceColor uses up the black pixels the next
    // recolouring looks for.
    TbkPNGImage png;
    png.LoadFromResourceName(HInstance(), name);
    TbkBitmap glyph;
    glyph.Assign(png);
    FImageList->SetWidth(glyph.Width());
    FImageList->SetHeight(glyph.Height());
    glyph.ReplaceColor(clBlack, StyleServices().GetStyleFontColor(font));
    FImageList->AddMasked(glyph, kMagenta);
  }
  Invalidate();
}

void TbkMenuButton::ChangeScale(int M, int D) {
  TSpeedButton::ChangeScale(M, D);
  // M serves as the new pixels per inch; with M equal to D the glyphs stay.
  if (M != D) LoadGlyphs(M);
}

void TbkMenuButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SetImageIndex(1);
  TSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TbkMenuButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SetImageIndex(0);
  TSpeedButton::MouseUp(Button, Shift, X, Y);
}
