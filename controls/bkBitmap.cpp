/*
 * Swaps one colour for another in place, resolving both to RGB before pixels are compared.
 */
#include "controls/bkBitmap.h"

#include "platform/ui/Styles.h"

void TbkBitmap::ReplaceColor(TColor ColorFrom, TColor ColorTo) {
  const TColor from = ColorToRGB(ColorFrom), to = ColorToRGB(ColorTo);
  for (int x = 0; x < Width(); ++x)
    for (int y = 0; y < Height(); ++y)
      if (Pixel(x, y) == from) SetPixel(x, y, to);
}
