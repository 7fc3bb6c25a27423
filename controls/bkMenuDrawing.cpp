/*
 * Readies a stale menu item for repainting, by a direct fill or a request for offscreen drawing,
 * and registers that step as the menu hook.
 */
#include "controls/bkMenuDrawing.h"

#include "controls/bkSkinColors.h"
#include "platform/ui/Styles.h"

void DrawStaleMenuItem(TCanvas& Canvas, TMenuItemViewer& Viewer, bool& Offscreen) {
  if (!Viewer.Invalidated) return;
  // Cleared before either path, so the item is prepared once per invalidation.
  Viewer.Invalidated = false;
  if (!TStyleManager::IsCustomStyleActive()) {
    Offscreen = true;
    return;
  }
  const TSkinColors* skin = ActiveSkinColors();
  Canvas.Brush() = TBrush{StyleServices().GetStyleColor(skin ? skin->MenuItemBacking : scGrid), bsSolid};
  Canvas.FillRect(Viewer.BoundsRect);
}

void InstallMenuItemDrawing() {
  // The static's initializer runs once, however often this is called.
  static const bool installed = [] {
    SetMenuDrawItemHook(&DrawStaleMenuItem);
    return true;
  }();
  (void)installed;
}
