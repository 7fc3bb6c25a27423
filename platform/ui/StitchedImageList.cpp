/*
 * Paints one frame of a strip by clipping to a frame-sized rectangle and shifting the whole
 * picture beneath it, and reports list changes to a single listener. An item draws either its own
 * bitmap or a shared picture, and each Assign drops the other source.
 */
#include "platform/ui/StitchedImageList.h"

#include <algorithm>
#include <stdexcept>

void TStitchedImageItem::Assign(const TGraphic& Picture) {
  FShared.reset();
  FPicture.SetPixelFormat(pf32bit);
  FPicture.Assign(Picture);
}

void TStitchedImageItem::Assign(std::shared_ptr<TDeferredPngImage> Picture) {
  FPicture.SetSize(0, 0);
  FShared = std::move(Picture);
}

void TStitchedImageItem::DrawGlyph(TCanvas& Canvas, int X, int Y, int Index) const {
  cairo_t* cr = Canvas.Context();
  if (!cr || Width() == 0 || Height() == 0) return;
  const int i = std::clamp(Index, 0, FGlyphCount - 1);
  const int gw = GlyphWidth(), gh = GlyphHeight();
  const int sx = FStitchKind == skHorizontal ? i * gw : 0, sy = FStitchKind == skVertical ? i * gh : 0;
  // A shared picture is asked for rows only down to this frame's bottom edge: with 100-pixel
  // frames, frame 3 of a vertical strip has sy 300 and asks for 400 rows.
  cairo_surface_t* picture = FShared ? FShared->Surface(sy + gh) : FPicture.Surface();
  if (!picture) return;
  cairo_save(cr);
  cairo_rectangle(cr, X, Y, gw, gh);
  cairo_clip(cr);
  cairo_set_source_surface(cr, picture, X - sx, Y - sy);
  cairo_paint(cr);
  cairo_restore(cr);
}

TStitchedImageItem& TStitchedImageList::Add() {
  FItems.push_back(std::make_unique<TStitchedImageItem>());
  Changed();
  return *FItems.back();
}

TStitchedImageItem& TStitchedImageList::Items(int Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return *FItems[static_cast<size_t>(Index)];
}

void TStitchedImageList::EndUpdate() {
  if (FUpdating > 0 && --FUpdating == 0 && FPending) {
    FPending = false;
    if (OnChange) OnChange();
  }
}

void TStitchedImageList::Changed() {
  if (FUpdating > 0) {
    FPending = true;
    return;
  }
  if (OnChange) OnChange();
}
