// Step timing and the notes of the steps: the grid, swing, shift, gate, velocity, probability,
// minimum length, loop cut and sync, free mode, and several steps in one block.

#include <gtest/gtest.h>

#include <cmath>

#include "core/bkRandom.h"
#include "tests/support/ArpTestSupport.h"

namespace {
// At 120 bpm and 44100 Hz a quarter note is 22050 samples.
constexpr double Quarter = 22050;

struct TArpTiming : ::testing::Test {
  TTestArpeggiator A;
  void SetUp() override {
    SetRandSeed(12345);
    A.Hold({60, 64, 67});
  }
  // One block at a quarter-note position.
  bool BlockAt(double PPQ, uint32_t Frames = 512) {
    A.SetPPQPos(PPQ);
    A.SetSamplePos(PPQ * Quarter);
    return A.NextNote(Frames);
  }
};
}  // namespace

TEST_F(TArpTiming, SixteenthsWithSwingInBlocksOf512) {
  A.SetSwing(50);
  A.Start();
  A.SetSamplePos(0);
  A.SetPPQPos(0);
  ASSERT_TRUE(A.NextNote(512));
  EXPECT_EQ(A.GeneratedNote().NoteNo(), 60);
  EXPECT_EQ(A.GeneratedNote().Offset(), 0);
  EXPECT_EQ(A.GeneratedNote().Length(), 5512);
  EXPECT_EQ(A.GeneratedNote().Velocity(), 100);
  EXPECT_EQ(A.CurrentNote().PPQEnd(), 0.25);
  EXPECT_EQ(A.StepNo, 1);
  EXPECT_EQ(A.SwingPPQ, 0.0625);
  EXPECT_EQ(A.NextNotePPQPos, 0.3125);

  for (int b = 1; b <= 12; ++b) {
    A.SetSamplePos(b * 512.0);
    A.SetPPQPos(b * 512.0 / Quarter);
    EXPECT_FALSE(A.NextNote(512)) << b;
  }
  A.SetSamplePos(6656);
  A.SetPPQPos(6656 / Quarter);
  ASSERT_TRUE(A.NextNote(512));
  EXPECT_EQ(A.GeneratedNote().NoteNo(), 64);
  EXPECT_EQ(A.GeneratedNote().Offset(), 235);
  EXPECT_EQ(A.GeneratedNote().Length(), 4133);
  EXPECT_EQ(A.StepNo, 2);
  EXPECT_EQ(A.NextNotePPQPos, 0.5);
}

TEST_F(TArpTiming, EmptySequenceChangesOnlyThePreviousPosition) {
  TTestArpeggiator Empty;
  Empty.SetPPQPos(3);
  EXPECT_FALSE(Empty.NextNote(512));
  EXPECT_EQ(Empty.PrevPPQPos(), 3);
  EXPECT_EQ(Empty.StepNo, -1);
  EXPECT_EQ(Empty.NextNotePPQPos, -1);
}

TEST_F(TArpTiming, StepsAtTheEdgesOfTheBlock) {
  A.Start();
  // A grid point just passed: played at once, with a negative offset.
  ASSERT_TRUE(BlockAt(1.0 + 100 / Quarter));
  EXPECT_EQ(A.GeneratedNote().Offset(), -100);
  // A step exactly at the block end belongs to this block.
  A.Start();
  A.CurrentNote().Init();
  ASSERT_TRUE(BlockAt(2.0 - 512 / Quarter));
  EXPECT_EQ(A.GeneratedNote().Offset(), 512);
}

TEST_F(TArpTiming, LongRateStartsOnTheNextQuarter) {
  A.SetRate(ndu1_2);
  A.Start();
  ASSERT_FALSE(BlockAt(0.3));
  EXPECT_EQ(A.NextNotePPQPos, 1.0);
  ASSERT_TRUE(BlockAt(1.0));
  EXPECT_EQ(A.GeneratedNote().Length(), 22049);  // up to 2.0, one sample early
  EXPECT_EQ(A.CurrentNote().PPQEnd(), 2.0);
  EXPECT_EQ(A.NextNotePPQPos, 2.0);
  ASSERT_TRUE(BlockAt(2.0));
  EXPECT_EQ(A.NextNotePPQPos, 4.0);
}

