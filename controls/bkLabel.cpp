#include "controls/bkLabel.h"

#include "controls/bkSkinColors.h"
#include "platform/ui/Styles.h"

void TbkLabel::Loaded() {
  TbkDpiFont<TLabel>::Loaded();
  if (Transparent()) return;
  // An opaque label is always given a ground: its skin's, else the system's shadow.
  const TSkinColors* skin = ActiveSkinColors();
  SetColor(skin ? StyleShadeColor(skin->LabelGround) : clBtnShadow);
}
