/*
 * Builds MIDI records by hand and checks three uses of them: the printed line, the filter that
 * script expectations are matched with, and the pairing of note-ons with note-offs. No plug-in or
 * host is involved.
 */
#include "tools/vsthost/MidiRecord.h"

#include <gtest/gtest.h>

using namespace vsthost;

namespace {
// Only the time, the bytes and the sysex mark vary between tests; the block length is fixed at
// 512.
MidiRecord Event(int64_t time, std::vector<uint8_t> bytes, bool sysex = false) {
  MidiRecord r;
  r.time = time;
  r.bytes = std::move(bytes);
  r.sysex = sysex;
  r.blockLength = 512;
  return r;
}
}  // namespace

TEST(MidiRecord, PrintsEachKind) {
  struct Case {
    MidiRecord record;
    const char* line;
  } cases[] = {
      {Event(5, {0x91, 60, 100}), "out 5 note-on 1 60 100"},
      {Event(5, {0x90, 60, 0}), "out 5 note-off 0 60 0"},
      {Event(0, {0x85, 60, 64}), "out 0 note-off 5 60 64"},
      {Event(17, {0xC2, 5}), "out 17 program 2 5"},
      {Event(1, {0xE0, 0x00, 0x40}), "out 1 pitch-bend 0 8192"},
      {Event(1, {0xB3, 7, 99}), "out 1 cc 3 7 99"},
      {Event(1, {0xA0, 60, 9}), "out 1 poly-at 0 60 9"},
      {Event(1, {0xD4, 9}), "out 1 channel-at 4 9"},
      {Event(2, {0xF0, 1, 2, 0xF7}, true), "out 2 sysex 4-bytes"},
      {Event(3, {0xF8}), "out 3 raw 0xF8"},
  };
  // A note-on with velocity 0 prints as note-off. Pitch bend takes its low seven bits first: 0x00
  // and 0x40 give 0x40 * 128 = 8192.
  for (const auto& c : cases) EXPECT_EQ(FormatMidiRecord(c.record), c.line);
}

TEST(MidiFilter, SelectsByKindChannelDataAndTime) {
  const std::vector<MidiRecord> events = {Event(0, {0x90, 60, 100}), Event(100, {0x90, 64, 90}),
                                          Event(200, {0x80, 60, 0}), Event(200, {0x91, 60, 100})};
  auto count = [&](MidiKind kind, std::vector<std::string> words) {
    const MidiFilter f = ParseMidiFilter(kind, words, 0);
    int n = 0;
    // Matches yields 0 or 1, so the sum is the number of events selected.
    for (const auto& e : events) n += f.Matches(e);
    return n;
  };
  EXPECT_EQ(count(MidiKind::NoteOn, {}), 3);
  EXPECT_EQ(count(MidiKind::NoteOn, {"key", "60"}), 2);
  // Conditions add up: of the two note-ons for key 60, only the one on channel 1 is left.
  EXPECT_EQ(count(MidiKind::NoteOn, {"key", "60", "ch", "1"}), 1);
  EXPECT_EQ(count(MidiKind::NoteOn, {"vel", "90"}), 1);
  EXPECT_EQ(count(MidiKind::Any, {"at", "200"}), 2);
  // Of the times 0, 100, 200 and 200, only 100 lies in this range.
  EXPECT_EQ(count(MidiKind::Any, {"between", "1", "199"}), 1);
  EXPECT_EQ(count(MidiKind::NoteOff, {"d1", "60"}), 1);
  EXPECT_EQ(ParseMidiFilter(MidiKind::Any, {"count", "0"}, 0).count, 0);
  EXPECT_THROW(ParseMidiFilter(MidiKind::Any, {"between", "1"}, 0), std::invalid_argument);
}

TEST(HangingNotes, PairsNoteOffsWithTheirNoteOns) {
  HangingNotes h;
  h.Add(Event(0, {0x90, 60, 100}));
  h.Add(Event(0, {0x90, 60, 100}));  // the same key twice needs two note-offs
  h.Add(Event(10, {0x91, 60, 100}));
  h.Add(Event(20, {0x80, 60, 0}));
  h.Add(Event(30, {0x90, 60, 0}));  // velocity 0 ends a note too
  h.Add(Event(40, {0x80, 61, 0}));  // a note-off with nothing sounding is harmless
  // The note-offs at 20 and 30 end both notes on channel 0. Channels are kept apart, so the same
  // key on channel 1 sounds on.
  EXPECT_EQ(h.Sounding(), (std::vector<std::string>{"ch 1 key 60 (sent at 10)"}));
  h.Add(Event(50, {0x81, 60, 0}));
  EXPECT_TRUE(h.Sounding().empty());
}