TEST_F(TArpTiming, GateAndMinimumLength) {
  struct TCase {
    TNoteDuration Rate;
    TNoteType Type;
    int Gate;
    int Length;
  };
  const TCase Cases[] = {
      {ndu1_16, ntyNormal, 200, 11024},  // twice the step
      {ndu1_16, ntyNormal, 50, 2755},
      {ndu1_128, ntyNormal, 100, 688},
      {ndu1_128, ntyNormal, 10, 344},     // a 1/256 at least
      {ndu1_128, ntyTriplet, 10, 229},    // of the current type
  };
  for (const TCase& C : Cases) {
    A.SetRate(C.Rate);
    A.SetRateType(C.Type);
    A.SetGate(C.Gate);
    A.Start();
    ASSERT_TRUE(BlockAt(0));
    EXPECT_EQ(A.GeneratedNote().Length(), C.Length) << C.Gate;
  }
  // Gate 200: the next step is still on time.
  A.SetRate(ndu1_16);
  A.SetRateType(ntyNormal);
  A.SetGate(200);
  A.Start();
  auto Notes = PlayBlocks(A, 0, 44);
  ASSERT_GE(Notes.size(), 2u);
  EXPECT_EQ(Notes[1].SamplePos, 5512.5 - 0.5);
}

TEST_F(TArpTiming, GateZeroAndProbabilitySilenceStepsButTheSequenceMovesOn) {
  for (auto [Gate, Probability] : {std::pair{0, 100}, {100, 0}}) {
    A.SetGate(Gate);
    A.SetNoteProbability(Probability);
    A.Start();
    auto Notes = PlayBlocks(A, 0, 86);  // two quarters
    EXPECT_TRUE(Notes.empty());
    EXPECT_EQ(A.StepNo, 8);
    EXPECT_EQ(A.NoteIndex, 1);  // 8 steps through a sequence of 6
  }
  A.SetGate(100);
  A.SetNoteProbability(100);
  A.Start();
  EXPECT_EQ(PlayBlocks(A, 0, 86).size(), 8u);
}

TEST_F(TArpTiming, RandomGateStaysWithinItsReducedSpread) {
  A.SetGateRandom(150);  // drawn from 100..200
  A.Start();
  auto Notes = PlayBlocks(A, 0, 2000);
  ASSERT_GT(Notes.size(), 80u);
  int Min = 1 << 30, Max = 0;
  for (const auto& N : Notes) {
    Min = std::min(Min, N.Length);
    Max = std::max(Max, N.Length);
  }
  EXPECT_GE(Min, 5512);
  EXPECT_LE(Max, 11024);
  EXPECT_GT(Max, 9000);
}

TEST_F(TArpTiming, VelocityScale) {
  struct TCase {
    int Scale;
    int Random;
    int Min, Max;
  };
  const TCase Cases[] = {
      {-100, 0, 0, 0},  // still a note, with velocity 0
      {100, 0, 127, 127},
      {-50, 0, 50, 50},
      {50, 0, 114, 114},
      {80, 100, 122, 127},  // 80 plus 0..100, capped at 100 %
  };
  for (const TCase& C : Cases) {
    A.SetVelocityScale(C.Scale);
    A.SetVelocityRandom(C.Random);
    A.Start();
    auto Notes = PlayBlocks(A, 0, 200);
    ASSERT_FALSE(Notes.empty());
    for (const auto& N : Notes) {
      EXPECT_GE(N.Velocity, C.Min) << C.Scale;
      EXPECT_LE(N.Velocity, C.Max) << C.Scale;
    }
  }
}

