// Dicewalk's editor from the host's effEditOpen to its first painted frame, then effEditClose, at
// 96 and 144 pixels per inch: headless (the drawing alone), and on the X server named by DISPLAY
// inside a host's window (mapping, the server's expose and the drawing; skipped without one).
// Each iteration is one open and close; the "open_to_paint_ms" counter is the open's share. The
// first open of a process also sets up the fonts and decodes the dial strips it draws, which later
// windows take as they are: BM_EditorFirstOpenFreshProcess starts this program again for each
// iteration, to open the editor once in a process of its own, and times that one open.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchHome.h"
#include "bench/FirstPaint.h"
#include "arpeggiator/bkEditor.h"
#include "arpeggiator/bkPlugin.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/support/TestHost.h"

namespace {


// A module made in Host, in a home of its own, at a fixed scaling.
void CreateModule(TTestHost& Host, int PPI) {
  UseBenchHome("editor_open_bench");
  Host.Create<TVSTPlugin>();
  auto& module = Host.Module<TVSTPlugin>();
  module.SetEditorFormClass(EditorFormClassOf<TTimedEditor<TfrmEditor>, TVSTPlugin>());
  module.ReadSettings();
  module.SetScaling(PPI);
}

// Opens (idling until the first frame is painted, Pump after each idle) and closes, timing both.
template <class TPump>
void OpenAndClose(benchmark::State& State, TTestHost& Host, void* Parent, TPump Pump) {
  double openMs = 0;
  for (auto _ : State) {
    const double ms = OpenToFirstPaintMs<TfrmEditor>(Host, Parent, Pump);
    if (ms < 0) State.SkipWithError("the editor was never painted");
    openMs += ms;
    Host.EditClose();
  }
  State.counters["open_to_paint_ms"] = benchmark::Counter(openMs / double(State.iterations()));
}

void BM_EditorOpenCloseHeadless(benchmark::State& State) {
  THeadlessBackend& h = InstallHeadlessBackend();
  TTestHost host;
  CreateModule(host, int(State.range(0)));
  OpenAndClose(State, host, reinterpret_cast<void*>(uintptr_t(0x77)), [&h] { h.PaintDue(); });
}
BENCHMARK(BM_EditorOpenCloseHeadless)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

// Runs Measure(Parent, Pump) on the X server inside a host's window, a top-level form of
// the layer's own; false without an X display. Once the X11 backend is installed it stays.
template <class TMeasure>
bool InHostWindow(TMeasure Measure) {
  if (!InstallX11Backend()) return false;
  Application().NoteUserInterfaceThread();
  TForm host(nullptr);
  host.SetBounds(0, 0, 1200, 600);
  host.Show();
  Application().ProcessMessages();
  Measure(reinterpret_cast<void*>(host.Handle()), [] {});
  return true;
}

// The last case that opens in this process, as X11 stays installed.
void BM_EditorOpenCloseX11(benchmark::State& State) {
  const bool shown = InHostWindow([&State](void* Parent, auto Pump) {
    TTestHost host;
    CreateModule(host, int(State.range(0)));
    OpenAndClose(State, host, Parent, Pump);
  });
  if (!shown) State.SkipWithError("no X display");
}
BENCHMARK(BM_EditorOpenCloseX11)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

// ---- The first open of a process ----

// A child run of this program opens the editor once, at 144 pixels per inch, headless or on X11 as
// FirstOpenMode says, and writes the open's milliseconds to the file FirstOpenResult names.
constexpr const char* FirstOpenMode = "EDITOR_OPEN_BENCH_FIRST_OPEN";
constexpr const char* FirstOpenResult = "EDITOR_OPEN_BENCH_RESULT";

void BM_ChildFirstOpen(benchmark::State& State) {
  const std::string mode = std::getenv(FirstOpenMode);
  double ms = 0;
  auto measure = [&](void* Parent, auto Pump) {
    TTestHost host;
    CreateModule(host, 144);
    OpenAndClose(State, host, Parent, Pump);
    ms = State.counters["open_to_paint_ms"];
  };
  if (mode == "x11") {
    if (!InHostWindow(measure)) return;
  } else {
    THeadlessBackend& h = InstallHeadlessBackend();
    measure(reinterpret_cast<void*>(uintptr_t(0x77)), [&h] { h.PaintDue(); });
  }
  if (!State.error_occurred()) std::ofstream(std::getenv(FirstOpenResult)) << ms << "\n";
}
[[maybe_unused]] const bool ChildRegistered =
    std::getenv(FirstOpenMode) && std::getenv(FirstOpenResult) &&
    benchmark::RegisterBenchmark("BM_ChildFirstOpen", BM_ChildFirstOpen)->Iterations(1) != nullptr;

// The milliseconds of one first open in a child run of this program; negative when it failed.
double FirstOpenInChild(const std::string& Mode) {
  const std::filesystem::path result = std::filesystem::temp_directory_path() /
                                       ("editor_open_bench_first_open_" + std::to_string(getpid()));
  std::filesystem::remove(result);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(FirstOpenMode) + "=" + Mode);
  env.push_back(std::string(FirstOpenResult) + "=" + result.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = "editor_open_bench", filter = "--benchmark_filter=^BM_ChildFirstOpen/";
  char* argv[] = {program.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawn(&child, "/proc/self/exe", &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  if (failed != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  double ms = -1;
  std::ifstream(result) >> ms;
  std::filesystem::remove(result);
  return ms;
}

void BM_EditorFirstOpenFreshProcess(benchmark::State& State, const char* Mode) {
  if (std::string(Mode) == "x11" && std::getenv("DISPLAY") == nullptr) {
    State.SkipWithError("no X display");
    return;
  }
  double total = 0;
  for (auto _ : State) {
    const double ms = FirstOpenInChild(Mode);
    if (ms <= 0) {
      State.SkipWithError("the child run painted no editor");
      return;
    }
    State.SetIterationTime(ms / 1000);
    total += ms;
  }
  State.counters["open_to_paint_ms"] = benchmark::Counter(total / double(State.iterations()));
}
BENCHMARK_CAPTURE(BM_EditorFirstOpenFreshProcess, Headless144, "headless")
    ->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditorFirstOpenFreshProcess, X11_144, "x11")
    ->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
