#pragma once
// The caption strip at the top of the borderless dialogs.

#include "controls/bkLabel.h"

class TbkWindowCaption : public TbkLabel {
 public:
  explicit TbkWindowCaption(TComponent* AOwner);
  // The caption as it is with Layout centre; otherwise with one blank on each side.
  std::string GetLabelText() const override;
};
