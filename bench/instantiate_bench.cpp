// Instantiation as a host does it, once the library is loaded: the entry creates the plug-in, then
// effOpen and effClose. Dicewalk and Quillery against a plug-in of Debian's dpf-plugins-vst (Kars,
// a small synth) in the same run: ours should be no slower.

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <string>

#include "bench/BenchHome.h"
#include "tests/support/TestHost.h"

namespace {

const char* const PeerLibrary = "/usr/lib/vst/Kars-vst.so";

using TEntry = TTestHost::TEntry;

// Our plug-ins make their data folders at creation: in a home of this run's own, not the user's.
void UseScratchHome() {
  static const bool Done = [] {
    UseBenchHome("brisklow_instantiate_bench");
    return true;
  }();
  (void)Done;
}

// Each library is loaded once and stays loaded, as in a host.
TEntry EntryOf(const std::string& Library) {
  static std::map<std::string, TEntry> entries;
  if (auto found = entries.find(Library); found != entries.end()) return found->second;
  TEntry entry = nullptr;
  if (void* handle = dlopen(Library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    entry = reinterpret_cast<TEntry>(dlsym(handle, "VSTPluginMain"));
    if (entry == nullptr) entry = reinterpret_cast<TEntry>(dlsym(handle, "main"));
  }
  entries[Library] = entry;
  return entry;
}

void BM_CreateOpenClose(benchmark::State& State, const char* Library) {
  UseScratchHome();
  const TEntry entry = EntryOf(Library);
  if (entry == nullptr) {
    State.SkipWithError((std::string("cannot load ") + Library).c_str());
    return;
  }
  TTestHost host;
  for (auto _ : State) {
    if (host.Create(entry) == nullptr) {
      State.SkipWithError("no effect record");
      return;
    }
    host.Dispatch(vst::effOpen);
    host.Close();
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_CreateOpenClose, Dicewalk, DICEWALK_LIBRARY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreateOpenClose, Quillery, QUILLERY_LIBRARY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreateOpenClose, Kars_dpf_plugins_vst, PeerLibrary)->Unit(benchmark::kMicrosecond);
