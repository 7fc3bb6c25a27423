// MIDI events as the test host keeps them: what the plug-in sent, when, and how expectations
// select among them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vsthost {

enum class MidiKind { NoteOn, NoteOff, CC, Program, PitchBend, PolyAftertouch, ChannelAftertouch, SysEx, Other, Any };

struct MidiRecord {
  int64_t time = 0;          // host clock: block start + deltaFrames
  std::vector<uint8_t> bytes;  // status and data; the whole message for system exclusive
  bool sysex = false;
  int32_t delta = 0;
  int32_t blockLength = 0;

  MidiKind Kind() const;
  int Channel() const { return bytes.empty() ? 0 : bytes[0] & 0x0F; }
  int Data1() const { return bytes.size() > 1 ? bytes[1] : 0; }
  int Data2() const { return bytes.size() > 2 ? bytes[2] : 0; }
  bool OutOfBlock() const { return delta < 0 || delta >= blockLength; }
};

// "note-on", "cc", ... as scripts and printed lines name them; nullopt for an unknown word.
std::optional<MidiKind> MidiKindFromName(const std::string& name);
const char* MidiKindName(MidiKind kind);

// One printed line: "out T note-on CH KEY VEL", "out T pitch-bend CH VALUE", ...
std::string FormatMidiRecord(const MidiRecord& record);

struct MidiFilter {
  MidiKind kind = MidiKind::Any;
  std::optional<int> channel, data1, data2;
  std::optional<int64_t> from, to;
  std::optional<int64_t> count;  // exactly this many; without it at least one

  bool Matches(const MidiRecord& record) const;
  std::string Describe() const;
};

// Reads "ch C", "key K", "d1 K", "vel V", "d2 V", "at T", "between A B", "count N" from words;
// throws std::invalid_argument naming the word it cannot use.
MidiFilter ParseMidiFilter(MidiKind kind, const std::vector<std::string>& words, size_t first);

// Note-ons still waiting for their note-off, by channel and key, counted over every event sent.
class HangingNotes {
 public:
  void Add(const MidiRecord& record);
  // "ch 0 key 60 (sent at 1024)" for every note still sounding.
  std::vector<std::string> Sounding() const;

 private:
  struct Open {
    int channel, key;
    int64_t time;
  };
  std::vector<Open> open_;
};

}  // namespace vsthost
