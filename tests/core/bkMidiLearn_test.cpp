#include "core/bkMidiLearn.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct FakeInput : IMidiLearnControl {
  float value = 0;
  bool highlight = false;
  float Value() const override { return value; }
  void SetValue(float Value) override { value = Value; }
  void SetHighlight(bool Value) override { highlight = Value; }
};

TEST(bkMidiLearn, InitReturnsEveryFieldToIdle) {
  TMidiLearn learn;
  learn.SetStatus(mlsOctave);
  learn.SetChannel(3);
  learn.SetNoteNo(60);
  learn.SetLearnParameter("Gate");
  learn.SetTeachCC(7);
  learn.SetTeachCCChannel(2);
  learn.TeachCCValue();
  learn.Init();
  EXPECT_EQ(learn.Status(), mlsNone);
  EXPECT_EQ(learn.Channel(), 0);
  EXPECT_EQ(learn.NoteNo(), -1);
  EXPECT_EQ(learn.LearnParameter(), "");
  EXPECT_EQ(learn.TeachCC(), -1);
  EXPECT_EQ(learn.TeachCCChannel(), 0);
  EXPECT_EQ(learn.TeachCCValue(), 0);  // the ramp restarted: 0.2 rounds to 0
}

TEST(bkMidiLearn, ControlValuesGoThroughTheInputs) {
  TMidiLearn learn;
  EXPECT_EQ(learn.ControlValue(), -1);
  EXPECT_EQ(learn.ControlChannelValue(), -1);
  learn.SetControlValue(5);  // ignored: no input

  FakeInput note, channel;
  learn.SetControl(&note);
  learn.SetControlChannel(&channel);
  EXPECT_TRUE(note.highlight);

  learn.SetStatus(mlsOctave);
  learn.SetControlValue(62);
  EXPECT_EQ(note.value, 5);
  learn.SetStatus(mlsNote);
  learn.SetControlValue(62);
  EXPECT_EQ(note.value, 62);
  learn.SetControlChannelValue(9);
  EXPECT_EQ(channel.value, 9);

  note.value = 2.5f;
  EXPECT_EQ(learn.ControlValue(), 3);  // half away from zero
  note.value = -2.5f;
  EXPECT_EQ(learn.ControlValue(), -3);
}

TEST(bkMidiLearn, TeachRampRisesByOneEveryFiveReadsAndWraps) {
  TMidiLearn learn;
  learn.SetTeachCC(1);
  int values[8];
  for (int& v : values) v = learn.TeachCCValue();
  const int expected[8] = {0, 0, 1, 1, 1, 1, 1, 2};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(values[i], expected[i]) << "read " << i + 1;

  learn.SetTeachCC(1);
  int last = 0, reads = 0, top = -1;
  while (reads < 700) {
    const int v = learn.TeachCCValue();
    ++reads;
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 127);
    if (v == 127 && top < 0) top = reads;
    if (v < last) break;
    last = v;
  }
  EXPECT_EQ(top, 633);
  EXPECT_EQ(reads, 635);
  EXPECT_EQ(last, 127);
}

TEST(bkMidiLearn, InitOnTheInputsThreadUnhighlightsAtOnce) {
  TMidiLearn learn;
  FakeInput input;
  learn.SetControl(&input);
  learn.Init();
  EXPECT_FALSE(input.highlight);
  EXPECT_FALSE(learn.HighlightPending());
  EXPECT_EQ(learn.Control(), nullptr);
}

TEST(bkMidiLearn, InitOnAnotherThreadLeavesTheUnhighlightToTheInputsThread) {
  TMidiLearn learn;
  FakeInput input;
  learn.SetControl(&input);
  std::thread([&] { learn.Init(); }).join();
  EXPECT_TRUE(input.highlight);  // not touched from the other thread
  EXPECT_EQ(learn.Control(), nullptr);
  EXPECT_TRUE(learn.HighlightPending());
  learn.ApplyHighlight();
  EXPECT_FALSE(input.highlight);
  EXPECT_FALSE(learn.HighlightPending());

  // A pending un-highlight never undoes a newer highlight of the same input.
  learn.SetControl(&input);
  std::thread([&] { learn.Init(); }).join();
  learn.SetControl(&input);
  learn.ApplyHighlight();
  EXPECT_TRUE(input.highlight);

  // Inputs that go away are forgotten without being touched.
  std::thread([&] { learn.Init(); }).join();
  learn.ForgetControls();
  input.highlight = true;
  learn.ApplyHighlight();
  EXPECT_TRUE(input.highlight);
}

}  // namespace
