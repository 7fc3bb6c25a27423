#include "platform/vst/VSTMidiOutput.h"

#include <algorithm>
#include <cstdint>

TVSTMidiOutput::TVSTMidiOutput() {
  for (int i = 0; i < MaxEvents; ++i) {
    FMidi[i].type = vst::kVstMidiType;
    FMidi[i].byteSize = sizeof(vst::VstMidiEvent);
    FEvents.events[i] = reinterpret_cast<vst::VstEvent*>(&FMidi[i]);
  }
}

void TVSTMidiOutput::Clear() {
  // Slot i holds event i again, for the next block's Add.
  for (int i = 0; i < FEvents.numEvents; ++i) FEvents.events[i] = reinterpret_cast<vst::VstEvent*>(&FMidi[i]);
  FEvents.numEvents = 0;
}

bool TVSTMidiOutput::Add(uint8_t Status, int Channel, int Data1, int Data2, int Offset) {
  if (FEvents.numEvents >= MaxEvents) return false;
  vst::VstMidiEvent& e = FMidi[FEvents.numEvents];
  e.deltaFrames = Offset < 0 ? 0 : Offset;
  e.flags = 0;
  e.noteLength = 0;
  e.noteOffset = 0;
  e.midiData[0] = char((Status & 0xF0) | (Channel & 0x0F));
  e.midiData[1] = char(Data1 & 0x7F);
  e.midiData[2] = char(Data2 & 0x7F);
  e.midiData[3] = 0;
  e.detune = 0;
  e.noteOffVelocity = 0;
  ++FEvents.numEvents;
  return true;
}

void TVSTMidiOutput::KeepWithin(uint32_t SampleFrames) {
  const int32_t last = SampleFrames > 0 ? int32_t(std::min<uint32_t>(SampleFrames - 1, INT32_MAX)) : 0;
  for (int i = 0; i < FEvents.numEvents; ++i)
    if (FMidi[i].deltaFrames > last) FMidi[i].deltaFrames = last;
}

void TVSTMidiOutput::SortByTime() {
  // Ties are broken by queue position, which makes an in-place sort stable; a stable sort of the
  // library's would ask for scratch memory on the audio thread.
  const vst::VstMidiEvent* first = FMidi.data();
  std::sort(FEvents.events, FEvents.events + FEvents.numEvents, [first](vst::VstEvent* A, vst::VstEvent* B) {
    if (A->deltaFrames != B->deltaFrames) return A->deltaFrames < B->deltaFrames;
    return reinterpret_cast<const vst::VstMidiEvent*>(A) - first < reinterpret_cast<const vst::VstMidiEvent*>(B) - first;
  });
}
