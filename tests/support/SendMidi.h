#pragma once
// One MIDI message sent to a plug-in the way a host sends it: a one-event VstEvents through
// effProcessEvents (at offset 0 of the next block).

#include "platform/vst/VstInterface.h"

inline void SendMidi(vst::VstEffectRecord* Effect, int Status, int Data1, int Data2) {
  vst::VstMidiEvent e{};
  e.type = vst::kVstMidiType;
  e.byteSize = sizeof e;
  e.midiData[0] = char(Status);
  e.midiData[1] = char(Data1);
  e.midiData[2] = char(Data2);
  vst::VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<vst::VstEvent*>(&e);
  Effect->dispatcher(Effect, vst::effProcessEvents, 0, 0, &events, 0);
}
