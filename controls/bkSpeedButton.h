#pragma once
// The push button of the editor heading and the preset browser: a speed button with the DPI font rule.

#include "controls/bkDpiFont.h"
#include "platform/ui/Buttons.h"

class TbkSpeedButton : public TSpeedButton {
 public:
  explicit TbkSpeedButton(TComponent* AOwner);
  int PixelsPerInch() const { return FDpi.FPixelsPerInch; }
  void ChangeScale(int M, int D) override;

 protected:
  void Loaded() override;

 private:
  TbkDpiFontRule FDpi;
};
