// The clipboard between processes: what one copies (a binary preset format, or text), another
// pastes, while the owner serves it from its pump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/BinClipboard.h"
#include "editor/bkEditorServices.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/platform_ui_x11/ClipboardTexts.h"
#include "tests/platform_ui_x11/X11TestHost.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Runs the peer with Args while this process keeps pumping (so it serves what it owns). With
// UntilLine, returns as soon as the peer printed that line and leaves it running (Peer is set).
std::string RunPeer(const std::vector<std::string>& Args, pid_t* Peer = nullptr, const std::string& UntilLine = "") {
  // The peer's path comes first, as the program to run. On a timeout the text read so far is
  // returned, so the caller's comparison fails instead of the test hanging.
  std::vector<std::string> all{CLIPBOARD_PEER};
  all.insert(all.end(), Args.begin(), Args.end());
  int out = -1;
  const pid_t pid = SpawnReading(all, out);
  if (pid == -1) return "spawn failed";
  std::string text;
  bool exited = false;
  // 1000 rounds of 5 ms give the peer at least 5 seconds.
  for (int i = 0; i < 1000 && !exited; ++i) {
    Pump(5);
    ReadAvailable(out, text);
    // The newline is part of the match, so a line that has only partly arrived does not count.
    // Peer must not be null when UntilLine is given, and it is set only here: callers assert on
    // the returned text before they use it, since kill with a pid of 0 signals the whole process
    // group.
    if (!UntilLine.empty() && text.find(UntilLine + "\n") != std::string::npos) {
      close(out);
      *Peer = pid;
      return text;
    }
    int status = 0;
    // WNOHANG keeps the loop pumping. A blocking wait could hang both sides, with the peer waiting
    // for clipboard data that this process hands out from its pump.
    if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
  }
  // Picks up what the peer printed between the last read and its end.
  ReadAvailable(out, text);
  close(out);
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return text;
}

// Blocks without pumping, so it suits only a peer that is about to end and needs nothing more from
// this process's clipboard.
void WaitFor(pid_t Peer) {
  int status = 0;
  waitpid(Peer, &status, 0);
}

void Stop(pid_t Peer) {
  kill(Peer, SIGTERM);
  WaitFor(Peer);
}

std::string ReadFile(const std::filesystem::path& P) {
  std::ifstream f(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class X11Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(InstallX11Backend());
    InstallEditorServices();
    Preset.SetFormatName("DicewalkPreset");
  }
  TBinClipboard Preset;
};

TEST_F(X11Clipboard, APresetCopiedHereIsPastedByAnotherProcess) {
  TMemoryStream s;
  // The zero byte and 0xFF would be cut off or altered if the data were handled as text anywhere
  // on the way.
  s.Assign(std::vector<uint8_t>{0x54, 0x50, 0x46, 0x30, 0x00, 0xFF, 0x10});
  Preset.Copy(s);
  EXPECT_TRUE(Preset.HasFormat());
  EXPECT_EQ(RunPeer({"paste", "DicewalkPreset"}), "5450463000ff10\n");
  EXPECT_EQ(RunPeer({"paste", "QuilleryPreset"}), "none\n") << "another format is not there";
  EXPECT_EQ(RunPeer({"paste-text", "-"}), "text:\n") << "the copy replaced every other content";
}

TEST_F(X11Clipboard, APresetCopiedByAnotherProcessIsPastedHere) {
  pid_t peer = 0;
  ASSERT_EQ(RunPeer({"copy", "DicewalkPreset", "0a0b0c", "3000"}, &peer, "copied"), "copied\n");
  EXPECT_TRUE(Preset.HasFormat());
  TBinClipboard other;
  other.SetFormatName("QuilleryPreset");
  EXPECT_FALSE(other.HasFormat());
  TMemoryStream s;
  // Starts with 100 bytes so that a paste which appends, or overwrites only the beginning, shows:
  // exactly the three pasted bytes must remain.
  s.Assign(std::vector<uint8_t>(100, 1));
  ASSERT_TRUE(Preset.Paste(s));
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0x0a, 0x0b, 0x0c}));
  kill(peer, SIGTERM);
  WaitFor(peer);
}

TEST_F(X11Clipboard, TextTravelsBothWaysAsUtf8) {
  Clipboard().SetAsText("Grüße → notes");
  EXPECT_FALSE(Preset.HasFormat());
  EXPECT_EQ(RunPeer({"paste-text", "-"}), "text:Grüße → notes\n");

  pid_t peer = 0;
  ASSERT_EQ(RunPeer({"copy-text", "Überall ünïcode", "3000"}, &peer, "copied"), "copied\n");
  EXPECT_EQ(Clipboard().AsText(), "Überall ünïcode");
  EXPECT_FALSE(Preset.HasFormat());
  kill(peer, SIGTERM);
  WaitFor(peer);
}

