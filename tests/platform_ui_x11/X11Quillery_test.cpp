// Quillery in vsthost, driven by real X input: a click into the notes opens the overlay, typed
// text (a non-Latin letter and a compose sequence among it) reaches the chunk with one automation
// event per change, text goes to and comes from another program through the clipboard, a click on
// another program's window closes the overlay, and Ctrl+Q closes it; Ctrl+Z brings notes lost to a
// keystroke back into the chunk; the scroll bar's thumb dragged down long notes reaches their end.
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

// Quillery in vsthost playing Script ("{DIR}" in it stands for the run's scratch folder): the
// editor window's id and place, for tests that drive it with the pointer and the keys.
class TQuilleryRun {
 public:
  TQuilleryRun(const std::string& Name, std::string Script) : FDir(FreshScratchFolder(Name)) {
    std::filesystem::create_directories(FDir / "home");
    for (size_t at = Script.find("{DIR}"); at != std::string::npos; at = Script.find("{DIR}"))
      Script.replace(at, 5, FDir.string());
    std::ofstream(FDir / "run.vst") << Script;
    FPid = SpawnWriting({VSTHOST, "play", QUILLERY, (FDir / "run.vst").string(), "--temp-home", (FDir / "home").string()},
                        FDir / "out.txt");
    const std::string window = Capture("timeout 10 xdotool search --sync --name 'vsthost editor' | head -1");
    Id = window.substr(0, window.find('\n'));
    const std::string geometry = Capture("xdotool getwindowgeometry --shell " + Id);
    auto field = [&](const char* F) {
      const size_t at = geometry.find(F);
      return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + std::strlen(F));
    };
    X = field("X=");
    Y = field("Y=");
    W = field("WIDTH=");
    H = field("HEIGHT=");
  }
  const std::filesystem::path& Dir() const { return FDir; }
  bool Started() const { return FPid != -1 && !Id.empty(); }
  bool WaitFor(int Px, int Py, uint32_t Rgb, int TimeoutMs = 15000) {
    return PumpUntil([&] { return Screen().Pixels(X + Px, Y + Py, 1, 1) == std::vector<uint32_t>{Rgb}; }, TimeoutMs);
  }
  // Waits for vsthost to end; its output.
  std::string Finish(int& Status) {
    waitpid(FPid, &Status, 0);
    return ReadFile(FDir / "out.txt");
  }

  std::string Id;
  int X = 0, Y = 0, W = 0, H = 0;

 private:
  std::filesystem::path FDir;
  pid_t FPid = -1;
  // One connection for the whole program: the private server ends when its last client leaves.
  static THostWindow& Screen() {
    static THostWindow screen(1200, 1000, 8, 8);
    return screen;
  }
};

constexpr uint32_t SteelGrey = 0x3D454D, Cream = 0xFFFBF0;