TEST_F(TArpTiming, VelocityModes) {
  TTestArpeggiator V;
  V.SetOctaves(1);
  V.InputNoteList().BeginUpdate();
  V.InputNoteList().Add(0, 64, 90);
  V.InputNoteList().Add(0, 60, 30);
  V.InputNoteList().Add(0, 67, 60);
  V.InputNoteList().EndUpdate();
  V.SetVelocityFixed(77);
  const std::pair<TArpVelocityMode, std::vector<int>> Cases[] = {
      {avmAsPlayed, {30, 90, 60}},  // up: 60, 64, 67
      {avmFirst, {90, 90, 90}},     {avmLast, {60, 60, 60}},   {avmHigh, {90, 90, 90}},
      {avmLow, {30, 30, 30}},       {avmAverage, {60, 60, 60}}, {avmFixed, {77, 77, 77}},
  };
  for (const auto& [Mode, Expected] : Cases) {
    V.SetVelocityMode(Mode);
    V.Start();
    std::vector<int> Got;
    for (const auto& N : PlayBlocks(V, 0, 32)) Got.push_back(N.Velocity);
    EXPECT_EQ(Got, Expected) << int(Mode);
  }
}

TEST_F(TArpTiming, SwingDelaysOddStepsAndShortensThem) {
  for (int Swing : {0, 50, 100}) {
    A.SetSwing(Swing);
    A.Start();
    auto Notes = PlayBlocks(A, 0, 130);
    ASSERT_GE(Notes.size(), 4u);
    double Delay = 0.25 * Swing / 200 * Quarter;
    EXPECT_NEAR(Notes[1].SamplePos, 0.25 * Quarter + Delay, 0.5) << Swing;
    EXPECT_NEAR(Notes[2].SamplePos, 0.5 * Quarter, 0.5) << Swing;
    EXPECT_NEAR(Notes[3].SamplePos, 0.75 * Quarter + Delay, 0.5) << Swing;
    EXPECT_EQ(Notes[1].Length, std::lround(0.25 * Quarter - Delay) - 1) << Swing;  // still ends on the grid
    EXPECT_EQ(Notes[2].Length, 5512) << Swing;
  }
}

TEST_F(TArpTiming, ShiftBothWays) {
  A.SetShift(50);
  A.Start();
  auto Late = PlayBlocks(A, 0, 100);
  ASSERT_GE(Late.size(), 3u);
  EXPECT_NEAR(Late[0].SamplePos, 0.125 * Quarter, 0.5);
  EXPECT_NEAR(Late[1].SamplePos, 0.375 * Quarter, 0.5);

  // Half a step early: the first step's early start has passed, so it keeps its place and is
  // half a step shorter; the others start early.
  A.SetShift(-50);
  A.Start();
  auto Early = PlayBlocks(A, 0, 100);
  ASSERT_GE(Early.size(), 3u);
  EXPECT_EQ(Early[0].SamplePos, 0);
  EXPECT_EQ(Early[0].Length, 2755);
  EXPECT_NEAR(Early[1].SamplePos, 0.125 * Quarter, 0.5);
  EXPECT_EQ(Early[1].Length, 5512);
  EXPECT_NEAR(Early[2].SamplePos, 0.375 * Quarter, 0.5);
}

TEST_F(TArpTiming, TransposeBeyondTheRangeSilencesTheStepButKeepsItsTiming) {
  TTestArpeggiator T;
  T.Hold({120});
  T.SetTranspose(12);  // 132 and 144
  T.Start();
  T.SetPPQPos(0);
  EXPECT_FALSE(T.NextNote(512));
  EXPECT_TRUE(T.StepTaken());
  EXPECT_EQ(T.CurrentNote().PPQEnd(), 0.25);
  EXPECT_EQ(T.StepNo, 1);
  T.SetTranspose(-12);  // 108 and 120 sound; the sequence goes on after the silent step
  auto Notes = PlayBlocks(T, 512, 12);
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_EQ(Notes[0].NoteNo, 120);
  EXPECT_NEAR(Notes[0].SamplePos, 0.25 * Quarter, 0.5);
}

