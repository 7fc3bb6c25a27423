#pragma once
// The up/down arrow pair beside a numeric edit.

#include "platform/ui/StdCtrls.h"

class TbkSpinButton : public TSpinButton {
 public:
  explicit TbkSpinButton(TComponent* AOwner) : TSpinButton(AOwner) {}
};
