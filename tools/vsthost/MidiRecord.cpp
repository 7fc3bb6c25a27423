/*
 * Sorts recorded MIDI messages into kinds, prints them, and picks them out with filters written as
 * script words. MidiRecord::Kind is the base of it all: the formatter, the filter and the
 * hanging-note tracker ask it and don't look at the status byte themselves. ParseMidiFilter builds
 * a filter from words, Matches applies it to one record, and Describe turns it back into text. One
 * name table serves both parsing and printing.
 */
#include "tools/vsthost/MidiRecord.h"

#include <stdexcept>

#include "tools/vsthost/Script.h"

namespace vsthost {

namespace {
struct KindName {
  MidiKind kind;
  const char* name;
};
// Lookups in either direction take the first match, so each kind and each name should appear once.
constexpr KindName kKindNames[] = {
    {MidiKind::NoteOn, "note-on"},         {MidiKind::NoteOff, "note-off"},
    {MidiKind::CC, "cc"},                  {MidiKind::Program, "program"},
    {MidiKind::PitchBend, "pitch-bend"},   {MidiKind::PolyAftertouch, "poly-at"},
    {MidiKind::ChannelAftertouch, "channel-at"}, {MidiKind::SysEx, "sysex"},
    {MidiKind::Other, "raw"},              {MidiKind::Any, "any"},
};
}  // namespace

MidiKind MidiRecord::Kind() const {
  // The flag is tested before the bytes, so a system-exclusive record keeps its kind even when it
  // is empty.
  if (sysex) return MidiKind::SysEx;
  if (bytes.empty()) return MidiKind::Other;
  switch (bytes[0] & 0xF0) {
    // MIDI lets a note-on with velocity 0 stand for a note-off, so it must close a note here too.
    case 0x90: return Data2() == 0 ? MidiKind::NoteOff : MidiKind::NoteOn;
    case 0x80: return MidiKind::NoteOff;
    case 0xB0: return MidiKind::CC;
    case 0xC0: return MidiKind::Program;
    case 0xE0: return MidiKind::PitchBend;
    case 0xA0: return MidiKind::PolyAftertouch;
    case 0xD0: return MidiKind::ChannelAftertouch;
    default: return MidiKind::Other;
  }
}

std::optional<MidiKind> MidiKindFromName(const std::string& name) {
  for (const auto& k : kKindNames)
    if (name == k.name) return k.kind;
  return std::nullopt;
}

const char* MidiKindName(MidiKind kind) {
  for (const auto& k : kKindNames)
    if (kind == k.kind) return k.name;
  return "?";
}

std::string FormatMidiRecord(const MidiRecord& r) {
  std::string line = "out " + std::to_string(r.time) + " " + MidiKindName(r.Kind());
  auto add = [&](int v) { line += " " + std::to_string(v); };
  switch (r.Kind()) {
    case MidiKind::NoteOn:
    case MidiKind::NoteOff:
    case MidiKind::CC:
    case MidiKind::PolyAftertouch:
      add(r.Channel()), add(r.Data1()), add(r.Data2());
      break;
    case MidiKind::Program:
    case MidiKind::ChannelAftertouch:
      add(r.Channel()), add(r.Data1());
      break;
    case MidiKind::PitchBend:
      // The first data byte holds the low seven bits: 0 and 64 give 8192, the centre position.
      add(r.Channel()), add(r.Data1() | (r.Data2() << 7));
      break;
    case MidiKind::SysEx:
      line += " " + std::to_string(r.bytes.size()) + "-bytes";
      break;
    default:
      for (uint8_t b : r.bytes) line += " " + HexByte(b);
      break;
  }
  return line;
}

bool MidiFilter::Matches(const MidiRecord& r) const {
  // Each condition that is set must hold, and one left unset accepts everything. The time range
  // includes both ends. The count is not tested here, since it concerns a number of records and
  // not a single one.
  if (kind != MidiKind::Any && r.Kind() != kind) return false;
  if (channel && r.Channel() != *channel) return false;
  // Pitch bend is written and printed as one 14-bit value.
  const int d1 = r.Kind() == MidiKind::PitchBend ? (r.Data1() | (r.Data2() << 7)) : r.Data1();
  if (data1 && d1 != *data1) return false;
  if (data2 && r.Data2() != *data2) return false;
  if (from && r.time < *from) return false;
  if (to && r.time > *to) return false;
  return true;
}

std::string MidiFilter::Describe() const {
  std::string text = MidiKindName(kind);
  if (channel) text += " ch " + std::to_string(*channel);
  if (data1) text += " d1 " + std::to_string(*data1);
  if (data2) text += " d2 " + std::to_string(*data2);
  // Equal ends print as "at", the way they were written. With only one end set, the missing one
  // prints as 0 or "end".
  if (from && to && *from == *to)
    text += " at " + std::to_string(*from);
  else if (from || to)
    text += " between " + std::to_string(from.value_or(0)) + " " + (to ? std::to_string(*to) : "end");
  if (count) text += " count " + std::to_string(*count);
  return text;
}

// Reads words from index `first` on, each keyword taking the number or numbers after it. A keyword
// given twice keeps its last value, and an unknown word or a missing number throws
// invalid_argument.
MidiFilter ParseMidiFilter(MidiKind kind, const std::vector<std::string>& words, size_t first) {
  MidiFilter filter;
  filter.kind = kind;
  auto number = [&](size_t i) {
    int64_t v = 0;
    // The word quoted is the one just before the gap: "ch" with nothing after it names "ch", while
    // "between 100" names "100".
    if (i >= words.size() || !ParseInt(words[i], v))
      throw std::invalid_argument("a whole number must follow \"" + words[i - 1] + "\"");
    return v;
  };
  for (size_t i = first; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "ch") filter.channel = int(number(++i));
    else if (w == "key" || w == "d1") filter.data1 = int(number(++i));
    else if (w == "vel" || w == "d2") filter.data2 = int(number(++i));
    else if (w == "at") filter.from = filter.to = number(++i);
    else if (w == "between") {
      filter.from = number(++i);
      filter.to = number(++i);
    } else if (w == "count") filter.count = number(++i);
    else throw std::invalid_argument("unknown filter word \"" + w + "\"");
  }
  return filter;
}

// Keeps one entry per note-on, even for a key already sounding. Key 60 sent at 0 and again at 100
// needs two note-offs; after one, the note sent at 100 is still listed.
void HangingNotes::Add(const MidiRecord& r) {
  const MidiKind kind = r.Kind();
  if (kind == MidiKind::NoteOn) {
    open_.push_back({r.Channel(), r.Data1(), r.time});
  } else if (kind == MidiKind::NoteOff) {
    // The oldest open note of that key ends first; a note-off with nothing open is harmless.
    for (auto it = open_.begin(); it != open_.end(); ++it)
      if (it->channel == r.Channel() && it->key == r.Data1()) {
        // Erasing invalidates the iterator, so the loop must stop here; stopping also lets one
        // note-off end just one note.
        open_.erase(it);
        break;
      }
  }
}

std::vector<std::string> HangingNotes::Sounding() const {
  std::vector<std::string> texts;
  for (const auto& n : open_)
    texts.push_back("ch " + std::to_string(n.channel) + " key " + std::to_string(n.key) +
                    " (sent at " + std::to_string(n.time) + ")");
  return texts;
}

}  // namespace vsthost
