#include "tools/vsthost/Transport.h"

#include <gtest/gtest.h>

using namespace vsthost;
using namespace vst;

TEST(Transport, PositionFollowsSamplesAtEachTempo) {
  Transport t(44100);
  t.Play();
  t.Advance(22050);  // one quarter at 120 BPM
  EXPECT_DOUBLE_EQ(t.PpqPos(), 1.0);
  t.SetTempo(60);
  t.Advance(22050);  // half a quarter at 60 BPM
  EXPECT_DOUBLE_EQ(t.PpqPos(), 1.5);
  EXPECT_DOUBLE_EQ(t.SamplePos(), 44100.0);
  // Many small blocks give the same position as one large one (no summed rounding).
  Transport u(44100);
  u.SetTempo(137);
  u.Play();
  for (int i = 0; i < 1000; ++i) u.Advance(441);
  EXPECT_DOUBLE_EQ(u.PpqPos(), 441000.0 * 137 / 60 / 44100);
}

TEST(Transport, StandsStillWhileStopped) {
  Transport t(48000);
  t.Locate(2);
  t.Advance(4800);
  EXPECT_DOUBLE_EQ(t.PpqPos(), 2.0);
  EXPECT_DOUBLE_EQ(t.SamplePos(), 48000.0);  // 2 quarters at 120 BPM
}

TEST(Transport, BarStartFollowsTheMeter) {
  struct Case {
    int num, den;
    double ppq, barStart;
  } cases[] = {
      {4, 4, 3.99, 0}, {4, 4, 4.0, 4}, {3, 4, 7.0, 6}, {6, 8, 7.0, 6}, {7, 8, 3.5, 3.5},
      {4, 4, -1.0, -4},  // pre-roll
  };
  for (const auto& c : cases) {
    Transport t;
    t.SetMeter(c.num, c.den);
    t.Locate(c.ppq);
    EXPECT_DOUBLE_EQ(t.BarStart(), c.barStart) << c.num << "/" << c.den << " at " << c.ppq;
  }
  // A change of meter counts its bars from the bar it falls in.
  Transport t;
  t.Locate(9);  // inside the third 4/4 bar, which starts at 8
  t.SetMeter(3, 4);
  t.Locate(12);
  EXPECT_DOUBLE_EQ(t.BarStart(), 11.0);
}

TEST(Transport, LoopCutsTheBlockAndWrapsToItsStart) {
  Transport t(44100);
  t.SetLoop(1, 2);  // samples 22050 .. 44100
  t.Locate(1);
  t.Play();
  int64_t played = 0;
  while (played < 22050 - 512) {
    ASSERT_EQ(t.BlockLength(512), 512);
    t.Advance(512);
    played += 512;
  }
  const int64_t rest = 22050 - played;
  EXPECT_EQ(t.BlockLength(512), rest);
  t.Advance(rest);
  EXPECT_DOUBLE_EQ(t.PpqPos(), 1.0);
  EXPECT_DOUBLE_EQ(t.SamplePos(), 22050.0);
  // Located past the loop end, the transport plays on.
  t.Locate(3);
  EXPECT_EQ(t.BlockLength(512), 512);
  t.Advance(512);
  EXPECT_GT(t.PpqPos(), 3.0);
  // Stopped, no cut.
  t.Locate(1.99);
  t.Stop();
  EXPECT_EQ(t.BlockLength(512), 512);
}

TEST(Transport, TimeInfoFlagsFollowTheFilter) {
  Transport t(44100);
  t.SetTempo(90);
  t.SetMeter(3, 4);
  t.SetLoop(0, 8);
  t.Locate(5);
  t.Play();
  VstTimeInfo info = t.TimeInfo(0x2E06, false);
  EXPECT_EQ(info.flags, kVstTransportChanged | kVstTransportPlaying | kVstTransportCycleActive |
                            kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid);
  EXPECT_DOUBLE_EQ(info.ppqPos, 5.0);
  EXPECT_DOUBLE_EQ(info.samplePos, 5.0 * 44100 * 60 / 90);
  EXPECT_DOUBLE_EQ(info.tempo, 90.0);
  EXPECT_DOUBLE_EQ(info.barStartPos, 3.0);
  EXPECT_EQ(info.timeSigNumerator, 3);
  EXPECT_EQ(info.timeSigDenominator, 4);
  // Not asked for, still given (hosts fill the record), but not marked valid.
  EXPECT_DOUBLE_EQ(info.cycleEndPos, 8.0);
  EXPECT_FALSE(info.flags & kVstCyclePosValid);
  // Strict: what was not asked for stays zero.
  info = t.TimeInfo(kVstPpqPosValid, true);
  EXPECT_DOUBLE_EQ(info.ppqPos, 5.0);
  EXPECT_EQ(info.tempo, 0.0);
  EXPECT_EQ(info.cycleEndPos, 0.0);
  EXPECT_EQ(info.timeSigNumerator, 0);
  t.ClearChanged();
  EXPECT_FALSE(t.TimeInfo(0, false).flags & kVstTransportChanged);
  t.Stop();
  EXPECT_EQ(t.TimeInfo(0, false).flags, kVstTransportChanged | kVstTransportCycleActive);
}
