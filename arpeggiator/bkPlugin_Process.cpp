// The audio thread's side of the arpeggiator module: the host's transport into the engine every
// block, the engine's steps out as note-ons and note-offs, and the incoming keys into the engine's
// input notes (with latch). Incoming notes never pass through; aftertouch, controllers, program
// changes and pitch bend do.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>

#include "arpeggiator/bkPlugin.h"
#include "core/bkCommon.h"
#include "core/bkMidiCommon.h"
#include "platform/os/ScopeExit.h"

namespace {

// What the block handler asks of the host: playing, cycle active, position, tempo, bars, meter
// (the cycle's bounds are not asked for).
constexpr int32_t BlockTimeFilter = vst::kVstTransportPlaying | vst::kVstTransportCycleActive | vst::kVstPpqPosValid |
                                    vst::kVstTempoValid | vst::kVstBarsValid | vst::kVstTimeSigValid;
static_assert(BlockTimeFilter == 0x2E06);
constexpr int32_t NoteOffTimeFilter = vst::kVstPpqPosValid;

// A sample offset from a distance in samples: truncated, and kept within 0..Last whatever the
// host's positions or tempo made of the distance (an infinity or NaN included).
int OffsetWithin(double Distance, uint32_t Last) {
  if (!(Distance > 0)) return 0;
  if (Distance >= static_cast<double>(Last)) return static_cast<int>(Last);
  return static_cast<int>(std::trunc(Distance));
}

bool IsHalfNoteOrLonger(TNoteDuration Rate) { return Rate >= ndu1_2 && Rate <= ndu8_1; }

}  // namespace

int64_t TVSTPlugin::LatchClockMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ---- Block handler ----

void TVSTPlugin::VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                             uint32_t SampleFrames) {
  try {
    TVSTPluginBase::VSTModuleProcess32Replacing(Inputs, Outputs, SampleFrames);
    if (ExitProcess32Replacing || !FArp) return;
    ApplyParameterChanges();
    ProcessBlock(SampleFrames);
  } catch (...) {
    // The block ends with what was queued so far.
  }
}

void TVSTPlugin::ProcessBlock(uint32_t SampleFrames) {
  // No event can be placed inside an empty block; the next one does the work.
  if (SampleFrames == 0) return;
  const vst::VstTimeInfo* time = GetTimeInfo(BlockTimeFilter);
  if (time == nullptr) return;
  const bool playing = TakeHostTime(*time);
  if (!FollowTransport(playing, SampleFrames)) return;

  TArpeggiator& arp = *FArp;
  FBlockStart = arp.SamplePos();
  // A jump back, a loop restart, or a position that did not advance; pre-roll never counts.
  if (arp.PrevPPQPos() >= arp.PPQPos() && arp.PrevPPQPos() >= 0 && arp.PPQPos() >= 0) {
    EndAllNotes(neoLastToFirst);
    arp.LoopStart();
  }

  EndNotesAheadOfHost(SampleFrames);
  if (IsProcessingPreset()) {
    EndDueNotes(SampleFrames, SampleFrames);
    return;
  }
  PlayBlockSteps(SampleFrames);
}

