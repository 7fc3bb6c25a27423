#pragma once
// The maker's label: the DPI font rule, and for an opaque label the skin's colour at load.

#include "controls/bkDpiFont.h"
#include "platform/ui/StdCtrls.h"

class TbkLabel : public TLabel {
 public:
  explicit TbkLabel(TComponent* AOwner) : TLabel(AOwner) {}
  int PixelsPerInch() const { return FDpi.FPixelsPerInch; }
  void ChangeScale(int M, int D) override;

 protected:
  void Loaded() override;

 private:
  TbkDpiFontRule FDpi;
};
