// Engine state, setters and their reactions, speed conversions, step length, and values that reach
// the engine from outside their ranges.

#include "arpeggiator/bkArpeggiator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/bkCommon.h"
#include "core/bkRandom.h"
#include "tests/support/ArpTestSupport.h"

// Drives the arpeggiator engine mostly through its setters and reads the result back from its
// public state, from the sequence it builds, or from the notes that PlayBlocks collects. Each test
// makes its own engine, so defaults apply unless a test changes them: 120 bpm at 44100 Hz, where a
// quarter is 22050 samples. The song position in quarters and the sample position are set
// separately and have to agree wherever a cut is converted to samples. A setter that cuts the
// playing step moves the end of CurrentNote, reports that end in samples through the
// OnAdjustNoteEnd callback and raises DoReset.
TEST(bkArpeggiator, NewEngineDefaults) {
  TTestArpeggiator A;
  EXPECT_EQ(A.Gate(), 100);
  EXPECT_EQ(A.NoteProbability(), 100);
  EXPECT_EQ(A.Octaves(), 2);
  EXPECT_EQ(A.Rate(), ndu1_16);
  EXPECT_EQ(A.RateType(), ntyNormal);
  EXPECT_EQ(A.Tempo(), 120);
  EXPECT_EQ(A.TimeSigNumerator(), 4);
  EXPECT_EQ(A.TimeSigDenominator(), 4);
  EXPECT_EQ(A.SampleRate(), 44100);
  EXPECT_EQ(A.VelocityFixed(), 100);
  EXPECT_EQ(A.ArpNoteOrder(), anoUp);
  EXPECT_EQ(A.ArpOctaveOrder(), aooUp);
  EXPECT_EQ(A.VelocityMode(), avmAsPlayed);
  EXPECT_FALSE(A.Latch());
  EXPECT_FALSE(A.Restart());
  EXPECT_EQ(A.Speed(), 0);
  // -1 stands for "not set" in the positions and indices, because 0 is a valid song position and a
  // valid sequence entry.
  EXPECT_EQ(A.NextNotePPQPos, -1);
  EXPECT_EQ(A.NoteIndex, -1);
  EXPECT_EQ(A.StepNo, -1);
  EXPECT_EQ(A.CurrentNote().PPQEnd(), -1);
  EXPECT_EQ(A.FreeMode().NextPPQPos(), -1);
  EXPECT_EQ(A.GeneratedNote().NoteNo(), -1);
  EXPECT_TRUE(A.InputNoteList().Duplicates());
  EXPECT_EQ(A.SysRates().Count(), 11);
  EXPECT_EQ(A.SysNoteOrders().Count(), 18);
  EXPECT_EQ(A.SysOctaveOrders().Count(), 8);
  EXPECT_EQ(A.SysVelocityModes().Count(), 7);
  EXPECT_EQ(A.SysRateTypes().Count(), 3);
}

// The cut falls at the block position itself: 2.5 quarters times 22050 is sample 55125. While
// DoReset is pending, the three further changes report no second end.
TEST(bkArpeggiator, TempoAndMeterChangesCutOnceUntilTheReset) {
  TTestArpeggiator A;
  std::vector<double> Ends;
  A.SetOnAdjustNoteEnd([&](double Pos) { Ends.push_back(Pos); });
  A.SetPPQPos(2.5);
  A.SetSamplePos(55125);

  A.SetTempo(120);  // same value: nothing
  A.SetTimeSigNumerator(4);
  EXPECT_TRUE(Ends.empty());
  EXPECT_FALSE(A.DoReset);

  A.SetTempo(120.0001);  // a tiny change still restarts
  EXPECT_EQ(Ends, std::vector<double>{55125});
  EXPECT_EQ(A.CurrentNote().PPQEnd(), 2.5);
  EXPECT_TRUE(A.DoReset);
  A.SetTempo(130);
  A.SetTimeSigNumerator(3);
  A.SetTimeSigDenominator(8);
  EXPECT_EQ(Ends.size(), 1u);
}