bool TVSTPlugin::TakeHostTime(const vst::VstTimeInfo& Time) {
  const int32_t flags = Time.flags;
  const double cycleStart = Time.cycleStartPos;
  const double cycleEnd = Time.cycleEndPos;

  TArpeggiator& arp = *FArp;
  arp.SetTempo(Time.tempo);
  arp.SetTimeSigNumerator(Time.timeSigNumerator);
  arp.SetTimeSigDenominator(Time.timeSigDenominator);
  arp.SetSamplePos(Time.samplePos);
  arp.SetPPQPos(Time.ppqPos);
  if (HostSentNoProductString()) {
    if (arp.PPQPos() != 0)
      arp.SetSamplePos(RoundToInt(BeatsToSamples(arp.PPQPos(), arp.Tempo(), arp.SampleRate())));
    else
      arp.SetPPQPos(SamplesToBeats(arp.SamplePos(), arp.Tempo(), arp.SampleRate()));
  }

  const bool playing = (flags & vst::kVstTransportPlaying) != 0;
  // The host's loop is one of its song positions: while it stands still the own clock runs, which
  // the loop's bounds have nothing to do with. The filter does not ask for the loop's bounds, so a
  // host may leave them at 0: a loop that ends where it starts is none, or every step would reach
  // its end and the arpeggio would wait for a wrap that never comes.
  arp.SetLoopActive(playing && (flags & vst::kVstTransportCycleActive) != 0 && cycleEnd > cycleStart);
  // The bounds as the host's sample positions, reached from where it stands: the song positions
  // turned into samples from the song's start would miss them after any change of tempo.
  arp.SetLoopStartPos(arp.SamplePos() + BeatsToSamples(cycleStart - arp.PPQPos(), arp.Tempo(), arp.SampleRate()));
  arp.SetLoopEndPos(arp.SamplePos() + BeatsToSamples(cycleEnd - arp.PPQPos(), arp.Tempo(), arp.SampleRate()));
  return playing;
}

bool TVSTPlugin::FollowTransport(bool Playing, uint32_t SampleFrames) {
  TArpeggiator& arp = *FArp;
  TPluginBrain& brain = *PluginBrain();
  if (Playing) {
    if (brain.TransportStatus() == tstOff) {
      // Notes started on the own clock have positions the host's song position knows nothing of.
      EndAllNotes(neoFirstToLast);
      brain.SetTransportStatus(tstOn);  // also ends MIDI learn
      arp.Start();
    }
  } else if (brain.TransportStatus() == tstOn) {
    brain.SetTransportStatus(tstOff);
    EndAllNotes(neoFirstToLast);
    arp.Stop();
    FSampleFramesCounter = 0;
    InputNotesChanged();
    return false;
  } else {
    arp.SetSamplePos(FSampleFramesCounter);
    arp.SetPPQPos(SamplesToBeats(arp.SamplePos(), arp.Tempo(), arp.SampleRate()));
    FSampleFramesCounter += SampleFrames;
  }
  return true;
}

void TVSTPlugin::PlayBlockSteps(uint32_t SampleFrames) {
  TArpeggiator& arp = *FArp;
  // The notes due in this block end as the block's steps are played, not before: a note due
  // after a new note-on of its key ends at that note-on, before it, instead of after it (the host
  // gets the block's events in time order, where that note-off would end the new note).
  //
  // Every step that starts inside the block, each at its own offset. The engine plays a step it
  // finds up to one of its blocks before the block's start (a key pressed just after the grid
  // point); with steps shorter than the block that would be a step long gone. So the engine is
  // asked for slices shorter than one step, and within each slice for every step that starts in
  // it. Steps at least as long as the block make one slice: the block itself.
  // Only the first slice looks back for a step just missed; every later one goes on after the last
  // step taken, so that no step lands before one already sent (the host gets the block's events
  // in time order, where a note-off of a step that comes earlier would end a note not started yet).
  const double blockPPQ = arp.PPQPos();
  const uint32_t slice = SliceLength(SampleFrames);
  int64_t nextStep = 0;  // in the block: where the next step may start
  for (uint32_t start = 0; start < SampleFrames; start += slice) {
    const uint32_t frames = std::min(slice, SampleFrames - start);
    arp.SetSamplePos(FBlockStart + start);
    arp.SetPPQPos(blockPPQ + SamplesToBeats(start, arp.Tempo(), arp.SampleRate()));
    bool sounding = start == 0 ? arp.NextNote(frames)
                               : arp.NextNote(frames, static_cast<int32_t>(std::max<int64_t>(nextStep - start, 0)));
    // Each further call starts after the previous step, so the calls stay within the samples.
    for (uint32_t calls = 0; calls <= frames; ++calls) {
      if (sounding) SendGeneratedNote(start, SampleFrames);
      if (!arp.StepTaken()) break;
      nextStep = int64_t(start) + arp.ContinueOffset();
      sounding = arp.NextNote(frames, arp.ContinueOffset());
    }
  }
  // Between blocks the engine stands at the block's start, as parameter changes expect.
  arp.SetSamplePos(FBlockStart);
  arp.SetPPQPos(blockPPQ);
  // Notes that are over within the block (earlier blocks' notes, short steps, short gates) end in it.
  EndDueNotes(SampleFrames, SampleFrames);
}

