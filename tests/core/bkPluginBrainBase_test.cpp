/*
 * Tests the state shared by the plug-in brains: transport status, tempo, rate, meter, block
 * length, loop and the saved settings. Brains are created with a null module, and a subclass
 * records the start and stop actions. Setters note real changes in a set of pending events, which
 * can be read and written under two sets of names, ProcessEvent and Events. Loading from a stream
 * goes round the setters, so it leaves no events.
 */
#include "core/bkPluginBrainBase.h"

#include <gtest/gtest.h>

#include <string>

#include "core/bkPresetStream.h"

namespace {

// Records the start and stop actions instead of reaching a module.
class RecordingBrain : public TPluginBrainBase {
 public:
  using TPluginBrainBase::TPluginBrainBase;
  // Actions are appended in the order they ran, so a stop followed by a start reads "stop start ".
  std::string actions;
  void TransportStart() override { actions += "start "; }
  void TransportStop() override { actions += "stop "; }
};

TEST(bkPluginBrainBase, TransportStatusTransitions) {
  struct Case {
    TTransportStatus from, to;
    const char* actions;
  };
  // Entering tstOff_Run or tstOn from another status starts; entering tstOff or tstOn_Wait stops,
  // except from tstOff to tstOn_Wait. Only tstOff_Run to tstOn does both, with the stop first.
  // Setting the same status again does nothing.
  const Case cases[] = {
      {tstOff, tstOff, ""},                 {tstOff, tstOff_Run, "start "},
      {tstOff, tstOn, "start "},            {tstOff, tstOn_Wait, ""},
      {tstOff_Run, tstOff, "stop "},        {tstOff_Run, tstOff_Run, ""},
      {tstOff_Run, tstOn, "stop start "},   {tstOff_Run, tstOn_Wait, "stop "},
      {tstOn, tstOff, "stop "},             {tstOn, tstOff_Run, "start "},
      {tstOn, tstOn, ""},                   {tstOn, tstOn_Wait, "stop "},
      {tstOn_Wait, tstOff, "stop "},        {tstOn_Wait, tstOff_Run, "start "},
      {tstOn_Wait, tstOn, "start "},        {tstOn_Wait, tstOn_Wait, ""},
  };
  for (const Case& c : cases) {
    auto brain = TPluginBrainBase::Create<RecordingBrain>(nullptr);
    brain->SetTransportStatus(c.from);
    // Reaching the from status may itself run an action, which must not count.
    brain->actions.clear();
    brain->SetTransportStatus(c.to);
    EXPECT_EQ(brain->actions, c.actions) << int(c.from) << " -> " << int(c.to);
    EXPECT_EQ(brain->TransportStatus(), c.to);
  }
}

TEST(bkPluginBrainBase, ActionsStillSeeTheOldStatus) {
  struct SeeingBrain : TPluginBrainBase {
    using TPluginBrainBase::TPluginBrainBase;
    // Begins with a value that differs from the expected tstOff, so an action that did not run
    // fails the check.
    TTransportStatus seen = tstOn_Wait;
    void TransportStart() override { seen = TransportStatus(); }
  };
  auto brain = TPluginBrainBase::Create<SeeingBrain>(nullptr);
  brain->SetTransportStatus(tstOn);
  EXPECT_EQ(brain->seen, tstOff);
}

TEST(bkPluginBrainBase, StartsAsTheModuleExpects) {
  auto brain = TPluginBrainBase::Create<RecordingBrain>(nullptr);
  EXPECT_EQ(brain->TransportStatus(), tstOff);
  EXPECT_EQ(brain->Rate(), clock1_8);
  EXPECT_EQ(brain->Speed(), 1);
  EXPECT_EQ(brain->Swing(), 0);
  EXPECT_EQ(brain->Tempo(), 120);
  EXPECT_EQ(brain->SampleRate(), 44100);
  EXPECT_EQ(brain->TimeSigNumerator(), 4);
  EXPECT_EQ(brain->TimeSigDenominator(), 4);
  EXPECT_TRUE(brain->ProcessEvent().Empty());
  EXPECT_EQ(brain->Rates().Count(), 39);
  EXPECT_FALSE(brain->IsRunning());
  brain->Wait();  // nothing is processing: returns at once
}

TEST(bkPluginBrainBase, SettersRecordTheirChanges) {
  auto brain = TPluginBrainBase::Create<RecordingBrain>(nullptr);
  brain->SetPPQPos(4);
  brain->SetPPQPos(4);
  EXPECT_TRUE(brain->ProcessEvent().Empty());  // forward, then the same position: no restart
  // Moving back from 4 to 2 is what counts as a restart.
  brain->SetPPQPos(2);
  EXPECT_EQ(brain->ProcessEvent(), TProcessEvent({preRestart}));
  EXPECT_EQ(brain->Events(), TEvents({eventLoopRestarted}));

  brain->SetProcessEvent({});
  // These are the values already in place, so no event is recorded.
  brain->SetTempo(120);
  brain->SetRate(clock1_8);
  brain->SetTimeSigNumerator(4);
  EXPECT_TRUE(brain->ProcessEvent().Empty());
  brain->SetTempo(90);
  brain->SetRate(clock1_16);
  brain->SetTimeSigDenominator(8);
  EXPECT_EQ(brain->ProcessEvent(), TProcessEvent({preTempo, preClock, preTimeSig}));
  EXPECT_EQ(brain->Events(), TEvents({eventTempoChanged, eventRateChanged, eventTimeSigChanged}));

  // Replaces the whole set: the tempo and rate events are gone from the other view as well.
  brain->SetEvents({eventTimeSigChanged});
  EXPECT_EQ(brain->ProcessEvent(), TProcessEvent({preTimeSig}));
  brain->SetSpeed(2);
  EXPECT_EQ(brain->ProcessEvent(), TProcessEvent({preTimeSig}));  // speed records nothing

  brain->Init();
  EXPECT_TRUE(brain->ProcessEvent().Empty());
  EXPECT_EQ(brain->Rate(), clock1_8);
  EXPECT_EQ(brain->Speed(), 1);
}

TEST(bkPluginBrainBase, BlockLengthInQuarterNotes) {
  auto brain = TPluginBrainBase::Create<RecordingBrain>(nullptr);
  brain->SetSampleFramesBlock(512);
  // At 120 BPM and 44100 Hz a quarter note lasts 22050 samples; at 60 BPM it lasts 44100.
  EXPECT_DOUBLE_EQ(brain->SampleFramesBlockPPQ(), 512.0 / 22050);

  // After a tempo change the notepad's setter recomputes for the same length; the arpeggiator's
  // only for a new length.
  brain->SetTempo(60);
  // Both setters share one length. It is 512 already, so this call keeps the result worked out at
  // the old tempo, and the next one replaces it.
  brain->SetBlockSamples(512);
  EXPECT_DOUBLE_EQ(brain->BlockSamplesPPQ(), 512.0 / 22050);
  brain->SetSampleFramesBlock(512);
  EXPECT_DOUBLE_EQ(brain->SampleFramesBlockPPQ(), 512.0 / 44100);
  brain->SetTempo(120);
  brain->SetBlockSamples(256);
  EXPECT_DOUBLE_EQ(brain->BlockSamplesPPQ(), 256.0 / 22050);

  brain->SetSamplePos(1000);
  // The previous block's end is the position before this call plus the block length: 0 + 256 here,
  // then 1000 + 256 = 1256.
  EXPECT_EQ(brain->SamplePosPrevBlockEnd(), 256);
  brain->SetSamplePos(1256);
  EXPECT_EQ(brain->SamplePosPrevBlockEnd(), 1256);
}

TEST(bkPluginBrainBase, LoopIncludesBothEnds) {
  auto brain = TPluginBrainBase::Create<RecordingBrain>(nullptr);
  brain->SetLoopStartPPQPos(4);
  brain->SetLoopEndPPQPos(8);
  brain->SetPPQPos(4);
  // The position lies within the range, but an inactive loop contains nothing.
  EXPECT_FALSE(brain->IsInLoop());
  brain->SetLoopActive(true);
  struct Case {
    double pos;
    bool in;
  };
  for (Case c : {Case{3.999, false}, Case{4, true}, Case{6, true}, Case{8, true}, Case{8.001, false}}) {
    brain->SetPPQPos(c.pos);
    EXPECT_EQ(brain->IsInLoop(), c.in) << c.pos;
  }
}

TEST(bkPluginBrainBase, StreamRoundTripAndBadRate) {
  auto brain = TPluginBrainBase::Create<RecordingBrain>(nullptr);
  brain->SetRate(clock1_4t);
  brain->SetSpeed(3);
  brain->SetSwing(-20);
  TMemoryStream stream;
  TWriter writer(stream);
  brain->SaveToStream(writer);

  auto loaded = TPluginBrainBase::Create<RecordingBrain>(nullptr);
  // Writing left the position at the end, so it has to go back before reading.
  stream.SetPosition(0);
  TReader reader(stream);
  loaded->LoadFromStream(reader);
  EXPECT_EQ(loaded->Rate(), clock1_4t);
  EXPECT_EQ(loaded->Speed(), 3);
  EXPECT_EQ(loaded->Swing(), -20);
  EXPECT_TRUE(loaded->ProcessEvent().Empty());  // fields, not setters

  TMemoryStream bad;
  TWriter w(bad);
  w.WriteListBegin();
  // The bad rate comes first, ahead of a speed of 1 and a swing of 0, in the order in which the
  // fields are read.
  w.WriteInteger(42);
  w.WriteInteger(1);
  w.WriteInteger(0);
  w.WriteListEnd();
  bad.SetPosition(0);
  TReader r(bad);
  EXPECT_THROW(loaded->LoadFromStream(r), EReadError);
  // The rate is checked before it is stored, so a refused stream leaves the earlier one in place.
  EXPECT_EQ(loaded->Rate(), clock1_4t);
}

}  // namespace
