#include "notepad/bkNotepadServices.h"

#include <mutex>

#include "editor/bkCommonForms.h"
#include "editor/bkEditorServices.h"
#include "editor/bkMonitorPPI.h"
#include "notepad/bkPrimaryMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace {

std::mutex MonitorLock;
TPrimaryMonitor LastSeen;

// The window layer is touched on the user-interface thread only. A host may make a module on
// another thread (creation comes from any thread): that one gets what was seen last. Before any
// thread is the user-interface thread no window exists and nothing pumps, so the module being
// made may look itself.
TPrimaryMonitor WindowPrimaryMonitor() {
  std::lock_guard<std::mutex> lock(MonitorLock);
  if (!Application().IsUserInterfaceThread() && Application().HasUserInterfaceThread()) return LastSeen;
  try {
    const TMonitor* m = FindPrimaryMonitor();
    TPrimaryMonitor seen;
    seen.PixelsPerInch = GetMonitorHandlePPI(m->Handle());
    seen.WorkAreaWidth = m->WorkareaRect().Width();
    seen.WorkAreaHeight = m->WorkareaRect().Height();
    LastSeen = seen;
  } catch (...) {
  }
  return LastSeen;
}

}  // namespace

void InstallNotepadServices() noexcept {
  InstallEditorServices();
  try {
    SetPrimaryMonitorSource(WindowPrimaryMonitor);
  } catch (...) {
    // The default stays: a 96 pixels-per-inch monitor of unknown work area.
  }
}
