/*
 * Finds which skin is active and supplies its colours. ActiveSkin compares the style's name with
 * the Skins table, and the index it finds also picks the row in kSkinColors, so both tables must
 * keep the same order. ActiveSkinColors turns "no skin" into null, which callers have to test for.
 */
#include "controls/bkSkinColors.h"

#include <iterator>

#include "controls/bkCommonDraw.h"

namespace {

// One row per skin, by its number.
constexpr TSkinColors kSkinColors[] = {
    {.Face = HexColor(0x353535), .Frame = HexColor(0x616161), .Highlight = HexColor(0x618D23),
     .Value = HexColor(0x2C708E), .DropdownFrame = HexColor(0x616161), .SliderText = HexColor(0xECECEC),
     .SliderFrameOfStyle = true, .PanelGround = {scPanel, -15}, .DarkPanels = true, .LabelGround = {scListBox, 3}},
    {.Face = HexColor(0x272727), .Frame = HexColor(0x454545), .Highlight = HexColor(0x58CABA),
     .Value = HexColor(0x369E8E), .DropdownFrame = HexColor(0x575757), .SliderText = HexColor(0xECECEC),
     .DarkPanels = true, .LabelGround = {scListBox}, .MenuItemBacking = scPanel},
    {.Face = HexColor(0xFDFDFD), .Frame = HexColor(0x939393), .Highlight = HexColor(0xC9DFEF),
     .Value = HexColor(0xA2C7E4), .DropdownFrame = HexColor(0x000000), .SliderText = HexColor(0x333333),
     .LabelGround = {scGenericBackground}, .EditorGround = scSplitter},
    {.Face = HexColor(0xD2E0FF), .Frame = HexColor(0x939393), .Highlight = HexColor(0xFAD56E),
     .Value = HexColor(0xF8C12A), .DropdownFrame = HexColor(0x000000), .SliderText = HexColor(0x333333),
     .LabelGround = {scToolBarGradientEnd}},
    {.Face = HexColor(0xEDEDED), .Frame = HexColor(0x939393), .Highlight = HexColor(0xCFD4DC),
     .Value = HexColor(0xBCC3D0), .DropdownFrame = HexColor(0x545454), .SliderText = HexColor(0x333333),
     .KnobText = HexColor(0x333333), .LabelGround = {scToolBarGradientEnd, -5}},
};
// Compares the number of rows only; a row in the wrong place still compiles and gives a skin
// another one's colours.
static_assert(std::size(kSkinColors) == SkinCount, "every skin of core/bkSkins.h has its row of colours");

}  // namespace

int ActiveSkin() {
  if (!TStyleManager::IsCustomStyleActive()) return -1;
  const std::string& name = StyleServices().Name();
  // The name has to match exactly; a custom style outside the table falls through to -1.
  for (int i = 0; i < SkinCount; ++i)
    if (name == Skins[i].StyleName) return i;
  return -1;
}

const TSkinColors* ActiveSkinColors() {
  const int skin = ActiveSkin();
  // Points into the constant table, so the caller does not own the row.
  return skin < 0 ? nullptr : &kSkinColors[skin];
}

TColor StyleShadeColor(const TStyleShade& Shade) {
  const TColor color = StyleServices().GetStyleColor(Shade.Role);
  // The sign picks the direction and is removed before the narrowing cast: -15 darkens by 15,
  // whereas casting -15 directly would give 241. A percentage of 3 lightens by 3.
  return Shade.Percent < 0 ? DarkenColor(color, static_cast<uint8_t>(-Shade.Percent))
                           : LightenColor(color, static_cast<uint8_t>(Shade.Percent));
}
