/*
 * Holds the palette in force for the whole library and turns system colours into RGB through it.
 * SetStyle finds a text resource, Parse lays its lines over a fresh system look, and the result
 * replaces the single active style. ColorToRGB and the popup edge colour read that style at each
 * call, so a switch takes effect at the next lookup. The name tables double as index maps: a key's
 * position in its table is its slot in the matching palette array.
 */
#include "platform/ui/Styles.h"

#include <cstdlib>
#include <sstream>
#include <strings.h>

#include "platform/ui/Resources.h"

namespace {

// The order must match TStyleColor, because Parse stores a colour at the position where it finds
// the name.
const char* const kStyleColorNames[StyleColorCount] = {
    "scBorder", "scButtonDisabled", "scButtonFocused", "scButtonHot", "scButtonNormal", "scButtonPressed",
    "scCategoryButtons", "scCategoryButtonsGradientBase", "scCategoryButtonsGradientEnd", "scCategoryPanelGroup",
    "scComboBox", "scComboBoxDisabled", "scEdit", "scEditDisabled", "scGrid", "scGenericBackground",
    "scGenericGradientBase", "scGenericGradientEnd", "scHintGradientBase", "scHintGradientEnd", "scListBox",
    "scListBoxDisabled", "scListView", "scPanel", "scPanelDisabled", "scSplitter", "scToolBarGradientBase",
    "scToolBarGradientEnd", "scTreeView", "scWindow"};

// Kept in the order of TStyleFont, for the same reason.
const char* const kStyleFontNames[StyleFontCount] = {
    "sfButtonTextDisabled", "sfButtonTextFocused", "sfButtonTextHot", "sfButtonTextNormal", "sfButtonTextPressed",
    "sfComboBoxItemDisabled", "sfComboBoxItemFocused", "sfComboBoxItemHot", "sfComboBoxItemNormal",
    "sfComboBoxItemSelected", "sfEditBoxTextDisabled", "sfEditBoxTextFocused", "sfEditBoxTextHot",
    "sfEditBoxTextNormal", "sfEditBoxTextSelected", "sfListItemTextDisabled", "sfListItemTextFocused",
    "sfListItemTextHot", "sfListItemTextNormal", "sfListItemTextSelected", "sfMenuItemTextDisabled",
    "sfMenuItemTextHot", "sfMenuItemTextNormal", "sfMenuItemTextSelected", "sfPanelTextDisabled",
    "sfPanelTextNormal", "sfTextLabelDisabled", "sfTextLabelFocused", "sfTextLabelHot", "sfTextLabelNormal",
    "sfWindowTextDisabled", "sfWindowTextNormal"};

// A name's position here must equal the low byte of its colour constant, which GetSystemColor uses
// as the index.
const char* const kSystemColorNames[SystemColorCount] = {
    "clScrollBar", "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu", "clWindow",
    "clWindowFrame", "clMenuText", "clWindowText", "clCaptionText", "clActiveBorder", "clInactiveBorder",
    "clAppWorkSpace", "clHighlight", "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText",
    "clBtnText", "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight", "clInfoText",
    "clInfoBk"};

// The system look, written #RRGGBB.
const uint32_t kSystemLook[SystemColorCount] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1};

TColor FromHex(uint32_t RRGGBB) { return RGB((RRGGBB >> 16) & 0xFF, (RRGGBB >> 8) & 0xFF, RRGGBB & 0xFF); }

// Returns the position of Key, compared with case, or -1 when the table does not hold it.
template <size_t N>
int IndexOf(const char* const (&Names)[N], const std::string& Key) {
  for (size_t i = 0; i < N; ++i)
    if (Key == Names[i]) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TCustomStyleServices>& Active() {
  // Built on first use, so a colour can be looked up before a style has been set, and the pointer
  // starts out non-null.
  static std::unique_ptr<TCustomStyleServices> style = TCustomStyleServices::SystemStyle();
  return style;
}

}  // namespace

const char* StyleColorName(TStyleColor C) { return kStyleColorNames[C]; }
const char* StyleFontName(TStyleFont F) { return kStyleFontNames[F]; }

TColor TCustomStyleServices::GetSystemColor(TColor C) const {
  // System colours are the negative values; plain RGB passes through unchanged.
  if (C >= 0) return C;
  // The low byte picks the entry: 0x8000000F gives 15, the clBtnFace slot. An index past the table
  // hands the colour back as it came.
  const int index = static_cast<int>(static_cast<uint32_t>(C) & 0xFF);
  return index < SystemColorCount ? FSystemColors[index] : C;
}

