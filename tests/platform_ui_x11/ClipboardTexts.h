#pragma once
// Large texts on the clipboard of other programs (xclip, xsel), for the tests of pastes that take
// the selection's incremental transfer.

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ChildProcess.h"

// Numbered lines, so a piece lost, doubled or out of order shows.
inline std::string LargeText(size_t Bytes) {
  std::string text;
  text.reserve(Bytes + 64);
  for (size_t line = 0; text.size() < Bytes; ++line) text += "line " + std::to_string(line) + " of the large text\n";
  text.resize(Bytes);
  return text;
}

inline bool HaveTool(const std::string& Tool) {
  return std::system(("command -v " + Tool + " >/dev/null").c_str()) == 0;
}

// Another program owning the file's text, in the foreground until it is stopped: xclip hands large
// texts over in a few pieces, xsel in pieces of 4 KB.
inline pid_t StartTextOwner(const std::string& Tool, const std::filesystem::path& File) {
  const std::string command = Tool == "xclip" ? "exec xclip -quiet -selection clipboard -i '" + File.string() + "'"
                                              : "exec xsel --nodetach --clipboard --input < '" + File.string() + "'";
  return SpawnWriting({"/bin/sh", "-c", command + " 2>/dev/null"}, "/dev/null");
}

// A program the test started, stopped when the test is done with it (also when it fails early).
class TChildProcess {
 public:
  explicit TChildProcess(pid_t Pid) : FPid(Pid) {}
  ~TChildProcess() { Stop(); }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;
  pid_t Pid() const { return FPid; }
  void Stop() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
  }

 private:
  pid_t FPid;
};
