#pragma once
// What the modal-idle benchmarks share: a product's effEditIdle while one of its dialogs or menus
// is open. The call handles what is pending, repaints the editor (invalidated before each call, as
// a running arpeggio or the host's notes keep it changing) and returns; the open window waits for
// the user across calls. On the X server named by DISPLAY inside a host's window (skipped without
// one), and headless. "max_ms" is the longest call. Each kind opens as the user opens it, and
// effEditClose closes it at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/BenchHome.h"
#include "editor/bkEditorServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/support/TestHost.h"

namespace modal_idle {

using TClock = std::chrono::steady_clock;

// The kinds of a product: a name and what opens it on the open editor.
template <class TEditor>
using TKinds = std::vector<std::pair<const char*, std::function<void(TEditor&)>>>;

template <class TPlugin, class TEditor>
void IdleWithKindOpen(benchmark::State& State, const TKinds<TEditor>& Kinds, void* Parent,
                      const std::function<void()>& Pump) {
  const auto& kind = Kinds[size_t(State.range(0))];
  State.SetLabel(kind.first);
  UseBenchHome("modal_idle_bench");
  InstallEditorServices();
  TTestHost host;
  host.Create<TPlugin>();
  host.EditOpen(Parent);
  auto* editor = dynamic_cast<TEditor*>(host.Module<TVSTModule>().EditorForm());
  for (int i = 0; i < 30; ++i) {  // shown, settled and active, as a host idles it every 10 ms
    host.EditIdle();
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kind.second(*editor);
  if (!TForm::ModalFormOpen()) State.SkipWithError("nothing opened");
  double maxMs = 0;
  for (auto _ : State) {
    editor->InvalidateForm();
    const auto start = TClock::now();
    host.EditIdle();
    Pump();
    maxMs = std::max(maxMs, std::chrono::duration<double, std::milli>(TClock::now() - start).count());
  }
  if (!TForm::ModalFormOpen()) State.SkipWithError("it closed while idling");
  State.counters["max_ms"] = maxMs;
  host.EditClose();
  if (TForm::ModalFormOpen()) State.SkipWithError("effEditClose left it open");
}

template <class TPlugin, class TEditor>
void Headless(benchmark::State& State, const TKinds<TEditor>& Kinds) {
  THeadlessBackend& h = InstallHeadlessBackend();
  h.HoldModalForms(true);
  IdleWithKindOpen<TPlugin>(State, Kinds, reinterpret_cast<void*>(uintptr_t(0x77)), [&h] { h.PaintDue(); });
}

// Register these cases last in a program: the X11 backend stays installed.
template <class TPlugin, class TEditor>
void X11(benchmark::State& State, const TKinds<TEditor>& Kinds) {
  if (!InstallX11Backend()) {
    State.SkipWithError("no X display");
    return;
  }
  Application().NoteUserInterfaceThread();
  TForm host(nullptr);
  host.SetBounds(0, 0, 1200, 700);
  host.Show();
  Application().ProcessMessages();
  IdleWithKindOpen<TPlugin>(State, Kinds, reinterpret_cast<void*>(host.Handle()), [] {});
}

}  // namespace modal_idle
