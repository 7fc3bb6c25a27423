#include "editor/bkEditorServices.h"

#include <mutex>

#include "editor/bkWindowClipboardService.h"
#include "editor/bkWindowUserInterface.h"
#include "platform/ui/Application.h"

void InstallEditorServices() noexcept {
  static std::once_flag installed;
  try {
    std::call_once(installed, [] {
      // The notices of the host's other threads wait for the user-interface thread's pump.
      Application().AddPumpHandler([] { WindowUserInterface().ShowQueuedMessages(); });
      SetUserInterface(&WindowUserInterface());
      SetClipboardService(&WindowClipboardService());
    });
  } catch (...) {
  }
}