uint32_t TVSTPlugin::SliceLength(uint32_t SampleFrames) const {
  const TArpeggiator& arp = *FArp;
  const double step = BeatsToSamples(arp.StepLength(arp.Rate(), false), arp.Tempo(), arp.SampleRate());
  // No grid to speak of (a tempo of 0): the engine plays nothing anyway.
  if (!(step < SampleFrames)) return SampleFrames;
  // Strictly shorter than a step; steps of a handful of samples are no music and cost no more.
  constexpr double Shortest = 16;
  return static_cast<uint32_t>(std::max(Shortest, std::ceil(step) - 1));
}

template <typename TOffsetIfDue>
void TVSTPlugin::EndNotes(TNoteEndOrder Order, TOffsetIfDue OffsetIfDue) {
  const bool firstToLast = Order == neoFirstToLast;
  int i = firstToLast ? 0 : FNoteList->Count() - 1;
  while (i >= 0 && i < FNoteList->Count()) {
    const TMidiNoteItem& item = *FNoteList->Items(i);
    const std::optional<int> offset = OffsetIfDue(item);
    if (offset) {
      MidiNoteOff(item.Channel(), item.NoteNo(), item.Velocity(), *offset);
      FNoteList->Delete(i);
    }
    if (!firstToLast) --i;
    else if (!offset) ++i;
  }
}

void TVSTPlugin::EndAllNotes(TNoteEndOrder Order) {
  EndNotes(Order, [](const TMidiNoteItem&) { return std::optional<int>(0); });
}

void TVSTPlugin::EndNotesAheadOfHost(uint32_t SampleFrames) {
  const double blockEnd = FBlockStart + SampleFrames;
  EndNotes(neoLastToFirst, [&](const TMidiNoteItem& item) {
    return item.SamplePos() < blockEnd ? std::nullopt : std::optional<int>(0);
  });
}

void TVSTPlugin::EndDueNotes(uint32_t Limit, uint32_t SampleFrames) {
  const double blockStart = FBlockStart;
  EndNotes(neoLastToFirst, [&](const TMidiNoteItem& item) -> std::optional<int> {
    const double end = item.SamplePos() + item.Length();
    // An end that is not a number (a host tempo of 0) is due at once rather than never.
    if (blockStart + Limit < end) return std::nullopt;
    // An end on the first sample after the block goes out at the block's last sample: an offset
    // of the block's length is outside it, and hosts drop such events.
    const int offset = OffsetWithin(end - blockStart, SampleFrames - 1);
    // A note never ends where it starts: one whose end is not after its note-on in this block (a
    // step just before the block, shorter than its distance to it) sounds until the next block.
    const bool startedHere = item.NoteOnPos() >= blockStart && item.NoteOnPos() < blockStart + SampleFrames;
    if (startedHere && blockStart + offset <= item.NoteOnPos()) return std::nullopt;
    return offset;
  });
}

