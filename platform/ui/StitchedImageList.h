#pragma once
// A list of film strips: each item holds one picture whose frames (glyphs) lie one below the other
// (or side by side), and draws the frame a dial shows for its value.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Component.h"
#include "platform/ui/DeferredPngImage.h"

enum TStitchKind { skVertical, skHorizontal };

class TStitchedImageItem {
 public:
  int Width() const { return FShared ? FShared->Width() : FPicture.Width(); }
  int Height() const { return FShared ? FShared->Height() : FPicture.Height(); }
  int GlyphCount() const { return FGlyphCount; }
  void SetGlyphCount(int Value) { FGlyphCount = Value < 1 ? 1 : Value; }
  TStitchKind StitchKind() const { return FStitchKind; }
  void SetStitchKind(TStitchKind Value) { FStitchKind = Value; }
  // Size of one frame.
  int GlyphWidth() const { return FStitchKind == skHorizontal ? Width() / FGlyphCount : Width(); }
  int GlyphHeight() const { return FStitchKind == skVertical ? Height() / FGlyphCount : Height(); }

  // Takes size and pixels (with alpha) of a picture.
  void Assign(const TGraphic& Picture);
  // Shows a picture shared with other items, decoded when a frame of it is first drawn.
  void Assign(std::shared_ptr<TDeferredPngImage> Picture);
  // Draws frame Index (clamped to the frames there are) with its top-left corner at X, Y.
  void DrawGlyph(TCanvas& Canvas, int X, int Y, int Index) const;

 private:
  TBitmap FPicture;
  std::shared_ptr<TDeferredPngImage> FShared;
  int FGlyphCount = 1;
  TStitchKind FStitchKind = skVertical;
};

class TStitchedImageList : public TComponent {
 public:
  explicit TStitchedImageList(TComponent* AOwner) : TComponent(AOwner) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  TStitchedImageItem& Add();
  // Raises std::out_of_range for an index outside the list.
  TStitchedImageItem& Items(int Index);
  void Clear() { FItems.clear(); Changed(); }

  // Changes between BeginUpdate and EndUpdate notify once, at the end.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();
  void Changed();
  std::function<void()> OnChange;

 private:
  std::vector<std::unique_ptr<TStitchedImageItem>> FItems;
  int FUpdating = 0;
  bool FPending = false;
};
