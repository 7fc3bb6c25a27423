#pragma once
// The maker's label: the DPI font rule, and for an opaque label the skin's colour at load.

#include "controls/bkDpiFont.h"
#include "platform/ui/StdCtrls.h"

class TbkLabel : public TbkDpiFont<TLabel> {
 public:
  explicit TbkLabel(TComponent* AOwner) : TbkDpiFont<TLabel>(AOwner) {}

 protected:
  void Loaded() override;
};
