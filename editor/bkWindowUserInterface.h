#pragma once
// The window side of the core's message and skin interface: the maker's message box, the
// application's message box, the active form, the primary monitor and the style manager.
// Installed when the library loads.

#include "core/bkUserInterface.h"

class TWindowUserInterface : public IUserInterface {
 public:
  int ShowMessage(TForm* Parent, const std::string& Caption, const std::string& Text, int Flags) override;
  int ShowApplicationMessage(const std::string& Caption, const std::string& Text, int Flags) override;
  TForm* ActiveForm() override;
  TForm* FormOf(TVSTEditorForm* Editor) override;
  int PrimaryMonitorPixelsPerInch() override;
  std::string ActiveStyleName() override;
  void ApplyStyle(const std::string& StyleName) override;
};
