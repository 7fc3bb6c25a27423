#pragma once
// Visual styles: a named palette of element colours (scPanel, scGrid, ...), element font colours
// (sfTextLabelNormal, ...) and the system colours it gives clBtnFace and its kin. Styles are
// resources of the library (a text file per style, see resources/skins); the style manager applies
// one by name, and one style is active for the whole library. The system look is the style
// "Windows", which is not a custom style.

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ui/UiTypes.h"

enum TStyleColor {
  scBorder, scButtonDisabled, scButtonFocused, scButtonHot, scButtonNormal, scButtonPressed,
  scCategoryButtons, scCategoryButtonsGradientBase, scCategoryButtonsGradientEnd, scCategoryPanelGroup,
  scComboBox, scComboBoxDisabled, scEdit, scEditDisabled, scGrid, scGenericBackground,
  scGenericGradientBase, scGenericGradientEnd, scHintGradientBase, scHintGradientEnd, scListBox,
  scListBoxDisabled, scListView, scPanel, scPanelDisabled, scSplitter, scToolBarGradientBase,
  scToolBarGradientEnd, scTreeView, scWindow,
  StyleColorCount
};

enum TStyleFont {
  sfButtonTextDisabled, sfButtonTextFocused, sfButtonTextHot, sfButtonTextNormal, sfButtonTextPressed,
  sfComboBoxItemDisabled, sfComboBoxItemFocused, sfComboBoxItemHot, sfComboBoxItemNormal,
  sfComboBoxItemSelected, sfEditBoxTextDisabled, sfEditBoxTextFocused, sfEditBoxTextHot,
  sfEditBoxTextNormal, sfEditBoxTextSelected, sfListItemTextDisabled, sfListItemTextFocused,
  sfListItemTextHot, sfListItemTextNormal, sfListItemTextSelected, sfMenuItemTextDisabled,
  sfMenuItemTextHot, sfMenuItemTextNormal, sfMenuItemTextSelected, sfPanelTextDisabled,
  sfPanelTextNormal, sfTextLabelDisabled, sfTextLabelFocused, sfTextLabelHot, sfTextLabelNormal,
  sfWindowTextDisabled, sfWindowTextNormal,
  StyleFontCount
};

const char* StyleColorName(TStyleColor C);
const char* StyleFontName(TStyleFont F);

class EStyleNotFound : public std::runtime_error {
 public:
  explicit EStyleNotFound(const std::string& Name) : std::runtime_error("Style '" + Name + "' not found") {}
};

// One style's palette.
class TCustomStyleServices {
 public:
  const std::string& Name() const { return FName; }
  bool IsSystemStyle() const { return FSystem; }
  TColor GetStyleColor(TStyleColor C) const { return FColors[C]; }
  TColor GetStyleFontColor(TStyleFont F) const { return FFontColors[F]; }
  // The RGB value of a system colour (clBtnFace, clWindowText, ...) under this style.
  TColor GetSystemColor(TColor C) const;

  // The system look: Windows-like greys, the fallback for every value a style file leaves out.
  static std::unique_ptr<TCustomStyleServices> SystemStyle();
  // Parses a style file: "Name=...", then "scX=#RRGGBB", "sfX=#RRGGBB" and "clX=#RRGGBB" lines;
  // '#' at the start of a line begins a comment. Raises std::runtime_error on a malformed line.
  static std::unique_ptr<TCustomStyleServices> Parse(const std::string& Text);

 private:
  std::string FName;
  bool FSystem = false;
  std::array<TColor, StyleColorCount> FColors{};
  std::array<TColor, StyleFontCount> FFontColors{};
  std::array<TColor, SystemColorCount> FSystemColors{};
};

class TStyleManager {
 public:
  // Applies the style of that name (the system look for "Windows"); the style is read from the
  // library's resource named after it in capitals. Raises EStyleNotFound when there is none.
  static void SetStyle(const std::string& Name);
  static bool TrySetStyle(const std::string& Name);
  static bool IsCustomStyleActive();
  static const TCustomStyleServices& ActiveStyle();
};

inline const TCustomStyleServices& StyleServices() { return TStyleManager::ActiveStyle(); }

// The grey level of a colour (0 to 255), as the eye weighs red, green and blue.
int GreyLevel(TColor C);
// The one-pixel edge of a popup menu: under a custom style its border colour where that stands out
// from the menu's ground, else (the dark skins, whose border is barely darker than the menu and
// vanishes on a dark editor) the menu's disabled-text colour, a mid tone that shows on both.
TColor PopupMenuEdgeColor();

// A colour's RGB value: system colours through the active style, clNone and clDefault unchanged.
TColor ColorToRGB(TColor C);
