#pragma once
// The colours each skin (core/bkSkins.h) gives the maker's controls, the editor's ground and the
// menus' item backing. A control takes them once, right after loading, from the row of the skin
// whose style is the active custom style; under any other style it keeps its own.

#include <cstdint>

#include "core/bkSkins.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UiTypes.h"

// A colour written #RRGGBB.
constexpr TColor HexColor(uint32_t RRGGBB) {
  return RGB(static_cast<int>(RRGGBB >> 16) & 0xFF, static_cast<int>(RRGGBB >> 8) & 0xFF,
             static_cast<int>(RRGGBB) & 0xFF);
}

// A colour of the active style, lightened by Percent per cent (darkened when Percent is negative).
struct TStyleShade {
  TStyleColor Role;
  int Percent = 0;
};

struct TSkinColors {
  // The face of the value controls (numeric input, slider, drop-down; a toggle's box when off) and
  // the frame of the numeric input, the toggle and the slider.
  TColor Face, Frame;
  // The numeric input's highlight and the slider's alternate colour.
  TColor Highlight;
  // The slider's value and a toggle's box when on.
  TColor Value;
  TColor DropdownFrame;
  TColor SliderText;
  // The slider framed in the style's scCategoryButtonsGradientBase rather than Frame.
  bool SliderFrameOfStyle = false;
  // The knob's text: clNone for the style's label text.
  TColor KnobText = clNone;
  // The ground of panels and knobs.
  TStyleShade PanelGround = {scPanel};
  // A panel's frame is its ground darkened by 40 per cent; the frame's dark edge is black on dark
  // panels (25 per cent darker than the frame on the others), its light edge 2 per cent lighter
  // (40 per cent).
  bool DarkPanels = false;
  // The ground of opaque labels.
  TStyleShade LabelGround;
  // What backs a menu item before it is drawn again.
  TStyleColor MenuItemBacking = scGrid;
  // The editor's ground around its controls.
  TStyleColor EditorGround = scBorder;
};

// The number of the skin whose style is the active custom style; -1 under the system look or a
// style of any other name.
int ActiveSkin();
// The colours of the active skin; null when ActiveSkin is -1.
const TSkinColors* ActiveSkinColors();

// The colour a shade gives under the active style.
TColor StyleShadeColor(const TStyleShade& Shade);
