#include "notepad/bkNotepadServices.h"

#include "editor/bkEditorServices.h"
#include "editor/bkPrimaryMonitorView.h"
#include "notepad/bkPrimaryMonitor.h"

namespace {
TPrimaryMonitor WindowPrimaryMonitor() {
  const TPrimaryMonitorView view = PrimaryMonitorView();
  return {view.PixelsPerInch, view.WorkAreaWidth, view.WorkAreaHeight};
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
