/*
 * Walks the Parent() links upward and returns the first control that passes a dynamic_cast, so a
 * form derived from the sought type matches too; the monitor search takes its first hit in index
 * order.
 */
#include "editor/bkCommonForms.h"

#include "editor/bkBaseForm.h"
#include "platform/ui/Screen.h"

TForm* FindParentForm(TControl* Control) {
  for (TControl* c = Control; c; c = c->Parent())
    if (auto* f = dynamic_cast<TForm*>(c)) return f;
  return nullptr;
}

TBaseForm* FindParentBaseForm(TControl* Control) {
  for (TControl* c = Control ? Control->Parent() : nullptr; c; c = c->Parent())
    if (auto* f = dynamic_cast<TBaseForm*>(c)) return f;
  return nullptr;
}

TMonitor* FindPrimaryMonitor() {
  TScreen& s = Screen();
  for (int i = 0; i < s.MonitorCount(); ++i)
    if (s.Monitors(i)->Primary()) return s.Monitors(i);
  return s.Monitors(0);
}
