// The whole plug-in's processReplacing as a host calls it: 8 held notes at 44.1 kHz in blocks of
// 512 samples, the transport playing, the MIDI output handed to a host that keeps nothing. The
// host callback answers only what the plug-in asks while processing (time info, MIDI out).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "arpeggiator/bkPlugin.h"
#include "platform/vst/VSTModuleMain.h"

namespace {

vst::VstTimeInfo Time{};
long SentEvents = 0;

intptr_t Host(vst::VstEffectRecord*, int32_t Opcode, int32_t, intptr_t, void* Ptr, float) {
  switch (Opcode) {
    case vst::audioMasterVersion: return 2400;
    case vst::audioMasterGetTime: return reinterpret_cast<intptr_t>(&Time);
    case vst::audioMasterProcessEvents:
      SentEvents += static_cast<const vst::VstEvents*>(Ptr)->numEvents;
      return 1;
    default: return 0;
  }
}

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
  vst::VstEffectRecord* effect = VSTModuleMain<TVSTPlugin>(&Host);
  if (effect == nullptr) {
    State.SkipWithError("no effect record");
    return;
  }
  effect->dispatcher(effect, vst::effOpen, 0, 0, nullptr, 0);
  effect->dispatcher(effect, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  effect->dispatcher(effect, vst::effSetBlockSize, 0, Frames, nullptr, 0);
  effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0);
  effect->setParameter(effect, dpRate, Rate);
  effect->setParameter(effect, dpOctaves, 0.5f);

  std::vector<vst::VstMidiEvent> notes(8);
  std::vector<intptr_t> storage(2 + notes.size());
  auto* events = reinterpret_cast<vst::VstEvents*>(storage.data());
  events->numEvents = static_cast<int32_t>(notes.size());
  const int keys[8] = {48, 52, 55, 59, 60, 64, 67, 71};
  for (size_t i = 0; i < notes.size(); ++i) {
    notes[i].type = vst::kVstMidiType;
    notes[i].byteSize = sizeof(vst::VstMidiEvent);
    notes[i].midiData[0] = char(0x90);
    notes[i].midiData[1] = char(keys[i]);
    notes[i].midiData[2] = 100;
    events->events[i] = reinterpret_cast<vst::VstEvent*>(&notes[i]);
  }
  effect->dispatcher(effect, vst::effProcessEvents, 0, 0, events, 0);

  std::vector<float> left(Frames), right(Frames);
  float* outputs[2] = {left.data(), right.data()};
  Time = {};
  Time.sampleRate = 44100;
  Time.tempo = 120;
  Time.timeSigNumerator = 4;
  Time.timeSigDenominator = 4;
  Time.flags = vst::kVstTransportPlaying;
  SentEvents = 0;
  for (auto _ : State) {
    effect->processReplacing(effect, nullptr, outputs, Frames);
    Time.samplePos += Frames;
    Time.ppqPos += Frames * Time.tempo / 60.0 / Time.sampleRate;
  }
  State.counters["events_per_block"] =
      benchmark::Counter(static_cast<double>(SentEvents) / static_cast<double>(State.iterations()));
  State.SetItemsProcessed(State.iterations() * Frames);
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_ProcessReplacing)->Arg(3)->Arg(0);

}  // namespace
