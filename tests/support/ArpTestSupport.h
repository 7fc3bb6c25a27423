#pragma once
// Shared fixture pieces of the engine tests: an engine with its working state in reach, notes,
// and a transport that plays blocks the way the plug-in feeds them.

#include <vector>

#include "arpeggiator/bkArpeggiator.h"

class TTestArpeggiator : public TArpeggiator {
 public:
  using TArpeggiator::AdjustLength;
  using TArpeggiator::BuildNoteIndexList;
  using TArpeggiator::DoReset;
  using TArpeggiator::NextNotePPQPos;
  using TArpeggiator::NoteIndex;
  using TArpeggiator::NoteIndexList;
  using TArpeggiator::StepNo;
  using TArpeggiator::SwingPPQ;
  using TArpeggiator::SyncToLoopStart;
  using TArpeggiator::VelocityAverage;

  std::vector<int> Sequence() const {
    std::vector<int> R;
    for (int i = 0; i < NoteIndexList.Count(); ++i) R.push_back(NoteIndexList.Items(i));
    return R;
  }
  std::vector<int> Tags() const {
    std::vector<int> R;
    for (int i = 0; i < NoteIndexList.Count(); ++i) R.push_back(NoteIndexList.ItemTag(i));
    return R;
  }
  // Several notes at once, as the plug-in enters them: one rebuild.
  void Hold(const std::vector<int>& Notes, int Velocity = 100, int Channel = 0) {
    InputNoteList().BeginUpdate();
    for (int N : Notes) InputNoteList().Add(Channel, N, Velocity);
    InputNoteList().EndUpdate();
  }
};

struct TPlayedNote {
  long long Block;  // block number
  int NoteNo;
  int Velocity;
  int Offset;
  int Length;
  double SamplePos;  // absolute note-on position (block start + offset)
};

// Plays consecutive blocks from the song position in samples, with tempo and sample rate as set.
// Several steps per block are asked for when Continue is set.
inline std::vector<TPlayedNote> PlayBlocks(TArpeggiator& Arp, double StartSample, long long Blocks,
                                           uint32_t Frames = 512, bool Continue = false) {
  std::vector<TPlayedNote> Out;
  for (long long b = 0; b < Blocks; ++b) {
    double SamplePos = StartSample + static_cast<double>(b) * Frames;
    Arp.SetSamplePos(SamplePos);
    Arp.SetPPQPos(SamplesToBeats(SamplePos, Arp.Tempo(), Arp.SampleRate()));
    bool Sounding = Arp.NextNote(Frames);
    while (true) {
      const TGeneratedNote& N = Arp.GeneratedNote();
      if (Sounding) Out.push_back({b, N.NoteNo(), N.Velocity(), N.Offset(), N.Length(), SamplePos + N.Offset()});
      if (!Continue || !Arp.StepTaken()) break;
      Sounding = Arp.NextNote(Frames, Arp.ContinueOffset());
    }
  }
  return Out;
}
