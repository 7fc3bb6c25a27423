#pragma once
// The push button of the dialogs: the DPI font rule.

#include "controls/bkDpiFont.h"
#include "platform/ui/StdCtrls.h"

class TbkButton : public TButton {
 public:
  explicit TbkButton(TComponent* AOwner) : TButton(AOwner) {}
  int PixelsPerInch() const { return FDpi.FPixelsPerInch; }
  void ChangeScale(int M, int D) override {
    TButton::ChangeScale(M, D);
    FDpi.ChangeScale(M, D, Font());
  }

 protected:
  void Loaded() override {
    TButton::Loaded();
    FDpi.Loaded(Font());
  }

 private:
  TbkDpiFontRule FDpi;
};
