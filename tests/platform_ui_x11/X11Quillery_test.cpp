// Quillery in vsthost, driven by real X input: a click into the notes opens the overlay, typed
// text (a non-Latin letter and a compose sequence among it) reaches the chunk with one automation
// event per change, text goes to and comes from another program through the clipboard, a click on
// another program's window closes the overlay, and Ctrl+Q closes it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform_ui_x11/X11TestHost.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::string ReadFile(const std::filesystem::path& P) {
  std::ifstream f(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(X11Quillery, TypingInTheOverlayReachesTheChunk) {
  SKIP_WITHOUT_DISPLAY();
  const std::filesystem::path dir = FreshScratchFolder("x11_quillery");
  std::filesystem::create_directories(dir / "home");
  {
    // The host's idle calls go on while the overlay is open: the wait covers the whole session.
    std::ofstream script(dir / "typing.vst");
    script << "editor-open\neditor-wait 25000\nget-chunk program " << (dir / "notes.bin").string()
           << "\nprint-chunk\n";
  }
  // The input method composes by the table of a UTF-8 locale.
  setenv("LC_ALL", "C.UTF-8", 1);
  const pid_t pid = SpawnWriting({VSTHOST, "play", QUILLERY, (dir / "typing.vst").string(), "--temp-home",
                                  (dir / "home").string()},
                                 dir / "out.txt");
  ASSERT_NE(pid, -1);
  const std::string window = Capture("timeout 10 xdotool search --sync --name 'vsthost editor' | head -1");
  ASSERT_FALSE(window.empty());
  const std::string id = window.substr(0, window.find('\n'));
  // The screen shows the editor (its notes in Steel Grey) or the overlay over it (its rim in the
  // border colour, Cream): each step waits for what it needs, however slow the machine.
  THostWindow screen(1200, 1000, 8, 8);
  const std::string geometry = Capture("xdotool getwindowgeometry --shell " + id);
  auto field = [&](const char* Name) {
    const size_t at = geometry.find(Name);
    return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + std::strlen(Name));
  };
  const int wx = field("X="), wy = field("Y=");
  auto waitFor = [&](int X, int Y, uint32_t Rgb) {
    return PumpUntil([&] { return screen.Pixels(wx + X, wy + Y, 1, 1) == std::vector<uint32_t>{Rgb}; }, 15000);
  };
  constexpr uint32_t SteelGrey = 0x3D454D, Cream = 0xFFFBF0;
  ASSERT_TRUE(waitFor(40, 20, SteelGrey)) << "the editor did not show";
  Xdo("mousemove --window " + id + " 40 20 click 1");  // into the notes: the overlay opens
  ASSERT_TRUE(waitFor(0, 0, Cream)) << "the overlay did not open";
  Xdo("type --delay 60 'a b\xD0\xB6'");
  // A compose sequence through the input method: Compose, apostrophe, e gives U+00E9.
  Xdo("key --delay 80 Multi_key apostrophe e");
  Pump(300);
  // Another program's text comes in, and the whole text goes out to it.
  FILE* copier = popen((std::string(CLIPBOARD_PEER) + " copy-text ' from peer' 2500").c_str(), "r");
  ASSERT_NE(copier, nullptr);
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, copier), nullptr);  // "copied": the peer owns the clipboard
  Xdo("key --delay 60 ctrl+v");
  pclose(copier);
  Xdo("key --delay 60 ctrl+a ctrl+c");
  // The editor takes the keys in its own time (a loaded machine is slow): ask until it answers.
  std::string pasted;
  for (int i = 0; i < 20 && pasted != "text:a b\xD0\xB6\xC3\xA9 from peer\n"; ++i) {
    Pump(150);
    pasted = Capture(std::string(CLIPBOARD_PEER) + " paste-text -");
  }
  EXPECT_EQ(pasted, "text:a b\xD0\xB6\xC3\xA9 from peer\n");
  // A click on another program's window closes the overlay and reaches that window (the overlay
  // holds no grab); typing then changes nothing.
  THostWindow other(700, 100, 200, 200);
  other.WatchPresses();
  Pump(200);
  // Held as long as a person holds a click: the overlay looks at the buttons every 100 ms.
  Xdo("mousemove 750 150 mousedown 1 sleep 0.25 mouseup 1");
  EXPECT_TRUE(waitFor(0, 0, SteelGrey)) << "the overlay stayed open";
  EXPECT_EQ(other.Presses(), 1) << "the press did not reach the window under the pointer";
  Xdo("type --delay 60 'z'");
  // Opened again, Ctrl+Q closes it.
  Xdo("mousemove --window " + id + " 40 20 click 1");
  ASSERT_TRUE(waitFor(0, 0, Cream));
  Xdo("key --delay 60 ctrl+q");
  EXPECT_TRUE(waitFor(0, 0, SteelGrey)) << "Ctrl+Q did not close the overlay";
  Xdo("type --delay 60 'y'");
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string out = ReadFile(dir / "out.txt");
  const std::string notes = ReadFile(dir / "notes.bin");
  EXPECT_NE(notes.find(std::string("a b\xD0\xB6\xC3\xA9 from peer") + '\0'), std::string::npos) << out;
  size_t automations = 0;
  for (size_t at = out.find("automate 0"); at != std::string::npos; at = out.find("automate 0", at + 1)) ++automations;
  EXPECT_EQ(automations, 6u) << out;
}

}  // namespace
