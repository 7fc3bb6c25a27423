#pragma once
// Menu items under the skins: an item whose picture went stale (the highlight moved onto or off it)
// is first backed with the skin's colour (the panel colour under "Amakrits", the grid colour under
// the others) and drawn in place; under the system look it is drawn offscreen and copied.

#include "platform/ui/Menus.h"

// The step that runs before a stale item is repainted.
void DrawStaleMenuItem(TCanvas& Canvas, TMenuItemViewer& Viewer, bool& Offscreen);
// Makes every popup menu use it; the popup menu of the system installs it when created.
void InstallMenuItemDrawing();
