// Runs a parsed script against a plug-in: creation with the script's setup, then every command
// in order, with the expectations checked as they come.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/vsthost/Output.h"
#include "tools/vsthost/PluginHost.h"
#include "tools/vsthost/Script.h"

namespace vsthost {

class Player {
 public:
  Player(PluginHost& host, Output& output, std::string scriptDir)
      : host_(host), output_(output), scriptDir_(std::move(scriptDir)) {}

  // Loads and creates the plug-in after the leading setup commands, runs the rest and closes
  // it. Answers the number of expectations that failed; throws HostFailure when the plug-in
  // cannot be loaded or created.
  int Play(const std::string& pluginPath, const std::vector<Command>& commands);

 private:
  // A command of the script; the table of them by name is Steps().
  using Step = void (*)(Player&, const Command&);
  static const std::map<std::string, Step>& Steps();
  void Execute(const Command& c);
  void QueueMidi(const Command& c, int status, std::initializer_list<int> data);
  void QueueBytes(const Command& c);
  void Run(const Command& c);
  void StressChunk(const Command& c);
  void StressParam(const Command& c);
  void SetInput(const Command& c);
  void SetParam(const Command& c);
  void PrintParam(const Command& c);
  void GetChunk(const Command& c);
  void SetChunk(const Command& c);
  void PrintChunk(const Command& c);
  void PrintTime(const Command& c);
  void PrintEditorRect(const Command& c);
  void OpenEditor(const Command& c);
  void IdleEditor(const Command& c);
  void DispatchAny(const Command& c);
  void Echo(const Command& c);
  void ExpectNote(const Command& c);
  void ExpectMidi(const Command& c);
  void ExpectNoHangingNotes(const Command& c);
  void ExpectNoOutOfBlock(const Command& c);
  void ExpectOutput(const Command& c);
  void ExpectParam(const Command& c);
  void ExpectDisplay(const Command& c);
  void ExpectAutomate(const Command& c);
  void ExpectEdit(const Command& c);
  void ExpectEditsPaired(const Command& c);
  void ExpectSizeWindow(const Command& c);
  void ExpectTimeFilter(const Command& c);
  void ExpectEditor(const Command& c);
  void ExpectChunk(const Command& c);
  void Fail(const Command& c, const std::string& why);
  // A parameter by index or by exact name; nullopt (after a FAIL line) when there is none.
  std::optional<int> ParamIndex(const Command& c, const std::string& word);
  void CheckMidi(const Command& c, const MidiFilter& filter);
  std::string Path(const std::string& word) const { return ExpandPath(word, scriptDir_); }

  PluginHost& host_;
  Output& output_;
  std::string scriptDir_;
  std::string pluginPath_;
  int failures_ = 0;
  bool ran_ = false;
  std::optional<std::vector<uint8_t>> chunk_;  // the last chunk got from the plug-in
  std::map<int, Command> limitCommands_;       // the expect-idle-under commands, by line
};

}  // namespace vsthost
