/*
 * Checks that StartDetached hands its arguments to a new program exactly as given. The program is
 * a small script that records them in the file named by ARGS_OUT, and since it runs on its own,
 * the test waits for that file to appear.
 */
#include "platform/os/Process.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/TestFolder.h"

namespace {

// A program that writes each of its arguments on a line of its own to $ARGS_OUT.
std::string MakeRecorder(const TestFolder& T) {
  std::string Script = T / "bin/recorder";
  // The list is written under a .part name and then renamed, so the waiting side cannot pick up
  // half of it.
  TestFolder::WriteText(Script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ARGS_OUT.part\"\nmv \"$ARGS_OUT.part\" \"$ARGS_OUT\"\n");
  chmod(Script.c_str(), 0755);
  return Script;
}

std::string WaitForFile(const std::string& File) {
  // Gives up after 500 waits of 10 ms, about five seconds; the text is then empty and the
  // comparison fails.
  for (int I = 0; I < 500 && !std::filesystem::exists(File); ++I) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return TestFolder::ReadText(File);
}

}  // namespace

TEST(Process, StartDetachedPassesArgumentsUntouchedByAnyShell) {
  TestFolder T;
  std::string Recorder = MakeRecorder(T);
  setenv("ARGS_OUT", (T / "args").c_str(), 1);
  std::string Tricky = "https://example.org/?a=1&b=2;touch " + (T / "pwned") + " $(id) `id` 'q\"";
  ASSERT_TRUE(StartDetached({Recorder, Tricky, "second arg"}));
  EXPECT_EQ(WaitForFile(T / "args"), Tricky + "\nsecond arg\n");
  EXPECT_FALSE(std::filesystem::exists(T / "pwned"));
  EXPECT_FALSE(StartDetached({T / "bin/missing"}));
  EXPECT_FALSE(StartDetached({}));
}
