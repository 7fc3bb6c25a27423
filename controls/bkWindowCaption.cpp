/*
 * Presets a label as a bold strip, 28 high, along the top of its parent, and pads its text unless
 * the layout is centred.
 */
#include "controls/bkWindowCaption.h"

TbkWindowCaption::TbkWindowCaption(TComponent* AOwner) : TbkLabel(AOwner) {
  Font().SetSize(12);
  Font().SetName("Tahoma");
  Font().SetStyle(fsBold);
  SetAlign(alTop);
  SetAlignment(taCenter);
  SetAutoSize(false);
  SetColor(clBtnShadow);
  SetHeight(28);
  SetLayout(tlCenter);
  SetTransparent(false);
}

std::string TbkWindowCaption::GetLabelText() const {
  return Layout() == tlCenter ? Caption() : " " + Caption() + " ";
}