TEST(X11Quillery, TypingInTheOverlayReachesTheChunk) {
  SKIP_WITHOUT_DISPLAY();
  // The input method composes by the table of a UTF-8 locale.
  setenv("LC_ALL", "C.UTF-8", 1);
  // While the overlay is open its own loop runs inside the host's idle call, so the wait only
  // counts the time the overlay is closed.
  TQuilleryRun run("x11_quillery", "editor-open\neditor-wait 8000\nget-chunk program {DIR}/notes.bin\nprint-chunk\n");
  ASSERT_TRUE(run.Started());
  const std::string id = run.Id;
  // The screen shows the editor (its notes in Steel Grey) or the overlay over it (its rim in the
  // border colour, Cream): each step waits for what it needs, however slow the machine.
  auto waitFor = [&](int X, int Y, uint32_t Rgb) { return run.WaitFor(X, Y, Rgb); };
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
  const std::string out = run.Finish(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string notes = ReadFile(run.Dir() / "notes.bin");
  EXPECT_NE(notes.find(std::string("a b\xD0\xB6\xC3\xA9 from peer") + '\0'), std::string::npos) << out;
  size_t automations = 0;
  for (size_t at = out.find("automate 0"); at != std::string::npos; at = out.find("automate 0", at + 1)) ++automations;
  EXPECT_EQ(automations, 6u) << out;
}

TEST(X11Quillery, CtrlZBringsBackNotesAKeystrokeReplaced) {
  SKIP_WITHOUT_DISPLAY();
  TQuilleryRun run("x11_quillery_undo", "editor-open\neditor-wait 8000\nget-chunk program {DIR}/notes.bin\n");
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitFor(40, 20, SteelGrey)) << "the editor did not show";
  Xdo("mousemove --window " + run.Id + " 40 20 click 1");
  ASSERT_TRUE(run.WaitFor(0, 0, Cream)) << "the overlay did not open";
  Xdo("type --delay 60 'keep'");
  Xdo("key --delay 80 ctrl+a x ctrl+z");
  Pump(300);
  Xdo("key --delay 60 ctrl+q");
  EXPECT_TRUE(run.WaitFor(0, 0, SteelGrey)) << "Ctrl+Q did not close the overlay";
  int status = -1;
  const std::string out = run.Finish(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // "keep" as the last chunk's string: tag 06, length 4, the end of the list after it.
  EXPECT_EQ(ReadFile(run.Dir() / "notes.bin").substr(13), std::string("\x06\x04keep\0", 7)) << out;
  size_t automations = 0;
  for (size_t at = out.find("automate 0"); at != std::string::npos; at = out.find("automate 0", at + 1)) ++automations;
  EXPECT_EQ(automations, 6u) << out;  // four letters, the x, the undo
}

// 1 MB of notes: the thumb, taken at the top of the bar and dragged to its bottom, shows their end.
TEST(X11Quillery, TheThumbDraggedDownLongNotesReachesTheirEnd) {
  SKIP_WITHOUT_DISPLAY();
  std::string notes;
  for (int i = 0; notes.size() < (size_t(1) << 20); ++i)
    notes += "Line " + std::to_string(i) + " of the notes, with words to wrap at the edge of the window\r\n";
  notes += "tail\r\ntail\r\ntail\r\ntail\r\ntail";
  // The chunk: "mmst", the payload's length, "TPF0", list begin, the string with a 4-byte length
  // (tag 0C), end of list.
  auto u32 = [](size_t V) { return std::string{char(V), char(V >> 8), char(V >> 16), char(V >> 24)}; };
  const std::string payload = "TPF0\x01\x0C" + u32(notes.size()) + notes + '\0';
  const std::filesystem::path given = FreshScratchFolder("x11_quillery_thumb_notes") / "notes.bin";
  std::ofstream(given, std::ios::binary) << "mmst" + u32(payload.size()) + payload;
  TQuilleryRun run("x11_quillery_thumb", "set-chunk program " + given.string() +
                                             "\neditor-open\neditor-wait 6000\nget-chunk program {DIR}/notes.bin\n");
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitFor(40, 20, SteelGrey)) << "the editor did not show";
  Xdo("mousemove --window " + run.Id + " 40 20 click 1");
  ASSERT_TRUE(run.WaitFor(0, 0, Cream)) << "the overlay did not open";
  // The scroll bar is the text's right edge (17 px at 96 ppi, inside the padding and the margins).
  const int x = run.W - 12;
  Xdo("mousemove --window " + run.Id + " " + std::to_string(x) + " 12 mousedown 1");
  for (int y = 12; y < run.H; y += 25) {
    Xdo("mousemove --window " + run.Id + " " + std::to_string(x) + " " + std::to_string(y));
    Pump(30);
  }
  Xdo("mouseup 1");
  Pump(200);
  // A click on one of the last lines, End and a character: the text's last lines take it.
  Xdo("mousemove --window " + run.Id + " 60 " + std::to_string(run.H - 30) + " click 1");
  Xdo("key --delay 80 End exclam ctrl+q");
  EXPECT_TRUE(run.WaitFor(0, 0, SteelGrey)) << "Ctrl+Q did not close the overlay";
  int status = -1;
  const std::string out = run.Finish(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string chunk = ReadFile(run.Dir() / "notes.bin");
  const size_t mark = chunk.rfind("tail!");
  ASSERT_NE(mark, std::string::npos) << out;
  EXPECT_GT(mark + 40, chunk.size());
  EXPECT_EQ(chunk.size(), std::filesystem::file_size(given) + 1);  // the notes and the one character
}

}  // namespace