TEST(bkArpeggiator, RateChangeCutsAtTheNextQuarterOnlyWhilePlaying) {
  TTestArpeggiator A;
  std::vector<double> Ends;
  A.SetOnAdjustNoteEnd([&](double Pos) { Ends.push_back(Pos); });
  A.SetPPQPos(4.3);
  A.SetSamplePos(94815);
  A.SetRate(ndu1_8);  // no sequence: no cut
  EXPECT_TRUE(Ends.empty());
  EXPECT_FALSE(A.DoReset);

  A.Hold({60});
  A.SetRate(ndu1_16);
  // The cut waits for the next quarter after 4.3, which is 5.0. In samples that is 94815 + 0.7 *
  // 22050 = 110250.
  EXPECT_EQ(A.CurrentNote().PPQEnd(), 5.0);
  EXPECT_DOUBLE_EQ(Ends.at(0), 110250);
  EXPECT_TRUE(A.DoReset);

  // After a change of tempo the host's sample position is no longer the song position at today's
  // tempo: the end is 0.7 quarters on from where the host stands.
  Ends.clear();
  A.SetSamplePos(300000);
  A.SetRate(ndu1_8);
  EXPECT_DOUBLE_EQ(Ends.at(0), 300000 + 0.7 * 22050);

  // A triplet quarter is 2/3 of a quarter long, so the grid points around 4.3 are 4.0 and 14/3,
  // and the later one is taken.
  A.SetRateType(ntyTriplet);  // the quarter of the new type
  EXPECT_DOUBLE_EQ(A.CurrentNote().PPQEnd(), 14.0 / 3.0);
}

TEST(bkArpeggiator, RateChangeInFreeModeEndsTheStepAtMostAHalfNoteOn) {
  TTestArpeggiator A;
  A.Hold({60});
  A.SetSpeed(100);
  A.SetPPQPos(10);
  A.CurrentNote().SetPPQStart(9);
  A.CurrentNote().SetPPQLength(8);
  A.SetRate(ndu1_8);
  EXPECT_EQ(A.CurrentNote().PPQEnd(), 11);  // 9 + a half note
  // The next free step has to start where the shortened one ends, or a gap or an overlap would
  // follow.
  EXPECT_EQ(A.FreeMode().NextPPQPos(), 11);
  A.CurrentNote().SetPPQStart(9);
  A.CurrentNote().SetPPQLength(0.5);
  A.SetRate(ndu1_4);
  EXPECT_EQ(A.CurrentNote().PPQEnd(), 10);  // already over: the block position
}

TEST(bkArpeggiator, SpeedStoresTheSpeedItLeavesOnlyForZero) {
  TTestArpeggiator A;
  A.SetSpeed(100);
  A.SetSpeed(0);
  EXPECT_EQ(A.FreeMode().PrevSpeed(), 100);
  // Init clears the stored speed of 100. Going from 100 to -1 then stores nothing, although -1 is
  // outside free mode just as 0 is.
  A.FreeMode().Init();
  A.SetSpeed(100);
  A.SetSpeed(-1);
  EXPECT_EQ(A.FreeMode().PrevSpeed(), 0);

  // The band that counts as normal speed is lopsided: -2 to 0 follow the host grid, while 1 is
  // already free mode.
  for (auto [Speed, Free] : {std::pair{-300, true}, {-3, true}, {-2, false}, {-1, false}, {0, false}, {1, true}}) {
    A.SetSpeed(Speed);
    EXPECT_EQ(A.IsFreeMode(), Free) << Speed;
  }
}

