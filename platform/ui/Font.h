#pragma once
// A font as the form library describes it: a face name, a height in pixels (negative: the character
// height without internal leading, the form descriptions' form) or a size in points at the font's
// pixels per inch, a style and a colour. Drawing and measuring go through pango; face names that
// Linux lacks ("Segoe UI", "Tahoma", "Arial", "Consolas") resolve through the plug-in's own font
// configuration (FontMap.h).

#include <functional>
#include <string>

#include "platform/ui/UiTypes.h"

typedef struct _PangoFontDescription PangoFontDescription;

enum TFontStyleItem : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont {
 public:
  TFont() = default;
  TFont(const TFont& Other) { Assign(Other); }
  TFont& operator=(const TFont& Other) {
    Assign(Other);
    return *this;
  }

  // Copies name, height, style, colour and pixels per inch (not the change handler).
  void Assign(const TFont& Source);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Points at the font's pixels per inch: -Height * 72 / PixelsPerInch, rounded.
  int Size() const;
  void SetSize(int Points);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

  std::function<void()> OnChange;

  // A new pango description (the caller frees it with pango_font_description_free).
  PangoFontDescription* CreateDescription() const;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string FName = "Segoe UI";
  int FHeight = -12;
  TFontStyles FStyle = 0;
  TColor FColor = clWindowText;
  int FPixelsPerInch = 96;
};
