// The audio thread allocates nothing once the engine is created: this program counts every
// allocation (operator new and malloc alike) while the engine plays and its input notes change.

#include <gtest/gtest.h>

#include "core/bkRandom.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/ArpTestSupport.h"

namespace {
// A block of playing with every kind of change the audio thread makes: held notes come and go
// (one rebuild each), the random orders re-roll, the tempo changes, several steps per block.
void PlayWithChanges(TTestArpeggiator& A, int Blocks, long long& Played) {
  static const int Chord[] = {48, 52, 55, 59, 60, 62, 64, 67, 71, 72, 74, 76};
  double SamplePos = 0;
  for (int b = 0; b < Blocks; ++b) {
    // Every fifth block a key goes down or up: twelve notes held at most, one at least.
    if (b % 5 == 0) {
      int Key = (b / 5) % 24;
      if (Key < 12) {
        A.InputNoteList().BeginUpdate();
        A.InputNoteList().Add(b % 16, Chord[Key], 40 + b % 80);
        A.InputNoteList().EndUpdate();
      } else if (A.InputNoteList().Count() > 1) {
        A.InputNoteList().Remove(Chord[Key - 12]);
      }
    }
    if (b % 97 == 0) A.SetTempo(A.Tempo() == 120 ? 121 : 120);
    A.SetSamplePos(SamplePos);
    A.SetPPQPos(SamplesToBeats(SamplePos, A.Tempo(), A.SampleRate()));
    bool Sounding = A.NextNote(256);
    while (true) {
      if (Sounding) ++Played;
      if (!A.StepTaken()) break;
      Sounding = A.NextNote(256, A.ContinueOffset());
    }
    SamplePos += 256;
  }
}
}  // namespace

TEST(bkArpeggiatorAllocation, NextNoteAndInputNoteChangesAllocateNothingAfterCreation) {
  SetRandSeed(3);
  TTestArpeggiator A;
  A.SetArpNoteOrder(anoXross);
  A.SetOctaves(5);
  A.SetRest(16);
  A.SetRate(ndu1_64);
  A.Start();
  long long Played = 0;
  PlayWithChanges(A, 480, Played);  // warm-up, whole cycles of keys: twelve held at most

  A.SetArpNoteOrder(anoRandom);
  A.SetOctavesRandom(2);
  A.SetArpOctaveOrder(aooRandom);
  Played = 0;
  const long Allocations = AllocationCount::During([&] {
    PlayWithChanges(A, 4800, Played);
    A.Stop();
    A.Start();
    PlayWithChanges(A, 480, Played);
    // Far more notes than the warm-up ever held, with the chord's keys on top as many as the
    // plug-in lets in (most keys twice).
    A.InputNoteList().BeginUpdate();
    A.InputNoteList().Clear();
    for (int i = 0; i < static_cast<int>(TMidiNoteList::ReservedNotes) - 12; ++i)
      A.InputNoteList().Add(1 + i / 128, i % 128, 100);
    A.InputNoteList().EndUpdate();
    PlayWithChanges(A, 480, Played);
    A.InputNoteList().Clear();
    PlayWithChanges(A, 480, Played);
  });

  EXPECT_GT(Played, 500);
  EXPECT_EQ(Allocations, 0);
}
