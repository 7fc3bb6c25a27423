#include "editor/bkPrimaryMonitorView.h"

#include <mutex>

#include "editor/bkCommonForms.h"
#include "editor/bkMonitorPPI.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace {
std::mutex ViewLock;
TPrimaryMonitorView LastRead;
}  // namespace

TPrimaryMonitorView PrimaryMonitorView() {
  // Also keeps two modules made at once on two threads, before there is a user-interface thread,
  // from reading the layer together.
  std::lock_guard<std::mutex> lock(ViewLock);
  if (!Application().IsUserInterfaceThread() && Application().HasUserInterfaceThread()) return LastRead;
  try {
    const TMonitor* m = FindPrimaryMonitor();
    TPrimaryMonitorView view;
    view.PixelsPerInch = GetMonitorHandlePPI(m->Handle());
    view.WorkAreaWidth = m->WorkareaRect().Width();
    view.WorkAreaHeight = m->WorkareaRect().Height();
    LastRead = view;
  } catch (...) {
  }
  return LastRead;
}
