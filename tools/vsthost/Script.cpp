/*
 * Turns the text of a script into a list of checked commands, or throws a ScriptError with the
 * line of the first mistake. Each line is split into words, matched by its first word to a row of
 * kShapes, relieved of a trailing sample offset and then checked from the general to the special:
 * number and kind of arguments, MIDI ranges, rules of single commands. The later checks rely on
 * the earlier ones. The arguments stay words in the Command, and the parse functions outside the
 * unnamed namespace turn them into values.
 */
#include "tools/vsthost/Script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/vsthost/MidiRecord.h"

namespace vsthost {

namespace {

// Argument kinds: i whole number, n number, s any word; after '|' optional; a trailing '*'
// repeats the kind before it.
struct CommandShape {
  const char* name;
  const char* pattern;
  bool midi;  // takes "@N" and MIDI value ranges
};

// A new command needs a row here. Rules that a pattern cannot state, such as fixed words or
// limits, go into CheckWords.
constexpr CommandShape kShapes[] = {
    {"rate", "n", false},           {"block", "i", false},
    {"product", "s", false},        {"vendor", "s", false},
    {"tempo", "n", false},          {"meter", "ii", false},
    {"play", "", false},            {"stop", "", false},
    {"locate", "n", false},         {"locate-samples", "n", false},
    {"loop", "s|s", false},         {"note-on", "iii", true},
    {"note-off", "ii|i", true},     {"cc", "iii", true},
    {"program", "ii", true},        {"pitch-bend", "ii", true},
    {"poly-at", "iii", true},       {"channel-at", "ii", true},
    {"midi", "i|ii", true},         {"sysex", "i|i*", true},
    {"run", "n|s", false},
    {"stress-chunk", "is", false},  {"stress-param", "is", false},          {"input", "s|s", false},
    {"suspend", "", false},         {"resume", "", false},          {"reload", "", false},
    {"param", "sn", false},         {"print-param", "s", false},
    {"set-program", "i", false},    {"get-chunk", "s|s", false},
    {"set-chunk", "ss|s", false},   {"print-chunk", "", false},
    {"print-time", "", false},
    {"editor-rect", "", false},     {"editor-open", "", false},
    {"editor-idle", "|i", false},   {"editor-wait", "n", false},
    {"editor-close", "", false},    {"editor-snapshot", "s", false},
    {"editor-wait-file", "si", false},
    {"expect-editor-child", "", false}, {"expect-editor-size", "ii", false},
    {"expect-editor-pixel", "iis", false},     {"idle", "", false},
    {"can-do", "s", false},         {"dispatch", "i|iin", false},
    {"echo", "|s*", false},         {"clear", "", false},
    {"expect-note-on", "i|s*", false}, {"expect-note-off", "i|s*", false},
    {"expect", "s|s*", false},      {"expect-no-hanging-notes", "", false},
    {"expect-no-out-of-block", "", false}, {"expect-silence", "", false},
    {"expect-sound", "", false},
    {"expect-output-equals-input", "", false}, {"expect-param", "sn|n", false},
    {"expect-display", "ss", false}, {"expect-automate", "i|s*", false},
    {"expect-edit", "i|si", false},  {"expect-edits-paired", "", false},
    {"expect-size-window", "ii", false}, {"expect-time-filter", "i", false},
    {"expect-chunk-size", "i", false}, {"expect-chunk-hex", "s", false},
    {"expect-chunk-file", "s", false}, {"expect-idle-under", "n", false},
};

constexpr const char* kSetupCommands[] = {"rate", "block", "product", "vendor"};

const CommandShape* FindShape(const std::string& name) {
  for (const auto& shape : kShapes)
    if (name == shape.name) return &shape;
  return nullptr;
}

void CheckPattern(const CommandShape& shape, const std::vector<std::string>& args) {
  const std::string pattern = shape.pattern;
  // The kinds before '|' are required, and the mark itself is no kind: "i|iin" takes 1 to 4
  // arguments, "iii" exactly 3, and "s|s*" 1 or more.
  size_t required = pattern.find('|');
  if (required == std::string::npos) required = pattern.size();
  const bool repeats = !pattern.empty() && pattern.back() == '*';
  const size_t fixed = repeats ? pattern.size() - 1 : pattern.size();  // kinds before '*'
  const size_t maxArgs = repeats ? SIZE_MAX : fixed - (required < fixed ? 1 : 0);
  if (args.size() < required || args.size() > maxArgs)
    throw std::invalid_argument("wrong number of arguments for \"" + std::string(shape.name) + "\"");
  std::string kinds;
  for (char c : pattern)
    if (c != '|' && c != '*') kinds += c;
  for (size_t i = 0; i < args.size(); ++i) {
    // Arguments past the pattern take its last kind, the repeated one. An empty pattern allows no
    // arguments, so kinds.back() is not reached with kinds empty.
    const char kind = i < kinds.size() ? kinds[i] : kinds.back();
    int64_t iv;
    double nv;
    if (kind == 'i' && !ParseInt(args[i], iv))
      throw std::invalid_argument("\"" + args[i] + "\" is not a whole number");
    if (kind == 'n' && !ParseNumber(args[i], nv))
      throw std::invalid_argument("\"" + args[i] + "\" is not a number");
  }
}

int64_t IntArg(const std::vector<std::string>& args, size_t i) {
  // The answer of ParseInt is ignored, so this is only for arguments that CheckPattern has
  // accepted as kind i.
  int64_t v = 0;
  ParseInt(args[i], v);
  return v;
}

void CheckRange(const std::vector<std::string>& args, size_t i, int64_t low, int64_t high,
                const char* what) {
  // An optional argument that was left out passes, such as the third one of note-off. Both limits
  // are themselves allowed.
  if (i >= args.size()) return;
  const int64_t v = IntArg(args, i);
  if (v < low || v > high)
    throw std::invalid_argument(std::string(what) + " " + std::to_string(v) + " is outside " +
                                std::to_string(low) + ".." + std::to_string(high));
}

void CheckMidiRanges(const Command& c) {
  const auto& a = c.args;
  if (c.name == "midi" || c.name == "sysex") {
    for (size_t i = 0; i < a.size(); ++i) CheckRange(a, i, 0, 255, "byte");
    return;
  }
  // Channels count from 0. A pitch bend is one 14-bit number instead of two data bytes. Commands
  // with only two arguments pass the last check because CheckRange skips what is missing.
  CheckRange(a, 0, 0, 15, "channel");
  if (c.name == "pitch-bend") {
    CheckRange(a, 1, 0, 16383, "pitch bend");
    return;
  }
  CheckRange(a, 1, 0, 127, "data");
  CheckRange(a, 2, 0, 127, "data");
}

bool OneOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

// Checks that the pattern table cannot express.
void CheckWords(const Command& c) {
  const auto& a = c.args;
  double number;
  if (c.name == "loop") {
    // The pattern takes these arguments as words because of "off", so the numbers are tested here.
    // "loop 4 8" passes; "loop 8 8" has no length and fails.
    const bool off = a.size() == 1 && a[0] == "off";
    const bool range = a.size() == 2 && ParseNumber(a[0], number) && ParseNumber(a[1], number);
    if (!off && !range) throw std::invalid_argument("loop takes START END (quarters) or \"off\"");
    if (range) {
      double start, end;
      ParseNumber(a[0], start);
      ParseNumber(a[1], end);
      if (end <= start) throw std::invalid_argument("the loop end must lie after its start");
    }
  } else if (c.name == "run") {
    if (a.size() == 2 && !OneOf(a[1], {"samples", "blocks", "quarters"}))
      throw std::invalid_argument("run counts samples, blocks or quarters");
    double n;
    ParseNumber(a[0], n);
    if (n < 0) throw std::invalid_argument("run needs a count of 0 or more");
  } else if (c.name == "stress-chunk") {
    if (!OneOf(a[1], {"bank", "program"})) throw std::invalid_argument("a chunk is \"bank\" or \"program\"");
  } else if (c.name == "input") {
    const bool ok = (a.size() == 1 && OneOf(a[0], {"silence", "ramp"})) ||
                    (a.size() == 2 && OneOf(a[0], {"noise", "sine", "dc"}) &&
                     ParseNumber(a[1], number));
    if (!ok) throw std::invalid_argument("input is silence, ramp, noise SEED, sine HZ or dc VALUE");
  } else if (c.name == "get-chunk" || c.name == "set-chunk") {
    if (!OneOf(a[0], {"bank", "program"}))
      throw std::invalid_argument("a chunk is \"bank\" or \"program\"");
    // Three arguments can only be the hex form. With two, the second is a file name, but the bare
    // word hex is refused as a form without its bytes; a file of that name can be given as ./hex.
    if (c.name == "set-chunk" && a.size() == 3) {
      std::vector<uint8_t> bytes;
      if (a[1] != "hex" || !ParseHexBytes(a[2], bytes))
        throw std::invalid_argument("set-chunk takes a FILE or hex \"BYTES\"");
    } else if (c.name == "set-chunk" && a[1] == "hex") {
      throw std::invalid_argument("hex needs its bytes");
    }
  } else if (c.name == "block" || c.name == "rate") {
    // The answer of ParseNumber needs no test here, because CheckPattern has already refused words
    // that are not numbers.
    ParseNumber(a[0], number);
    if (number < 1) throw std::invalid_argument(c.name + " must be at least 1");
    if (c.name == "block" && number > kMaxBlock)
      throw std::invalid_argument("a block has at most " + std::to_string(kMaxBlock) + " samples");
  } else if (c.name == "tempo") {
    ParseNumber(a[0], number);
    if (number <= 0) throw std::invalid_argument("the tempo must be above 0");
  } else if (c.name == "meter") {
    if (IntArg(a, 0) < 1 || IntArg(a, 1) < 1) throw std::invalid_argument("a meter is NUM DEN, both above 0");
  } else if (c.name == "expect-note-on" || c.name == "expect-note-off") {
    ParseMidiFilter(MidiKind::Any, a, 1);
  } else if (c.name == "expect") {
    if (!MidiKindFromName(a[0])) throw std::invalid_argument("unknown event kind \"" + a[0] + "\"");
    ParseMidiFilter(MidiKind::Any, a, 1);
  } else if (c.name == "expect-automate") {
    // i is the next unread word. "5 0.25 count 2" moves it to 2 and has 4 words; "5 count 2"
    // leaves it at 1 and has 3. Both fit i + 2, and words after the count do not.
    size_t i = 1;
    if (i < a.size() && ParseNumber(a[i], number)) ++i;
    if (i < a.size()) {
      int64_t n;
      if (a.size() != i + 2 || a[i] != "count" || !ParseInt(a[i + 1], n))
        throw std::invalid_argument("expect-automate takes INDEX [VALUE] [count N]");
    }
  } else if (c.name == "expect-idle-under") {
    ParseNumber(a[0], number);
    if (number <= 0) throw std::invalid_argument("the limit must be above 0 ms");
  } else if (c.name == "expect-edit") {
    if (a.size() > 1 && a[1] != "count") throw std::invalid_argument("expect-edit takes INDEX [count N]");
  } else if (c.name == "expect-editor-pixel") {
    std::vector<uint8_t> rgb;
    // ParseHexBytes accepts other lengths as well, so the count is tested too: FF8000 gives the
    // three bytes needed.
    if (!ParseHexBytes(a[2], rgb) || rgb.size() != 3)
      throw std::invalid_argument("a pixel colour is RRGGBB");
  } else if (c.name == "expect-chunk-hex") {
    std::vector<uint8_t> bytes;
    if (!ParseHexBytes(a[0], bytes)) throw std::invalid_argument("\"" + a[0] + "\" is not hex bytes");
  }
}

}  // namespace

std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A comment starts only where a word could start: a#b stays one word, and a # inside quotes
      // is text.
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash escapes only a quote or another backslash; before other characters it stays
        // as text. Quotes with nothing between them give an empty word.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) throw std::invalid_argument("a quote is not closed");
      words.push_back(word);
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
        ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

bool ParseInt(const std::string& word, int64_t& value) {
  // Steps over one sign, so that -0x10 is seen as hex and gives -16. With more signs this stays 0
  // and strtoll refuses the word.
  const size_t digits = word.find_first_not_of("+-") == 1 ? 1 : 0;
  const bool hex = word.compare(digits, 2, "0x") == 0 || word.compare(digits, 2, "0X") == 0;
  const char* s = word.c_str();
  char* end = nullptr;
  errno = 0;
  // Base 10 unless 0x: a leading zero is not octal in a script ("@0100" is 100).
  const long long v = std::strtoll(s, &end, hex ? 16 : 10);
  // Refuses an overflow, a word without digits and trailing text such as 12a; `value` then keeps
  // what it had.
  if (word.empty() || errno != 0 || end == s || *end != '\0') return false;
  value = v;
  return true;
}

bool ParseNumber(const std::string& word, double& value) {
  if (word.empty()) return false;
  const char* s = word.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s, &end);
  // v != v holds only for NaN, which would slip through later limit tests because its comparisons
  // are false.
  if (errno != 0 || end == s || *end != '\0' || v != v) return false;
  value = v;
  return true;
}

bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // The first digit of a byte waits here; -1 means none is waiting. "9F 01,7f" and "9F017F" give
  // the same three bytes, while "9 F" and "9F0" fail. An empty text passes with no bytes, and
  // after a failure `bytes` may hold the part already read.
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (high >= 0) return false;  // a byte is always two digits
      continue;
    }
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(uint8_t(high * 16 + digit));
      high = -1;
    }
  }
  return high < 0;
}

std::string HexByte(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", unsigned(b));
  return text;
}

std::string ExpandPath(const std::string& path, const std::string& scriptDir) {
  std::string result;
  size_t i = 0;
  while (i < path.size()) {
    const size_t open = path.find("${", i);
    // npos both without "${" and with one that is not ended; either way the rest is copied as it
    // stands.
    const size_t close = open == std::string::npos ? open : path.find('}', open);
    if (close == std::string::npos) {
      result += path.substr(i);
      break;
    }
    result += path.substr(i, open - i);
    // For "${SCRIPT_DIR}/a.bin" open is 0 and close is 12, so the name is the 10 characters from
    // 2. A variable that is not set adds nothing, and inserted text is not expanded again.
    const std::string name = path.substr(open + 2, close - open - 2);
    if (name == "SCRIPT_DIR") {
      result += scriptDir;
    } else if (const char* value = std::getenv(name.c_str())) {
      result += value;
    }
    i = close + 1;
  }
  return result;
}

