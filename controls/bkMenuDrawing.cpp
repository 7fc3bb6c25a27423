#include "controls/bkMenuDrawing.h"

#include "platform/ui/Styles.h"

void DrawStaleMenuItem(TCanvas& Canvas, TMenuItemViewer& Viewer, bool& Offscreen) {
  if (!Viewer.Invalidated) return;
  Viewer.Invalidated = false;
  if (!TStyleManager::IsCustomStyleActive()) {
    Offscreen = true;
    return;
  }
  const TCustomStyleServices& style = StyleServices();
  Canvas.Brush() = TBrush{style.GetStyleColor(style.Name() == "Amakrits" ? scPanel : scGrid), bsSolid};
  Canvas.FillRect(Viewer.BoundsRect);
}

void InstallMenuItemDrawing() {
  static const bool installed = [] {
    SetMenuDrawItemHook(&DrawStaleMenuItem);
    return true;
  }();
  (void)installed;
}
