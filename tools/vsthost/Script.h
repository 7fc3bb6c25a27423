// The test host's script: lines of commands, read and checked whole before a plug-in is loaded.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vsthost {

// The largest block the host processes at once.
constexpr int kMaxBlock = 1 << 20;

struct Command {
  int line = 0;
  std::string name;
  std::vector<std::string> args;  // without the "@N" of a MIDI command
  int64_t offset = 0;             // the "@N": samples after the current host clock
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// Splits one line into words: blanks separate, double quotes group (\" and \\ inside them),
// '#' outside quotes ends the line. Throws std::invalid_argument on an open quote.
std::vector<std::string> Tokenize(const std::string& line);

// Every command of the text, checked: known name, the right number and kind of arguments.
std::vector<Command> ParseScript(const std::string& text);

// Decimal or 0x-hexadecimal whole numbers, with an optional sign; the whole word must be used.
bool ParseInt(const std::string& word, int64_t& value);
bool ParseNumber(const std::string& word, double& value);
// "6D 6D 73 74" or "6d6d7374" (blanks optional between byte pairs).
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes);
std::string HexByte(uint8_t b);  // "0xF8"

// Replaces ${NAME} by the variable from `scriptDir` (SCRIPT_DIR) or the environment; an unknown
// name becomes empty.
std::string ExpandPath(const std::string& path, const std::string& scriptDir);

// True for the commands that set up the host before the plug-in is created.
bool IsSetupCommand(const std::string& name);

}  // namespace vsthost
