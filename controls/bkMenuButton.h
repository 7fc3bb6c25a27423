#pragma once
// The square button at the left of the editor heading that drops the main menu. Its three-bar
// glyph comes from the bitmap "MENU_" + pixels per inch, recoloured to the skin's button text
// colours: glyph 0 while released, glyph 1 while pressed.

#include "platform/ui/Buttons.h"

class TbkMenuButton : public TSpeedButton {
 public:
  explicit TbkMenuButton(TComponent* AOwner);
  ~TbkMenuButton() override;

  // Loads both glyphs for PPI (96, 120, 144, 168 or 192; any other takes 96).
  void LoadGlyphs(int PPI);
  TImageList* ImageList() const { return FImageList; }

  void ChangeScale(int M, int D) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  // The button manages its images itself.
  using TSpeedButton::SetImageIndex;
  using TSpeedButton::SetImages;
  TImageList* FImageList = nullptr;  // owned
};
