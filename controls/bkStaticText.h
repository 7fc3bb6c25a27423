#pragma once
// The maker's static text: the DPI font rule.

#include "controls/bkDpiFont.h"
#include "platform/ui/StdCtrls.h"

class TbkStaticText : public TbkDpiFont<TStaticText> {
 public:
  explicit TbkStaticText(TComponent* AOwner) : TbkDpiFont<TStaticText>(AOwner) {}
};
