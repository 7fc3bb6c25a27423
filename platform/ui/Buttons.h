#pragma once
// The speed button of the menu pack: a painted button without a window of its own, flat or raised,
// with a caption, an image from an image list, and a drop-down menu that opens under it when it is
// pressed (with a small arrow at its right unless DropDownArrow is off). OnDraw lets the owner paint
// before and after the standard picture, or instead of it. Also the image list its images come from.

#include <memory>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Controls.h"

class TPopupMenu;

// Pictures of one size; each added picture loses its mask colour to transparency.
class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}

  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }
  int Count() const { return static_cast<int>(FImages.size()); }
  void Clear() { FImages.clear(); }
  // Adds the picture; pixels exactly MaskColor become transparent. Answers the new index.
  int AddMasked(const TBitmap& Image, TColor MaskColor);
  // The stored picture (32 bits with alpha); raises std::out_of_range outside the list.
  const TBitmap& Images(int Index) const { return *FImages.at(static_cast<size_t>(Index)); }
  // Draws image Index with its top-left corner at X, Y (nothing for an index outside the list).
  void Draw(TCanvas& Canvas, int X, int Y, int Index) const;

 private:
  int FWidth = 16, FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};

enum TButtonPaintStage { bpsPrePaint, bpsPostPaint };
// Before the standard picture (PaintDefault False skips it) and after it.
using TSpeedButtonDrawEvent =
    std::function<void(TObject* Sender, TCanvas& Canvas, const TRect& ARect, TButtonPaintStage Stage, bool& PaintDefault)>;

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);

  bool Flat() const { return FFlat; }
  void SetFlat(bool Value) { FFlat = Value; Invalidate(); }
  // Opens under the button when it is pressed (not owned; null again once the menu is freed).
  TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* Value);
  bool DropDownArrow() const { return FDropDownArrow; }
  void SetDropDownArrow(bool Value) { FDropDownArrow = Value; Invalidate(); }
  // Not owned; null again once the list is freed.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Pressed: the left button went down on the button and is held, or its menu is open.
  bool Pressed() const { return FPressed; }
  bool MouseInControl() const { return FHot; }

  TSpeedButtonDrawEvent OnDraw;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Click() override;
  bool WantsDoubleClicks() const override { return false; }

  // Opens the drop-down menu under the button (nothing without one).
  virtual void DropDown();

 protected:
  void Paint() override;
  // The standard picture: face, frame, image, caption and arrow.
  virtual void PaintButton(TCanvas& Canvas, const TRect& R);
  // The menu or the image list went: the button repaints without it.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool FFlat = false;
  TComponentRef<TPopupMenu> FDropDownMenu;
  bool FDropDownArrow = true;
  TComponentRef<TImageList> FImages;
  int FImageIndex = -1;
  bool FPressed = false;
  bool FHot = false;
  bool FMenuDropped = false;  // the press opened the menu: it is no click
};
