#pragma once
// The MIDI output queue of one module: events queued during a processing call (on the audio
// thread) and sent to the host in one batch after it. Storage is fixed when the module is created,
// so queueing never allocates.

#include <array>
#include <cstdint>

#include "platform/vst/VstInterface.h"

class TVSTMidiOutput {
 public:
  static constexpr int MaxEvents = 1024;  // per processing call

  TVSTMidiOutput();
  TVSTMidiOutput(const TVSTMidiOutput&) = delete;
  TVSTMidiOutput& operator=(const TVSTMidiOutput&) = delete;

  // Queues a three-byte message (status with the channel in its low nibble) at a sample offset.
  // Data bytes are masked to 0..127 and the channel to 0..15. False when the queue is full: the
  // event is dropped.
  bool Add(uint8_t Status, int Channel, int Data1, int Data2, int Offset);
  int Count() const { return FEvents.numEvents; }
  const vst::VstMidiEvent& Event(int Index) const { return FMidi[Index]; }
  // The queued events in the layout of audioMasterProcessEvents.
  vst::VstEvents* Events() { return reinterpret_cast<vst::VstEvents*>(&FEvents); }
  void Clear() { FEvents.numEvents = 0; }
  // Moves every queued event at or beyond the end of a block of SampleFrames to its last frame
  // (to 0 for an empty block); the order of the events stays.
  void KeepWithin(uint32_t SampleFrames);

 private:
  // Same head as vst::VstEvents, with room for every event.
  struct TEventsBlock {
    int32_t numEvents;
    intptr_t reserved;
    vst::VstEvent* events[MaxEvents];
  };
  std::array<vst::VstMidiEvent, MaxEvents> FMidi{};
  TEventsBlock FEvents{};
};
