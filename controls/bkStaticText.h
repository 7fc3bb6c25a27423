#pragma once
// The maker's static text: the DPI font rule.

#include "controls/bkDpiFont.h"
#include "platform/ui/StdCtrls.h"

class TbkStaticText : public TStaticText {
 public:
  explicit TbkStaticText(TComponent* AOwner) : TStaticText(AOwner) {}
  int PixelsPerInch() const { return FDpi.FPixelsPerInch; }
  void ChangeScale(int M, int D) override {
    TStaticText::ChangeScale(M, D);
    FDpi.ChangeScale(M, D, Font());
  }

 protected:
  void Loaded() override {
    TStaticText::Loaded();
    FDpi.Loaded(Font());
  }

 private:
  TbkDpiFontRule FDpi;
};
