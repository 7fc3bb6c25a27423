// Dicewalk's editor from the host's effEditOpen to its first painted frame, then effEditClose, at
// 96 and 144 pixels per inch: headless (the drawing alone), and on the X server named by DISPLAY
// inside a host's window (mapping, the server's expose and the drawing; skipped without one).
// Each iteration is one open and close; the "open_to_paint_ms" counter is the open's share. The
// first open of the process also decodes the dial strips (of 96 and of the density), which later
// windows take decoded: BM_EditorFirstOpen runs first and measures that one open alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "arpeggiator/bkEditor.h"
#include "arpeggiator/bkPlugin.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/vst/VSTModuleMain.h"

namespace {

using TClock = std::chrono::steady_clock;

intptr_t HostCallback(vst::VstEffectRecord*, int32_t Opcode, int32_t, intptr_t, void*, float) {
  return Opcode == vst::audioMasterVersion ? 2400 : 0;
}

// The editor, telling when it was first painted.
class TTimedEditor : public TfrmEditor {
 public:
  using TfrmEditor::TfrmEditor;
  static inline bool Painted = false;

 protected:
  void PaintWindow(TCanvas& Canvas) override {
    TfrmEditor::PaintWindow(Canvas);
    Painted = true;
  }
};

// A module in a home of its own, at a fixed scaling.
vst::VstEffectRecord* CreateModule(int PPI) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "editor_open_bench";
  std::filesystem::create_directories(home / "Documents");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  vst::VstEffectRecord* effect = VSTModuleMain<TVSTPlugin>(&HostCallback);
  auto& module = *static_cast<TVSTPlugin*>(TVSTModule::FromEffect(effect));
  module.SetEditorFormClass(EditorFormClassOf<TTimedEditor, TVSTPlugin>());
  module.ReadSettings();
  module.SetScaling(PPI);
  return effect;
}

// Opens (idling until the first frame is painted, Pump after each idle) and closes, timing both.
template <class TPump>
void OpenAndClose(benchmark::State& State, vst::VstEffectRecord* Effect, void* Parent, TPump Pump) {
  double openMs = 0;
  for (auto _ : State) {
    TTimedEditor::Painted = false;
    const auto start = TClock::now();
    Effect->dispatcher(Effect, vst::effEditOpen, 0, 0, Parent, 0);
    for (int i = 0; i < 2000 && !TTimedEditor::Painted; ++i) {
      Effect->dispatcher(Effect, vst::effEditIdle, 0, 0, nullptr, 0);
      Pump();
    }
    openMs += std::chrono::duration<double, std::milli>(TClock::now() - start).count();
    if (!TTimedEditor::Painted) State.SkipWithError("the editor was never painted");
    Effect->dispatcher(Effect, vst::effEditClose, 0, 0, nullptr, 0);
  }
  State.counters["open_to_paint_ms"] = benchmark::Counter(openMs / double(State.iterations()));
}

void BM_EditorFirstOpenHeadless(benchmark::State& State) {
  THeadlessBackend& h = InstallHeadlessBackend();
  vst::VstEffectRecord* effect = CreateModule(144);
  OpenAndClose(State, effect, reinterpret_cast<void*>(uintptr_t(0x77)), [&h] { h.PaintDue(); });
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
}
BENCHMARK(BM_EditorFirstOpenHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EditorOpenCloseHeadless(benchmark::State& State) {
  THeadlessBackend& h = InstallHeadlessBackend();
  vst::VstEffectRecord* effect = CreateModule(int(State.range(0)));
  OpenAndClose(State, effect, reinterpret_cast<void*>(uintptr_t(0x77)), [&h] { h.PaintDue(); });
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
}
BENCHMARK(BM_EditorOpenCloseHeadless)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

// Last: once the X11 backend is installed it stays.
void BM_EditorOpenCloseX11(benchmark::State& State) {
  if (!InstallX11Backend()) {
    State.SkipWithError("no X display");
    return;
  }
  Application().NoteUserInterfaceThread();
  // The host's window: a top-level form of the layer's own.
  TForm host(nullptr);
  host.SetBounds(0, 0, 1200, 600);
  host.Show();
  Application().ProcessMessages();
  vst::VstEffectRecord* effect = CreateModule(int(State.range(0)));
  OpenAndClose(State, effect, reinterpret_cast<void*>(host.Handle()), [] {});
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
}
BENCHMARK(BM_EditorOpenCloseX11)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

}  // namespace