bool IsSetupCommand(const std::string& name) {
  for (const char* s : kSetupCommands)
    if (name == s) return true;
  return false;
}

std::vector<Command> ParseScript(const std::string& text) {
  std::vector<Command> commands;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so an error names the line as an editor shows it.
    ++number;
    try {
      std::vector<std::string> words = Tokenize(line);
      if (words.empty()) continue;
      Command c;
      c.line = number;
      c.name = words[0];
      const CommandShape* shape = FindShape(c.name);
      if (!shape) throw std::invalid_argument("unknown command \"" + c.name + "\"");
      words.erase(words.begin());
      // Only MIDI commands have an offset, and only as the last word. It is taken off before
      // CheckPattern counts the arguments; a lone @ stays and is refused there.
      if (shape->midi && !words.empty() && words.back().size() > 1 && words.back()[0] == '@') {
        if (!ParseInt(words.back().substr(1), c.offset) || c.offset < 0)
          throw std::invalid_argument("\"" + words.back() + "\" is not a sample offset @N (N >= 0)");
        words.pop_back();
      }
      c.args = std::move(words);
      // Has to come first: the checks after it index the arguments and parse them without asking
      // whether that worked.
      CheckPattern(*shape, c.args);
      if (shape->midi) CheckMidiRanges(c);
      CheckWords(c);
      commands.push_back(std::move(c));
    } catch (const std::invalid_argument& e) {
      // The helpers throw without knowing the line, which is added here. One error ends the
      // parsing, and the commands read so far are dropped.
      throw ScriptError(number, e.what());
    }
  }
  return commands;
}

}  // namespace vsthost
