/*
 * Raises readings from 0 to 95 to 96, so 72 becomes 96, and turns a null monitor, a negative
 * reading or an exception into -1, which the two wrappers replace with 96.
 */
#include "editor/bkMonitorPPI.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"

int GetMonitorPPI(uintptr_t Monitor) {
  try {
    const TMonitor* m = Screen().MonitorFromHandle(Monitor);
    if (!m || m->PixelsPerInch() < 0) return -1;
    return m->PixelsPerInch() < 96 ? 96 : m->PixelsPerInch();
  } catch (...) {
    return -1;
  }
}

int GetFormMonitorPPI(TForm* Form) {
  const TMonitor* m = Form ? Form->Monitor() : nullptr;
  const int ppi = m ? GetMonitorPPI(m->Handle()) : -1;
  return ppi == -1 ? 96 : ppi;
}

int GetMonitorHandlePPI(uintptr_t Monitor) {
  const int ppi = GetMonitorPPI(Monitor);
  return ppi == -1 ? 96 : ppi;
}
