// The MIDI output queue hands a block's events over in time order, whatever order they were
// queued in, and keeps the queue order among events at the same offset.
#include "platform/vst/VSTMidiOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TQueued {
  uint8_t Status;
  int Key;
  int Offset;
};

// "off60@392" for each event in the order the host gets them.
std::vector<std::string> HostOrder(const TVSTMidiOutput& Out) {
  std::vector<std::string> R;
  for (int i = 0; i < Out.Count(); ++i) {
    const vst::VstMidiEvent& e = Out.Event(i);
    const int kind = uint8_t(e.midiData[0]) & 0xF0;
    const char* name = kind == 0x90 ? "on" : kind == 0x80 ? "off" : "cc";
    R.push_back(name + std::to_string(int(e.midiData[1])) + "@" + std::to_string(e.deltaFrames));
  }
  return R;
}

}  // namespace

TEST(VSTMidiOutput, TheHostGetsTheEventsSortedByOffsetTiesInQueueOrder) {
  struct Case {
    const char* Name;
    uint32_t Block;
    std::vector<TQueued> Queued;
    std::vector<std::string> Expected;
  } cases[] = {
      {"a note-off due after the next note-on, queued before it",
       1024,
       {{0x80, 60, 394}, {0x90, 62, 392}, {0x80, 62, 700}},
       {"on62@392", "off60@394", "off62@700"}},
      {"a controller passed through ahead of the block's notes",
       1024,
       {{0xB0, 1, 450}, {0x80, 60, 392}, {0x90, 64, 392}},
       {"off60@392", "on64@392", "cc1@450"}},
      {"a repeated key: its note-off stays before its note-on at the same offset",
       512,
       {{0x90, 67, 0}, {0x80, 60, 100}, {0x90, 60, 100}, {0x80, 67, 100}},
       {"on67@0", "off60@100", "on60@100", "off67@100"}},
      {"offsets beyond the block land on its last frame in queue order, after earlier ones",
       256,
       {{0x80, 1, 300}, {0x90, 2, 255}, {0x80, 3, 256}, {0x90, 4, 10}},
       {"on4@10", "off1@255", "on2@255", "off3@255"}},
  };
  for (const Case& c : cases) {
    TVSTMidiOutput out;
    for (const TQueued& q : c.Queued) ASSERT_TRUE(out.Add(q.Status, 0, q.Key, 100, q.Offset));
    out.KeepWithin(c.Block);
    out.SortByTime();
    EXPECT_EQ(HostOrder(out), c.Expected) << c.Name;
  }
}

TEST(VSTMidiOutput, AFullQueueInReverseOrderSortsAndTheNextBlockStartsAfresh) {
  TVSTMidiOutput out;
  for (int i = 0; i < TVSTMidiOutput::MaxEvents; ++i)
    ASSERT_TRUE(out.Add(0xB0, 0, i & 0x7F, 0, (TVSTMidiOutput::MaxEvents - 1 - i) / 2));
  out.SortByTime();
  for (int i = 1; i < out.Count(); ++i) {
    const vst::VstMidiEvent& before = out.Event(i - 1);
    const vst::VstMidiEvent& after = out.Event(i);
    ASSERT_LE(before.deltaFrames, after.deltaFrames) << i;
    // Each offset holds two events, queued one after the other: the earlier one first.
    if (before.deltaFrames == after.deltaFrames)
      EXPECT_EQ((int(before.midiData[1]) + 1) & 0x7F, int(after.midiData[1])) << i;
  }
  out.Clear();
  out.Add(0x90, 0, 1, 100, 7);
  out.Add(0x80, 0, 2, 0, 3);
  EXPECT_EQ(HostOrder(out), (std::vector<std::string>{"on1@7", "off2@3"}));  // as queued until sorted
  out.SortByTime();
  EXPECT_EQ(HostOrder(out), (std::vector<std::string>{"off2@3", "on1@7"}));
}