TEST(bkArpeggiator, SpeedFactorsTextsAndParameterValues) {
  TTestArpeggiator A;
  EXPECT_EQ(A.SpeedDisplayValue(100), "1x");  // not in free mode
  EXPECT_EQ(A.VSTParameterValueToSpeedValue(100), 1.0f);
  // Any speed in free mode will do here; without it the conversion answers 1 for every value.
  // Above zero the factor is 1 + value / 100, below zero 1 + value / 400, so -3 gives 0.9925 and
  // both ends of the range lie at 300.
  A.SetSpeed(1);
  for (auto [Value, Factor] : {std::pair{-300, 0.25f}, {-3, 0.9925f}, {1, 1.01f}, {300, 4.0f},
                               {-1000, 0.25f}, {100000, 4.0f}})  // beyond the range: its ends
    EXPECT_FLOAT_EQ(A.VSTParameterValueToSpeedValue(Value), Factor) << Value;
  // The texts use the user's decimal separator, so the expected ones are built with it.
  std::string Sep = DecimalSeparator();
  EXPECT_EQ(A.SpeedDisplayValue(-300), "0" + Sep + "25x");
  EXPECT_EQ(A.SpeedDisplayValue(300), "4" + Sep + "00x");
  EXPECT_EQ(A.SpeedDisplayValue(-150), "0" + Sep + "63x");  // 0.625: the half goes up
  // The inverse uses the same two slopes: (2 - 1) * 100 = 100, but (0.5 - 1) * 400 = -200.
  for (auto [Factor, Value] : {std::pair{0.25f, -300}, {0.5f, -200}, {1.0f, 0}, {2.0f, 100}, {4.0f, 300}})
    EXPECT_EQ(A.SpeedValueToVSTParameterValue(Factor), Value) << Factor;
  EXPECT_EQ(A.SpeedValueToVSTParameterValue(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(bkArpeggiator, StepLength) {
  TTestArpeggiator A;
  EXPECT_EQ(A.StepLength(ndu1_16, false), 0.25);
  A.SetRateType(ntyTriplet);
  EXPECT_DOUBLE_EQ(A.StepLength(ndu1_16, false), 0.25 * 2 / 3);
  A.SetRateType(ntyDotted);
  EXPECT_EQ(A.StepLength(ndu1_16, false), 0.375);
  A.SetRateType(ntyNormal);
  // A whole note lasts one bar, so in 3/4 it is 3 quarters and not 4.
  A.SetTimeSigNumerator(3);
  EXPECT_EQ(A.StepLength(ndu1_1, false), 3);
  // Speed 100 doubles the pace and halves the step to 0.125. Passing true leaves the speed out and
  // gives the plain 0.25.
  A.SetSpeed(100);
  EXPECT_EQ(A.StepLength(ndu1_16, false), 0.125);
  EXPECT_EQ(A.StepLength(ndu1_16, true), 0.25);
  // A meter of 0/0 from a host counts as 4/4.
  A.SetTimeSigNumerator(0);
  A.SetTimeSigDenominator(0);
  EXPECT_EQ(A.StepLength(ndu1_1, true), 4);
}

TEST(bkArpeggiator, SettersThatRebuildTheSequence) {
  TTestArpeggiator A;
  A.Hold({60, 64, 67});
  EXPECT_EQ(A.Sequence().size(), 6u);

  // The index is put in the middle of the pass by hand, so that a restart, which sets it to -1,
  // can be told from a rebuild that goes on.
  A.NoteIndex = 2;
  A.SetOctavesRandom(2);  // no rebuild: the next pass draws
  EXPECT_EQ(A.NoteIndex, 2);
  A.SetOctavesRandom(0);  // rebuild with restart
  EXPECT_EQ(A.NoteIndex, -1);

  A.NoteIndex = 2;
  A.SetOctaves(1);  // Restart is off: goes on after the last note
  EXPECT_EQ(A.Sequence(), (std::vector<int>{60, 64, 67}));
  EXPECT_EQ(A.NoteIndex, 2);
  A.SetRest(1);
  EXPECT_EQ(A.Sequence(), (std::vector<int>{60, 64, 67, -1}));
  A.SetArpNoteOrder(anoDown);
  // The rest entry, -1, stays at the end of the pass when the order of the notes is reversed.
  EXPECT_EQ(A.Sequence(), (std::vector<int>{67, 64, 60, -1}));
  EXPECT_EQ(A.NoteIndex, -1);
  A.NoteIndex = 1;
  A.SetArpOctaveOrder(aooDown);
  EXPECT_EQ(A.NoteIndex, -1);
}

TEST(bkArpeggiator, LatchOffAndStopDropTheInputNotes) {
  TTestArpeggiator A;
  A.SetLatch(true);
  A.Hold({60, 64});
  A.NoteIndex = 1;
  A.SetLatch(false);
  EXPECT_EQ(A.InputNoteList().Count(), 0);
  EXPECT_TRUE(A.Sequence().empty());
  EXPECT_EQ(A.NoteIndex, -1);

  A.Hold({60});
  // A non-zero total is planted so that the clearing by Stop can be seen.
  A.FreeMode().SetTotalPPQ(5);
  A.Stop();
  EXPECT_EQ(A.InputNoteList().Count(), 0);
  EXPECT_TRUE(A.Sequence().empty());
  EXPECT_EQ(A.FreeMode().TotalPPQ(), 0);
}

TEST(bkArpeggiator, VelocityStatisticsFollowTheMode) {
  TTestArpeggiator A;
  A.InputNoteList().BeginUpdate();
  A.InputNoteList().Add(0, 60, 100);
  A.InputNoteList().Add(0, 64, 51);
  A.InputNoteList().EndUpdate();
  A.SetVelocityMode(avmAverage);
  // The average drops its fraction: 151 / 2 = 75.5 gives 75, and with the third note 152 / 3 gives
  // 50.
  EXPECT_EQ(A.VelocityAverage, 75);
  A.InputNoteList().Add(0, 67, 1);  // the input reaction recomputes the current mode's figure
  EXPECT_EQ(A.VelocityAverage, 50);
}

// Values from presets or hosts beyond the ranges the plug-in feeds.
TEST(bkArpeggiator, OutOfRangeValuesStayBounded) {
  TTestArpeggiator A;
  A.Hold({60, 64, 67});
  A.SetRest(1000000000);
  EXPECT_EQ(A.Sequence().size(), 6u + TArpeggiator::MaxRest);
  A.SetRest(-5);
  EXPECT_EQ(A.Sequence().size(), 6u);
  A.SetOctaves(1000000000);
  A.SetOctavesRandom(1000000000);
  // A non-zero random octave count does not rebuild the sequence by itself, so the rebuild is
  // called here. Both counts together still end at 5 octaves: 3 notes * 5 = 15 entries.
  A.BuildNoteIndexList(true);
  EXPECT_EQ(A.Sequence().size(), 15u);
  A.SetOctaves(-3);
  A.SetOctavesRandom(0);
  EXPECT_EQ(A.Sequence().size(), 3u);
  A.SetArpNoteOrder(static_cast<TArpNoteOrder>(200));  // an order the engine does not know: Up
  A.SetArpOctaveOrder(static_cast<TArpOctaveOrder>(99));
  EXPECT_EQ(A.Sequence(), (std::vector<int>{60, 64, 67}));

  // The extremes of int would overflow in a plain sum of a value and its random part. Some of
  // these settings can silence the steps, so the checks bound the notes that come out and not
  // their number.
  for (int Value : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    A.SetGate(Value);
    A.SetGateRandom(Value);
    A.SetShift(Value);
    A.SetShiftRandom(Value);
    A.SetSwing(Value);
    A.SetSwingRandom(Value);
    A.SetVelocityScale(Value);
    A.SetVelocityRandom(Value);
    A.SetVelocityFixed(Value);
    A.SetTranspose(Value);
    A.Start();
    auto Notes = PlayBlocks(A, 0, 200);
    for (const TPlayedNote& N : Notes) {
      EXPECT_GE(N.Velocity, 0);
      EXPECT_LE(N.Velocity, 127);
      EXPECT_GE(N.NoteNo, 0);
      EXPECT_LE(N.NoteNo, 127);
    }
  }
}

TEST(bkArpeggiator, UnusableTempoOrPositionGivesNoNotes) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  for (double Tempo : {0.0, -120.0, NaN, Inf}) {
    TTestArpeggiator A;
    A.Hold({60});
    A.SetTempo(Tempo);
    A.SetPPQPos(1);
    A.SetSamplePos(22050);
    EXPECT_FALSE(A.NextNote(512)) << Tempo;
    // A refused block takes no step at all, unlike a silenced step, which returns false as well
    // but still moves the sequence on.
    EXPECT_FALSE(A.StepTaken());
    A.SetRate(ndu1_4);  // the cut has no sample position to send
  }
  for (double Pos : {NaN, Inf}) {
    TTestArpeggiator A;
    A.Hold({60});
    A.SetPPQPos(Pos);
    EXPECT_FALSE(A.NextNote(512));
  }
  TTestArpeggiator A;
  A.Hold({60});
  A.SetSampleRate(0);
  EXPECT_FALSE(A.NextNote(512));
}

TEST(bkArpeggiator, MeterOfZeroPlaysAsFourFour) {
  TTestArpeggiator A;
  A.Hold({60});
  A.SetRate(ndu1_1);
  A.SetTimeSigNumerator(0);
  A.SetTimeSigDenominator(0);
  A.Start();
  auto Notes = PlayBlocks(A, 0, 1000);
  // 1000 blocks of 512 are 512000 samples, so steps start at 0, 88200 and so on up to 441000. Each
  // note ends one sample before the next step.
  ASSERT_EQ(Notes.size(), 6u);  // one whole note every 88200 samples
  EXPECT_EQ(Notes[1].SamplePos, 88200);
  EXPECT_EQ(Notes[0].Length, 88199);
}
