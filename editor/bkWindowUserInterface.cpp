#include "editor/bkWindowUserInterface.h"

#include "editor/bkCommonForms.h"
#include "editor/bkMonitorPPI.h"
#include "editor/bkMsgBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Styles.h"
#include "platform/vst/VSTEditorForm.h"

int TWindowUserInterface::ShowMessage(TForm* Parent, const std::string& Caption, const std::string& Text, int Flags) {
  return ShowMsgBox(Parent, Text, Caption, Flags);
}

int TWindowUserInterface::ShowApplicationMessage(const std::string& Caption, const std::string& Text, int Flags) {
  return Application().MessageBox(Text, Caption, Flags);
}

TForm* TWindowUserInterface::ActiveForm() { return Screen().ActiveForm(); }

TForm* TWindowUserInterface::FormOf(TVSTEditorForm* Editor) { return dynamic_cast<TForm*>(Editor); }

int TWindowUserInterface::PrimaryMonitorPixelsPerInch() { return GetMonitorHandlePPI(FindPrimaryMonitor()->Handle()); }

std::string TWindowUserInterface::ActiveStyleName() { return StyleServices().Name(); }

void TWindowUserInterface::ApplyStyle(const std::string& StyleName) { TStyleManager::SetStyle(StyleName); }

namespace {
TWindowUserInterface gWindowUserInterface;
struct TInstaller {
  TInstaller() { SetUserInterface(&gWindowUserInterface); }
} gInstaller;
}  // namespace

// Referenced by the link (-u) so that every library with the editor framework installs it.
extern "C" const int bkWindowUserInterfaceInstalled = 1;