std::unique_ptr<TCustomStyleServices> TCustomStyleServices::SystemStyle() {
  auto s = std::make_unique<TCustomStyleServices>();
  s->FName = "Windows";
  s->FSystem = true;
  for (int i = 0; i < SystemColorCount; ++i) s->FSystemColors[i] = FromHex(kSystemLook[i]);
  // Slots of kSystemColorNames: 15 is clBtnFace, 5 clWindow and 8 clWindowText; further down 6 is
  // clWindowFrame, 17 clGrayText and 14 clHighlightText.
  const TColor face = s->FSystemColors[15], window = s->FSystemColors[5], text = s->FSystemColors[8];
  s->FColors.fill(face);
  for (TStyleColor c : {scEdit, scGrid, scListBox, scListView, scTreeView, scWindow, scComboBox}) s->FColors[c] = window;
  s->FColors[scBorder] = s->FSystemColors[6];
  s->FFontColors.fill(text);
  for (TStyleFont f : {sfButtonTextDisabled, sfComboBoxItemDisabled, sfEditBoxTextDisabled, sfListItemTextDisabled,
                       sfMenuItemTextDisabled, sfPanelTextDisabled, sfTextLabelDisabled, sfWindowTextDisabled})
    s->FFontColors[f] = s->FSystemColors[17];
  s->FFontColors[sfListItemTextSelected] = s->FSystemColors[14];
  return s;
}

std::unique_ptr<TCustomStyleServices> TCustomStyleServices::Parse(const std::string& Text) {
  // Values the text leaves out keep the system look. They were copied from it beforehand, so a
  // style that sets only clBtnFace does not change scPanel. The name is cleared so that a text
  // without one is noticed at the end.
  auto s = SystemStyle();
  s->FSystem = false;
  s->FName.clear();
  std::istringstream in(Text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) throw std::runtime_error("Style line " + std::to_string(number) + ": no '='");
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "Name") {
      s->FName = value;
      continue;
    }
    // The length check comes first, so value[0] is read only from a seven-character string.
    if (value.size() != 7 || value[0] != '#')
      throw std::runtime_error("Style line " + std::to_string(number) + ": colour is not #RRGGBB");
    const TColor color = FromHex(static_cast<uint32_t>(std::stoul(value.substr(1), nullptr, 16)));
    if (int i = IndexOf(kStyleColorNames, key); i >= 0)
      s->FColors[i] = color;
    else if (int j = IndexOf(kStyleFontNames, key); j >= 0)
      s->FFontColors[j] = color;
    else if (int k = IndexOf(kSystemColorNames, key); k >= 0)
      s->FSystemColors[k] = color;
    else
      throw std::runtime_error("Style line " + std::to_string(number) + ": unknown element " + key);
  }
  if (s->FName.empty()) throw std::runtime_error("Style without a name");
  return s;
}

void TStyleManager::SetStyle(const std::string& Name) {
  if (strcasecmp(Name.c_str(), "Windows") == 0) {
    Active() = TCustomStyleServices::SystemStyle();
    return;
  }
  std::string resource = Name;
  for (char& c : resource) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const TResourceEntry* e = HInstance()->Find(resource);
  if (!e) throw EStyleNotFound(Name);
  // Parsed completely before the active style is replaced: a malformed text throws here and leaves
  // the current style in force.
  auto style = TCustomStyleServices::Parse(std::string(reinterpret_cast<const char*>(e->Data), e->Size));
  Active() = std::move(style);
}

bool TStyleManager::TrySetStyle(const std::string& Name) {
  try {
    SetStyle(Name);
    return true;
  } catch (const std::exception&) {
    // An unknown name and a malformed style both end here, with the earlier style still active.
    return false;
  }
}

bool TStyleManager::IsCustomStyleActive() { return !Active()->IsSystemStyle(); }
// The reference lasts until the next SetStyle, which destroys the style it points to.
const TCustomStyleServices& TStyleManager::ActiveStyle() { return *Active(); }

int GreyLevel(TColor C) {
  const TColor rgb = ColorToRGB(C);
  // The weights add up to 1000, so white gives 255. For red 153, green 180, blue 209 the sum is
  // 175233, which gives 175.
  return (299 * GetRValue(rgb) + 587 * GetGValue(rgb) + 114 * GetBValue(rgb)) / 1000;
}

TColor PopupMenuEdgeColor() {
  if (!TStyleManager::IsCustomStyleActive()) return clBtnShadow;
  // Apart by a fifth of the grey scale: the light skins' borders are, the dark skins' are not.
  constexpr int standOut = 48;
  const TCustomStyleServices& style = StyleServices();
  const TColor border = style.GetStyleColor(scBorder);
  // A border of grey 60 on a menu of grey 43 differs by 17 and is passed over; one of grey 180 on
  // 240 differs by 60 and is used.
  if (std::abs(GreyLevel(border) - GreyLevel(clMenu)) >= standOut) return border;
  return style.GetStyleFontColor(sfMenuItemTextDisabled);
}

TColor ColorToRGB(TColor C) {
  // Tested first, so that neither the palette lookup nor the mask below can alter these two
  // markers.
  if (C == clNone || C == clDefault) return C;
  return C < 0 ? StyleServices().GetSystemColor(C) : (C & 0xFFFFFF);
}