TEST_F(X11Clipboard, AnOwnerThatIsGoneLeavesNothingToPaste) {
  pid_t peer = 0;
  ASSERT_EQ(RunPeer({"copy", "DicewalkPreset", "01", "100"}, &peer, "copied"), "copied\n");
  // No signal is sent: the peer ends by itself, and the server drops the ownership together with
  // its window.
  WaitFor(peer);
  EXPECT_FALSE(Preset.HasFormat());
  TMemoryStream s;
  // A failed paste must leave the stream as it was, so the 7 is still expected below.
  s.Assign(std::vector<uint8_t>{7});
  EXPECT_FALSE(Preset.Paste(s));
  EXPECT_EQ(s.Bytes(), std::vector<uint8_t>{7});
}

TEST_F(X11Clipboard, LargeTextsOfOtherProgramsArriveWhole) {
  const std::filesystem::path dir = FreshScratchFolder("x11_clipboard_large");
  for (const std::string tool : {"xclip", "xsel"}) {
    if (!HaveTool(tool)) {
      ADD_FAILURE() << tool << " is not installed (scripts/setup installs it)";
      continue;
    }
    for (const size_t size : {size_t(2) << 20, size_t(20) << 20}) {
      const std::string text = LargeText(size);
      std::ofstream(dir / "text.txt", std::ios::binary) << text;
      // The temporary stream above is closed at the end of its statement, so the file is complete
      // before the owner reads it. The destructor stops this owner at the end of each round,
      // before the next one starts.
      TChildProcess owner(StartTextOwner(tool, dir / "text.txt"));
      ASSERT_NE(owner.Pid(), -1);
      ASSERT_TRUE(PumpUntil([] { return Clipboard().HasText(); }, 5000)) << tool;
      const std::string pasted = Clipboard().AsText();
      EXPECT_EQ(pasted.size(), text.size()) << tool << " " << size;
      // Comparing inside EXPECT_TRUE makes a mismatch print the tool and the size, not two texts
      // of up to 20 MB.
      EXPECT_TRUE(pasted == text) << tool << " " << size;
    }
  }
}

TEST_F(X11Clipboard, AnOwnerDyingHalfWayGivesNothingAndTheNextReadWorks) {
  const pid_t owner = StartDyingOwner();
  ASSERT_NE(owner, -1);
  // The owner announces 4 x 100000 bytes but ends after 3 pieces. The 300000 bytes already
  // received must be thrown away, not returned as if they were the whole text.
  EXPECT_EQ(Clipboard().AsText(), "");
  WaitFor(owner);
  pid_t peer = 0;
  ASSERT_EQ(RunPeer({"copy-text", "after the failure", "3000"}, &peer, "copied"), "copied\n");
  // A read that works straight after the broken one shows that nothing of the unfinished transfer
  // lingers.
  EXPECT_EQ(Clipboard().AsText(), "after the failure");
  Stop(peer);
}

TEST_F(X11Clipboard, LargeTextsCopiedHereArriveWholeInOtherPrograms) {
  ASSERT_TRUE(HaveTool("xclip")) << "xclip is not installed (scripts/setup installs it)";
  const std::filesystem::path dir = FreshScratchFolder("x11_clipboard_out");
  // Below and above what one request carries (16 MB on Xvfb): the second goes piece by piece.
  for (const size_t size : {size_t(2) << 20, size_t(20) << 20}) {
    const std::string text = LargeText(size);
    Clipboard().SetAsText(text);
    const pid_t reader = SpawnWriting({"/usr/bin/xclip", "-selection", "clipboard", "-o"}, dir / "out.txt");
    ASSERT_NE(reader, -1);
    int status = -1;
    // The reader gets its data from this process, so the wait has to pump. When the condition
    // holds, waitpid has already reaped the reader, which is why Stop is called only if it has not
    // ended.
    const bool ended = PumpUntil([&] { return waitpid(reader, &status, WNOHANG) == reader; }, 10000);
    if (!ended) Stop(reader);
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << size;
    const std::string got = ReadFile(dir / "out.txt");
    EXPECT_EQ(got.size(), text.size()) << size;
    EXPECT_TRUE(got == text) << size;
  }
}

}  // namespace
