#pragma once
// The push button of the editor heading and the preset browser: a speed button with the DPI font rule.

#include "controls/bkDpiFont.h"
#include "platform/ui/Buttons.h"

class TbkSpeedButton : public TbkDpiFont<TSpeedButton> {
 public:
  explicit TbkSpeedButton(TComponent* AOwner);
};
