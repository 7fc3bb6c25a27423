/*
 * Gives the speed button its starting size and bold Segoe UI font.
 */
#include "controls/bkSpeedButton.h"

TbkSpeedButton::TbkSpeedButton(TComponent* AOwner) : TbkDpiFont<TSpeedButton>(AOwner) {
  SetBounds(Left(), Top(), 120, 25);
  Font().SetSize(9);
  Font().SetStyle(fsBold);
  Font().SetName("Segoe UI");
}
