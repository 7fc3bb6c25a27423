#pragma once
// A bitmap that can swap one colour for another (the menu button recolours its glyph with it).

#include "platform/ui/Bitmap.h"

class TbkBitmap : public TBitmap {
 public:
  // Every pixel exactly ColorFrom becomes ColorTo, column by column; other pixels stay.
  void ReplaceColor(TColor ColorFrom, TColor ColorTo);
};
