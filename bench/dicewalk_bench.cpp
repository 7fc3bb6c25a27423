// The whole plug-in's processReplacing as a host calls it: 8 held notes at 44.1 kHz in blocks of
// 512 samples, the transport playing, the MIDI output handed to the test host, which counts it and
// keeps nothing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "arpeggiator/bkPlugin.h"
#include "tests/support/TestHost.h"

namespace {

// Rate is the "Rate" parameter's host value (0.3 is "1/16", 0 is "1/128").
void BM_ProcessReplacing(benchmark::State& State) {
  constexpr int32_t Frames = 512;
  // The module makes its data folder at creation: in a folder of its own, not the user's.
  char home[] = "/tmp/dicewalk_bench_XXXXXX";
  if (mkdtemp(home) == nullptr) {
    State.SkipWithError("no temporary folder");
    return;
  }
  setenv("HOME", home, 1);
  setenv("XDG_CONFIG_HOME", home, 1);
  const float Rate = static_cast<float>(State.range(0)) / 10.0f;
  TTestHost host;
  host.Keeps = false;
  host.BlockSize = Frames;
  if (host.Create<TVSTPlugin>() == nullptr) {
    State.SkipWithError("no effect record");
    return;
  }
  host.Open();
  host.SetParameter(dpRate, Rate);
  host.SetParameter(dpOctaves, 0.5f);
  for (int key : {48, 52, 55, 59, 60, 64, 67, 71}) host.QueueMidi(0x90, key, 100);

  host.GivesTime = true;
  host.Time.sampleRate = 44100;
  host.Time.tempo = 120;
  host.Time.timeSigNumerator = 4;
  host.Time.timeSigDenominator = 4;
  host.Time.flags = vst::kVstTransportPlaying;
  for (auto _ : State) host.ProcessBlock();
  State.counters["events_per_block"] =
      benchmark::Counter(static_cast<double>(host.MidiSent()) / static_cast<double>(State.iterations()));
  State.SetItemsProcessed(State.iterations() * Frames);
  host.Close();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_ProcessReplacing)->Arg(3)->Arg(0);

}  // namespace
