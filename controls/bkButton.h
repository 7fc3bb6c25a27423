#pragma once
// The push button of the dialogs: the DPI font rule.

#include "controls/bkDpiFont.h"
#include "platform/ui/StdCtrls.h"

class TbkButton : public TbkDpiFont<TButton> {
 public:
  explicit TbkButton(TComponent* AOwner) : TbkDpiFont<TButton>(AOwner) {}
};
