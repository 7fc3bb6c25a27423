#pragma once
// The MIDI output queue of one module: events queued during a processing call (on the audio
// thread) and sent to the host in one batch after it, in time order. Storage is fixed when the
// module is created, so queueing and sorting never allocate.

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
  // The event at Index of what the host gets: in the order queued until SortByTime.
  const vst::VstMidiEvent& Event(int Index) const {
    return *reinterpret_cast<const vst::VstMidiEvent*>(FEvents.events[Index]);
  }
  // The queued events in the layout of audioMasterProcessEvents.
  vst::VstEvents* Events() { return reinterpret_cast<vst::VstEvents*>(&FEvents); }
  void Clear();
  // Moves every queued event at or beyond the end of a block of SampleFrames to its last frame
  // (to 0 for an empty block).
  void KeepWithin(uint32_t SampleFrames);
  // Orders the events by deltaFrames, as hosts expect them; events at the same offset keep the
  // order in which they were queued (a note-off before the note-on of the same key).
  void SortByTime();

 private:
  // Same head as vst::VstEvents, with room for every event. Sorting reorders these pointers; the
  // events themselves stay where they were queued, so a pointer's slot tells its queue position.
  struct TEventsBlock {
    int32_t numEvents;
    intptr_t reserved;
    vst::VstEvent* events[MaxEvents];
  };
  std::array<vst::VstMidiEvent, MaxEvents> FMidi{};
  TEventsBlock FEvents{};
};
