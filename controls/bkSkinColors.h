#pragma once
// The per-skin colours of the bound controls: a control compares the active custom style's name
// with the five skins once, right after loading, and takes its row of its own colour table.

#include <cstdint>

#include "platform/ui/UiTypes.h"

// In the order the names are compared.
enum TbkSkin { skinVudaro, skinAmakrits, skinLight, skinLuna, skinSilver, skinOther };
inline constexpr int SkinCount = 5;

// The skin of the active custom style; skinOther without a custom style or under another name.
TbkSkin ActiveSkin();

// A colour written #RRGGBB.
constexpr TColor HexColor(uint32_t RRGGBB) {
  return RGB(static_cast<int>(RRGGBB >> 16) & 0xFF, static_cast<int>(RRGGBB >> 8) & 0xFF,
             static_cast<int>(RRGGBB) & 0xFF);
}

// The active skin's row of a control's table; null when no skin applies.
template <class TRow>
const TRow* ActiveSkinRow(const TRow (&Table)[SkinCount]) {
  const TbkSkin skin = ActiveSkin();
  return skin == skinOther ? nullptr : &Table[skin];
}