void TVSTPlugin::SendGeneratedNote(uint32_t SliceStart, uint32_t SampleFrames) {
  const TGeneratedNote& note = FArp->GeneratedNote();
  // A step before the block (negative) plays at its start; one on the first sample after the block
  // at its last sample.
  const int64_t start = int64_t(SliceStart) + note.Offset();
  const int offset = static_cast<int>(std::clamp<int64_t>(start, 0, SampleFrames - 1));
  const double noteOnPos = FBlockStart + offset;
  // Notes that end by the time this one starts go first, also where both land on the last sample.
  EndDueNotes(static_cast<uint32_t>(std::clamp<int64_t>(start, 0, SampleFrames)), SampleFrames);
  // A repeated note ends at the very offset of its new note-on, before it.
  const int index = FNoteList->FindNote(note.NoteNo());
  if (index >= 0) {
    TMidiNoteItem& item = *FNoteList->Items(index);
    if (item.NoteOnPos() >= noteOnPos) {
      // Both steps went out at one sample (a step just before the block and the next at its
      // start, or two at its last sample): they are one note, the later step's.
      item.SetBaseNoteNo(note.BaseNoteNo());
      item.SetLength(FBlockStart + static_cast<double>(start) + note.Length() - item.SamplePos());
      return;
    }
    MidiNoteOff(item.Channel(), item.NoteNo(), item.Velocity(), offset);
    FNoteList->Delete(index);
  }
  MidiNoteOn(note.Channel(), note.NoteNo(), note.Velocity(), offset);
  TMidiNoteItem item;
  item.SetBaseNoteNo(note.BaseNoteNo());
  item.SetChannel(note.Channel());
  item.SetNoteNo(note.NoteNo());
  item.SetVelocity(note.Velocity());
  // From the step's own start, also when that lay before the block.
  item.SetSamplePos(FBlockStart + static_cast<double>(start));
  item.SetNoteOnPos(noteOnPos);
  item.SetLength(note.Length());
  FNoteList->Add(item);
}

void TVSTPlugin::ArpAdjustNoteEnd(double NoteEndSamplePos) {
  TArpeggiator& arp = *FArp;
  for (int i = 0; i < FNoteList->Count(); ++i) {
    TMidiNoteItem& item = *FNoteList->Items(i);
    if (!(item.SamplePos() + item.Length() > NoteEndSamplePos)) continue;
    if (arp.IsFreeMode()) {
      item.SetLength(NoteEndSamplePos - item.SamplePos());
    } else {
      // A 1/256 part of a quarter note (of the note type) before the end, in 4/4 whatever the meter.
      const double gap = (60.0 / arp.Tempo() * arp.SampleRate()) * StepBeats(ndu1_256, arp.RateType(), 4, 4) / 4;
      item.SetLength(NoteEndSamplePos - item.SamplePos() - gap);
    }
  }
}

// ---- MIDI handler ----

void TVSTPlugin::VSTModuleProcessMidi(const vst::VstMidiEvent& MidiEvent) {
  try {
    TVSTPluginBase::VSTModuleProcessMidi(MidiEvent);
    if (!FArp) return;
    // The core's step may have moved parameters through CC assignments.
    ApplyParameterChanges();
    if (ExitProcessMidi) return;

    const int status = static_cast<uint8_t>(MidiEvent.midiData[0]);
    const int channel = status & 0x0F;
    const int kind = status & 0xF0;
    const int data1 = MidiEvent.midiData[1] & 0x7F;
    const int data2 = MidiEvent.midiData[2] & 0x7F;
    const int offset = MidiEvent.deltaFrames;
    switch (kind) {
      case 0x90:
        if (data2 > 0)
          ProcessNoteOn(channel, data1, data2);
        else
          ProcessNoteOff(data1);
        break;
      case 0x80: ProcessNoteOff(data1); break;
      case 0xB0: MidiCC(channel, data1, data2, offset); break;
      case 0xA0: MidiPolyAftertouch(channel, data1, data2, offset); break;
      case 0xC0: MidiProgramChange(channel, data1, offset); break;
      case 0xD0: MidiChannelAftertouch(channel, data1, offset); break;
      case 0xE0: MidiPitchBend2(channel, data1, data2, offset); break;
      default: break;  // system messages go nowhere
    }
  } catch (...) {
  }
}

