#pragma once
// The DPI font rule of the maker's controls: a control keeps the font height it was loaded with
// (designed at 96 pixels per inch) and derives its font from it at every scale change, so the
// font never accumulates rounding. TbkDpiFont<Base> adds the rule to a control class of the layer.

#include "platform/ui/Font.h"
#include "platform/ui/UiTypes.h"

template <class Base>
class TbkDpiFont : public Base {
 public:
  using Base::Base;

  int PixelsPerInch() const { return FPixelsPerInch; }

  // After the inherited rescale by M / D (M the new pixels per inch).
  void ChangeScale(int M, int D) override {
    Base::ChangeScale(M, D);
    if (M == D) return;
    FPixelsPerInch = M;
    this->Font().SetHeight(MulDiv(FontHeight_DesignTime, M, 96));
    DpiChanged();
  }

 protected:
  void Loaded() override {
    Base::Loaded();
    FontHeight_DesignTime = this->Font().Height();
  }
  // Runs after the font followed a new density, for what a control sizes from its font.
  virtual void DpiChanged() {}

  int FontHeight_DesignTime = 0;

 private:
  int FPixelsPerInch = 96;
};
