#pragma once
// What the editor-opening benchmarks share: a product's editor that tells when it was first
// painted, and the open that idles the editor until then.

#include <chrono>

#include "platform/ui/Canvas.h"
#include "tests/support/TestHost.h"

template <class TEditor>
class TTimedEditor : public TEditor {
 public:
  using TEditor::TEditor;
  static inline bool Painted = false;

 protected:
  void PaintWindow(TCanvas& Canvas) override {
    TEditor::PaintWindow(Canvas);
    Painted = true;
  }
};

// Opens Host's editor in Parent and idles it (Pump after each idle) until TTimedEditor<TEditor>
// painted its first frame: the milliseconds that took, or a negative number when it never did.
template <class TEditor, class TPump>
double OpenToFirstPaintMs(TTestHost& Host, void* Parent, TPump Pump) {
  TTimedEditor<TEditor>::Painted = false;
  const auto start = std::chrono::steady_clock::now();
  Host.EditOpen(Parent);
  for (int i = 0; i < 2000 && !TTimedEditor<TEditor>::Painted; ++i) {
    Host.EditIdle();
    Pump();
  }
  if (!TTimedEditor<TEditor>::Painted) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
