#include "controls/bkSpeedButton.h"

TbkSpeedButton::TbkSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  SetBounds(Left(), Top(), 120, 25);
  Font().SetSize(9);
  Font().SetStyle(fsBold);
  Font().SetName("Segoe UI");
}

void TbkSpeedButton::Loaded() {
  TSpeedButton::Loaded();
  FDpi.Loaded(Font());
}

void TbkSpeedButton::ChangeScale(int M, int D) {
  TSpeedButton::ChangeScale(M, D);
  FDpi.ChangeScale(M, D, Font());
}