void TVSTPlugin::ProcessNoteOn(int Channel, int Data1, int Data2) {
  TArpeggiator& arp = *FArp;
  TMidiNoteList& inputs = arp.InputNoteList();
  {
    // The sequence is rebuilt once, whatever happens inside.
    inputs.BeginUpdate();
    const TScopeExit endUpdate([&] { inputs.EndUpdate(); });
    const auto hasRoom = [&] { return inputs.Count() < MaxInputNotes; };
    if (arp.Latch()) {
      const int64_t now = LatchClockMs();
      // A new chord: the notes of the last one go, keys still held stay.
      if (!FHasLatchTimeStamp || now - FLatchTimeStamp > LatchWindowMs)
        for (int i = inputs.Count() - 1; i >= 0; --i)
          if (FHeldNotes->FindNote(inputs.Items(i)->NoteNo()) < 0) inputs.Delete(i);
      if (inputs.FindNote(Data1) < 0 && hasRoom()) inputs.Add(Channel, Data1, Data2);
      FLatchTimeStamp = now;
      FHasLatchTimeStamp = true;
    } else {
      if (hasRoom() && (!arp.LoopActive() || inputs.FindNote(Data1) < 0)) inputs.Add(Channel, Data1, Data2);
      // The own clock restarts with the first note played while nothing is held.
      if (PluginBrain()->TransportStatus() == tstOff && FHeldNotes->Count() == 0) FSampleFramesCounter = 0;
    }
  }
  FHeldNotes->Add(Data1);
  InputNotesChanged();
}

void TVSTPlugin::ProcessNoteOff(int Data1) {
  TArpeggiator& arp = *FArp;
  if (arp.Latch()) {
    FHeldNotes->Remove(Data1);
    return;
  }
  arp.InputNoteList().Remove(Data1);
  if (PluginBrain()->TransportStatus() == tstOn) {
    if (const vst::VstTimeInfo* time = GetTimeInfo(NoteOffTimeFilter)) {
      const double samplePos = time->samplePos;
      const double ppqPos = time->ppqPos;
      arp.SetSamplePos(samplePos);
      arp.SetPPQPos(ppqPos);
      if (HostSentNoProductString()) arp.SetSamplePos(RoundToInt(BeatsToSamples(ppqPos, arp.Tempo(), arp.SampleRate())));
    }
  }
  ShortenNotesOfKey(Data1);
  InputNotesChanged();
  FHeldNotes->Remove(Data1);
}

// A released key's long notes end at the next quarter-note point instead of playing on; a note
// that ends sooner keeps its end.
//
// Sample positions and song positions meet only where the host stands now: a song position turned
// into samples from the song's start is a sample position of the host's only while the tempo
// never changed. So points are reached from the current position, at today's tempo.
void TVSTPlugin::ShortenNotesOfKey(int Data1) {
  TArpeggiator& arp = *FArp;
  const double tempo = arp.Tempo();
  const double rate = arp.SampleRate();
  const auto shorten = [](TMidiNoteItem& item, double length) {
    if (length < item.Length()) item.SetLength(length);
  };
  if (arp.IsFreeMode()) {
    const double quarter = BeatsToSamples(arp.StepLength(ndu1_4, true), tempo, rate);
    for (int i = 0; i < FNoteList->Count(); ++i) {
      TMidiNoteItem& item = *FNoteList->Items(i);
      if (item.BaseNoteNo() == Data1 && item.Length() > quarter) {
        const double played = arp.SamplePos() - item.SamplePos();
        shorten(item, played > quarter ? played : quarter);
        const double end = item.SamplePos() + item.Length();
        arp.CurrentNote().SetPPQEnd(arp.PPQPos() + SamplesToBeats(end - arp.SamplePos(), tempo, rate));
      }
      arp.FreeMode().SetNextPPQPos(arp.CurrentNote().PPQEnd());
    }
  } else if (IsHalfNoteOrLonger(arp.Rate())) {
    const double q = arp.StepLength(ndu1_4, false);
    const double gridPoint = std::ceil(arp.PPQPos() / q) * q;
    const double gridSample = arp.SamplePos() + BeatsToSamples(gridPoint - arp.PPQPos(), tempo, rate);
    for (int i = 0; i < FNoteList->Count(); ++i) {
      TMidiNoteItem& item = *FNoteList->Items(i);
      if (item.BaseNoteNo() != Data1) continue;
      shorten(item, gridSample - item.SamplePos());
      arp.CurrentNote().SetPPQEnd(gridPoint);
    }
  }
}