TEST_F(TArpTiming, RandomOrderReshufflesEachPassOnceOrderKeepsIt) {
  for (TArpNoteOrder Order : {anoRandom, anoRandomOnce}) {
    SetRandSeed(99);
    A.SetArpNoteOrder(Order);
    A.Start();
    auto Notes = PlayBlocks(A, 0, 43 * 16);  // 16 quarters, 64 steps
    ASSERT_EQ(Notes.size(), 64u);
    int Changed = 0;
    for (size_t Pass = 1; Pass < 10; ++Pass)
      for (size_t i = 0; i < 6; ++i)
        if (Notes[Pass * 6 + i].NoteNo != Notes[i].NoteNo) ++Changed;
    if (Order == anoRandom)
      EXPECT_GT(Changed, 0);
    else
      EXPECT_EQ(Changed, 0);
  }
}

TEST_F(TArpTiming, TempoChangeRestartsTheSequence) {
  A.Start();
  auto Before = PlayBlocks(A, 0, 20);  // 60, 64
  ASSERT_EQ(Before.size(), 2u);
  A.SetTempo(120.0001);
  auto After = PlayBlocks(A, 20 * 512, 20);
  ASSERT_FALSE(After.empty());
  EXPECT_EQ(After[0].NoteNo, 60);
  EXPECT_FALSE(A.DoReset);
}

// Host loop from 0 to 3.5 quarters (77175 samples), quarter steps, gate 100.
TEST_F(TArpTiming, LoopEndCutsTheStepAndWaitsForTheWrap) {
  A.SetRate(ndu1_4);
  A.SetLoopActive(true);
  A.SetLoopStartPos(0);
  A.SetLoopEndPos(77175);
  A.Start();
  auto Notes = PlayBlocks(A, 0, 151);  // up to past the loop end
  ASSERT_EQ(Notes.size(), 4u);
  EXPECT_EQ(Notes[2].Length, 22049);
  EXPECT_EQ(Notes[3].SamplePos, 66150);
  EXPECT_EQ(Notes[3].Length, 11025);
  EXPECT_TRUE(A.SyncToLoopStart);
  // The host goes on past the loop end: nothing.
  EXPECT_TRUE(PlayBlocks(A, 151 * 512, 60).empty());
  // Back at the loop start: the sequence starts again from its first entry.
  A.SetLoopEndPos(1e9);
  auto Again = PlayBlocks(A, 0, 1);
  ASSERT_EQ(Again.size(), 1u);
  EXPECT_EQ(Again[0].NoteNo, 60);
  EXPECT_FALSE(A.SyncToLoopStart);
}

TEST_F(TArpTiming, LoopEndDropsANoteCutShorterThanA128th) {
  A.SetRate(ndu1_4);
  A.SetLoopActive(true);
  A.SetLoopEndPos(3 * Quarter + 600);  // 600 samples left for the step at 3.0
  A.Start();
  auto Notes = PlayBlocks(A, 0, 140);
  ASSERT_EQ(Notes.size(), 3u);
  EXPECT_TRUE(A.SyncToLoopStart);
}

