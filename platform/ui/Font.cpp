#include "platform/ui/Font.h"

#include <pango/pango.h>

void TFont::Assign(const TFont& Source) {
  const bool same = FName == Source.FName && FHeight == Source.FHeight && FStyle == Source.FStyle &&
                    FColor == Source.FColor && FPixelsPerInch == Source.FPixelsPerInch;
  FName = Source.FName;
  FHeight = Source.FHeight;
  FStyle = Source.FStyle;
  FColor = Source.FColor;
  FPixelsPerInch = Source.FPixelsPerInch;
  if (!same) Changed();
}

void TFont::SetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int Points) { SetHeight(-MulDiv(Points, FPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

PangoFontDescription* TFont::CreateDescription() const {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, FName.c_str());
  // A negative height is the em size in pixels; a positive one includes the internal leading,
  // which for the usual faces is about a fifth of it.
  // Height 0 asks for the default size, as the system's font mapper gives it.
  const int px = FHeight < 0 ? -FHeight : FHeight == 0 ? MulDiv(12, FPixelsPerInch, 96) : (FHeight * 4 + 2) / 5;
  pango_font_description_set_absolute_size(d, static_cast<double>(px > 0 ? px : 1) * PANGO_SCALE);
  pango_font_description_set_weight(d, (FStyle & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, (FStyle & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker: fontconfig, pango, glib and their kin keep process-wide caches for the
// life of the process; those are not ours to free.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:libcairo\n"
         "leak:libfreetype\n";
}
#endif
