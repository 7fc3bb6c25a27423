#pragma once
// Large texts on the clipboard of other programs (xclip, xsel) and an owner that dies half-way,
// for the tests of pastes that take the selection's incremental transfer.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform_ui_x11/X11TestHost.h"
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

// The owner that dies half-way through handing its text over (DyingOwner.cpp), once it owns the
// clipboard; the layer is pumped meanwhile. -1 when it did not start or never came to own it.
inline pid_t StartDyingOwner() {
  int out = -1;
  const pid_t owner = SpawnReading({DYING_OWNER, "3", "100000"}, out);
  if (owner == -1) return -1;
  std::string said;
  const bool owns = PumpUntil([&] { ReadAvailable(out, said); return said == "copied\n"; }, 5000);
  close(out);
  if (owns) return owner;
  kill(owner, SIGKILL);
  waitpid(owner, nullptr, 0);
  return -1;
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