TEST_F(TArpTiming, FreeModeStartsOnThe64thGridAndRunsAtItsSpeed) {
  struct TCase {
    int Speed;
    double Step;  // quarters between steps
  };
  for (const TCase& C : {TCase{100, 0.125}, TCase{-200, 0.5}}) {
    A.SetSpeed(C.Speed);
    A.Start();
    auto Notes = PlayBlocks(A, 1.003 * Quarter, 200);
    ASSERT_GE(Notes.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_NEAR(Notes[i].SamplePos, (1.0625 + i * C.Step) * Quarter, 0.5) << C.Speed << " step " << i;
  }
}

TEST_F(TArpTiming, BackToNormalSpeedResumesOnTheHostGrid) {
  A.SetSpeed(100);
  A.Start();
  auto Free = PlayBlocks(A, 0, 344);  // 8 quarters at twice the speed
  EXPECT_GE(Free.size(), 60u);
  A.SetSpeed(0);
  auto Synced = PlayBlocks(A, 344 * 512, 100);
  ASSERT_GE(Synced.size(), 4u);
  // The next sixteenth after the free step, not the free step count on the host's grid.
  EXPECT_LT(Synced[0].SamplePos - 344 * 512, 0.25 * Quarter + 512);
  for (size_t i = 1; i < Synced.size(); ++i) {
    double Grid = Synced[i].SamplePos / (0.25 * Quarter);
    EXPECT_NEAR(Grid, std::round(Grid), 1e-3);
  }
}

TEST_F(TArpTiming, BackToNormalSpeedWithoutACutStepKeepsNoteLengths) {
  A.SetSpeed(100);
  A.Start();
  PlayBlocks(A, 100 * Quarter, 100);  // far into the song
  A.SetSpeed(0);
  auto Synced = PlayBlocks(A, 100 * Quarter + 100 * 512, 200);
  ASSERT_FALSE(Synced.empty());
  for (const auto& N : Synced) EXPECT_LE(N.Length, 5512);
  EXPECT_EQ(A.FreeMode().PrevSpeed(), 0);
}

TEST_F(TArpTiming, BackToNormalSpeedAfterACutFreeStepStartsWhereItEnded) {
  A.SetSpeed(100);
  A.Start();
  PlayBlocks(A, 0, 10);
  A.FreeMode().SetNextPPQPos(0.30);  // left by a cut free step
  A.SetSpeed(0);
  A.CurrentNote().Init();
  A.SetPPQPos(0.30);
  A.SetSamplePos(0.30 * Quarter);
  ASSERT_TRUE(A.NextNote(512));
  EXPECT_EQ(A.GeneratedNote().Offset(), 0);
  EXPECT_EQ(A.CurrentNote().PPQEnd(), 0.5);  // lengthened up to the grid
  EXPECT_EQ(A.NextNotePPQPos, 0.5);
}

TEST(bkArpeggiatorBlocks, SeveralStepsInOneBlock) {
  TTestArpeggiator A;
  A.Hold({60, 64, 67});
  A.SetRate(ndu1_128);  // 689.0625 samples
  A.Start();
  auto Notes = PlayBlocks(A, 0, 20, 4096, true);
  // The first call looks one block back and finds a missed step (sent at the block start); the
  // further calls then play every step of the 81920 samples, none of the other missed ones.
  ASSERT_EQ(Notes.size(), 1u + 119u);
  EXPECT_LT(Notes[0].Offset, 0);
  for (size_t i = 1; i < Notes.size(); ++i) {
    EXPECT_NEAR(Notes[i].SamplePos, (i - 1) * 689.0625, 0.5) << i;
    EXPECT_GE(Notes[i].Offset, 0);
    EXPECT_LE(Notes[i].Offset, 4096);
  }
  // One step a block when the owner asks once.
  A.Start();
  EXPECT_EQ(PlayBlocks(A, 0, 20, 4096, false).size(), 20u);
}

TEST(bkArpeggiatorBlocks, FurtherCallsChangeNothingWhenStepsAreLongerThanTheBlock) {
  auto Run = [](bool Continue) {
    SetRandSeed(4242);
    TTestArpeggiator A;
    A.Hold({60, 64, 67, 71});
    A.SetArpNoteOrder(anoRandom);
    A.SetOctavesRandom(2);
    A.SetSwing(30);
    A.SetSwingRandom(40);
    A.SetShiftRandom(20);
    A.SetGateRandom(80);
    A.SetVelocityRandom(60);
    A.SetNoteProbability(80);
    A.SetLoopActive(true);
    A.SetLoopEndPos(40 * Quarter + 300);
    A.Start();
    auto Notes = PlayBlocks(A, 0, 2000, 512, Continue);
    return std::make_pair(Notes, A.NoteIndex);
  };
  auto Once = Run(false);
  auto Again = Run(true);
  ASSERT_EQ(Once.first.size(), Again.first.size());
  ASSERT_GT(Once.first.size(), 50u);
  for (size_t i = 0; i < Once.first.size(); ++i) {
    EXPECT_EQ(Once.first[i].NoteNo, Again.first[i].NoteNo);
    EXPECT_EQ(Once.first[i].SamplePos, Again.first[i].SamplePos);
    EXPECT_EQ(Once.first[i].Length, Again.first[i].Length);
    EXPECT_EQ(Once.first[i].Velocity, Again.first[i].Velocity);
  }
  EXPECT_EQ(Once.second, Again.second);
}
