// Quillery in vsthost, driven by real X input: a click into the notes opens the overlay, typed
// text (a non-Latin letter and a compose sequence among it) reaches the chunk with one automation
// event per change, text goes to and comes from another program through the clipboard, a click on
// another program's window closes the overlay, and Ctrl+Q closes it; Ctrl+Z brings notes lost to a
// keystroke back into the chunk; the scroll bar's thumb dragged down long notes reaches their end;
// large pastes arrive whole, and a failed one keeps the notes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/Clipboard.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/platform_ui_x11/ClipboardTexts.h"
#include "tests/platform_ui_x11/X11TestHost.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::string ReadFile(const std::filesystem::path& P) {
  std::ifstream f(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Quillery in vsthost: the editor as the screen shows it (its notes in Steel Grey, or the overlay
// over it with its rim in the border colour, Cream); each step waits for what it needs, however
// slow the machine. The host idles the editor until the test is done with it (Finish), then takes
// the chunk.
class TQuilleryInHost {
 public:
  static constexpr uint32_t SteelGrey = 0x3D454D, Cream = 0xFFFBF0;

  // A host left running by a step that failed ends with the test.
  ~TQuilleryInHost() {
    if (FPid > 0 && waitpid(FPid, nullptr, WNOHANG) == 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
  }

  // Before: script lines run before the editor opens (a chunk set, say).
  void Start(const std::filesystem::path& Dir, const std::string& Before = "") {
    // The tests read the clipboard through the layer's own connection, which stays open and so
    // keeps the private server up from one test to the next.
    ASSERT_TRUE(InstallX11Backend());
    Clipboard().HasText();
    FDir = Dir;
    std::filesystem::create_directories(Dir / "home");
    // A run before in the same folder left its word to end: this host would end at once.
    std::filesystem::remove(Dir / "done");
    {
      std::ofstream script(Dir / "notes.vst");
      script << Before << "editor-open\neditor-wait-file " << (Dir / "done").string()
             << " 240000\nget-chunk program " << (Dir / "notes.bin").string()
             << "\nprint-chunk\n";
    }
    // The input method composes by the table of a UTF-8 locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    FPid = SpawnWriting({VSTHOST, "play", QUILLERY, (Dir / "notes.vst").string(), "--temp-home", (Dir / "home").string()},
                        Dir / "out.txt");
    ASSERT_NE(FPid, -1);
    const std::string window = Capture("timeout 10 xdotool search --sync --name 'vsthost editor' | head -1");
    ASSERT_FALSE(window.empty());
    Id = window.substr(0, window.find('\n'));
    const std::string geometry = Capture("xdotool getwindowgeometry --shell " + Id);
    auto field = [&](const char* Name) {
      const size_t at = geometry.find(Name);
      return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + std::strlen(Name));
    };
    FX = field("X=");
    FY = field("Y=");
    W = field("WIDTH=");
    H = field("HEIGHT=");
    ASSERT_TRUE(WaitFor(40, 20, SteelGrey)) << "the editor did not show";
  }
  bool WaitFor(int X, int Y, uint32_t Rgb, int TimeoutMs = 15000) {
    return PumpUntil([&] { return FScreen.Pixels(FX + X, FY + Y, 1, 1) == std::vector<uint32_t>{Rgb}; }, TimeoutMs);
  }
  // A click into the notes opens the overlay.
  void OpenOverlay() {
    Xdo("mousemove --window " + Id + " 40 20 click 1");
    ASSERT_TRUE(WaitFor(0, 0, Cream)) << "the overlay did not open";
  }
  // Once the overlay is closed (after what the keys queued before its closing is done, within
  // TimeoutMs) and the editor has taken the keys sent since, lets the host end; its output.
  std::string Finish(int TimeoutMs = 20000) {
    EXPECT_TRUE(WaitFor(0, 0, SteelGrey, TimeoutMs)) << "the overlay stayed open";
    Pump(300);
    std::ofstream(FDir / "done") << "";
    int status = -1;
    const bool ended = PumpUntil([&] { return waitpid(FPid, &status, WNOHANG) == FPid; }, TimeoutMs);
    if (!ended) {
      kill(FPid, SIGKILL);
      waitpid(FPid, &status, 0);
    }
    FPid = -1;
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return ReadFile(FDir / "out.txt");
  }
  std::string Chunk() const { return ReadFile(FDir / "notes.bin"); }

  std::string Id;
  int W = 0, H = 0;  // the editor window's size

 private:
  std::filesystem::path FDir;
  pid_t FPid = -1;
  THostWindow FScreen{1200, 1000, 8, 8};
  int FX = 0, FY = 0;
};

TEST(X11Quillery, TypingInTheOverlayReachesTheChunk) {
  SKIP_WITHOUT_DISPLAY();
  TQuilleryInHost q;
  ASSERT_NO_FATAL_FAILURE(q.Start(FreshScratchFolder("x11_quillery")));
  ASSERT_NO_FATAL_FAILURE(q.OpenOverlay());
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
  // A quick click, as a touchpad's tap: the overlay hears of it as it happens.
  Xdo("mousemove 750 150 mousedown 1 sleep 0.005 mouseup 1");
  EXPECT_TRUE(q.WaitFor(0, 0, TQuilleryInHost::SteelGrey)) << "the overlay stayed open";
  EXPECT_EQ(other.Presses(), 1) << "the press did not reach the window under the pointer";
  Xdo("type --delay 60 'z'");
  // Opened again, Ctrl+Q closes it.
  ASSERT_NO_FATAL_FAILURE(q.OpenOverlay());
  Xdo("key --delay 60 ctrl+q");
  EXPECT_TRUE(q.WaitFor(0, 0, TQuilleryInHost::SteelGrey)) << "Ctrl+Q did not close the overlay";
  Xdo("type --delay 60 'y'");
  const std::string out = q.Finish();
  const std::string notes = q.Chunk();
  EXPECT_NE(notes.find(std::string("a b\xD0\xB6\xC3\xA9 from peer") + '\0'), std::string::npos) << out;
  size_t automations = 0;
  for (size_t at = out.find("automate 0"); at != std::string::npos; at = out.find("automate 0", at + 1)) ++automations;
  EXPECT_EQ(automations, 6u) << out;
}

TEST(X11Quillery, CtrlZBringsBackNotesAKeystrokeReplaced) {
  SKIP_WITHOUT_DISPLAY();
  TQuilleryInHost q;
  ASSERT_NO_FATAL_FAILURE(q.Start(FreshScratchFolder("x11_quillery_undo")));
  ASSERT_NO_FATAL_FAILURE(q.OpenOverlay());
  Xdo("type --delay 60 'keep'");
  Xdo("key --delay 80 ctrl+a x ctrl+z");
  Pump(300);
  Xdo("key --delay 60 ctrl+q");
  EXPECT_TRUE(q.WaitFor(0, 0, TQuilleryInHost::SteelGrey)) << "Ctrl+Q did not close the overlay";
  const std::string out = q.Finish();
  // "keep" as the last chunk's string: tag 06, length 4, the end of the list after it.
  EXPECT_EQ(q.Chunk().substr(13), std::string("\x06\x04keep\0", 7)) << out;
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
  TQuilleryInHost q;
  ASSERT_NO_FATAL_FAILURE(q.Start(FreshScratchFolder("x11_quillery_thumb"), "set-chunk program " + given.string() + "\n"));
  ASSERT_NO_FATAL_FAILURE(q.OpenOverlay());
  // The scroll bar is the text's right edge (17 px at 96 ppi, inside the padding and the margins).
  const int x = q.W - 12;
  Xdo("mousemove --window " + q.Id + " " + std::to_string(x) + " 12 mousedown 1");
  for (int y = 12; y < q.H; y += 25) {
    Xdo("mousemove --window " + q.Id + " " + std::to_string(x) + " " + std::to_string(y));
    Pump(30);
  }
  Xdo("mouseup 1");
  Pump(200);
  // A click on one of the last lines, End and a character: the text's last lines take it.
  Xdo("mousemove --window " + q.Id + " 60 " + std::to_string(q.H - 30) + " click 1");
  Xdo("key --delay 80 End exclam ctrl+q");
  EXPECT_TRUE(q.WaitFor(0, 0, TQuilleryInHost::SteelGrey)) << "Ctrl+Q did not close the overlay";
  const std::string out = q.Finish();
  const std::string chunk = q.Chunk();
  const size_t mark = chunk.rfind("tail!");
  ASSERT_NE(mark, std::string::npos) << out;
  EXPECT_GT(mark + 40, chunk.size());
  EXPECT_EQ(chunk.size(), std::filesystem::file_size(given) + 1);  // the notes and the one character
}

// The notes keep CR LF line breaks; the clipboard has LF ones.
std::string WithCrLf(const std::string& Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 16);
  for (char c : Text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Per program that owns the clipboard: xclip hands large texts over in a few pieces, xsel in
// pieces of 4 KB.
class X11QuilleryPaste : public ::testing::TestWithParam<std::string> {};

TEST_P(X11QuilleryPaste, LargeTextsOverASelectionReachTheChunkWhole) {
  SKIP_WITHOUT_DISPLAY();
  const std::string tool = GetParam();
  ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (scripts/setup installs it)";
  const std::filesystem::path dir = FreshScratchFolder("x11_quillery_paste_" + tool);
#if defined(__SANITIZE_ADDRESS__)
  // Through the sanitizer 20 MB of notes take minutes; the notes' road is the same at 2 MB, and the
  // clipboard's own tests take 20 MB from both owners under it.
  const std::vector<size_t> sizes{size_t(2) << 20};
#else
  const std::vector<size_t> sizes{size_t(2) << 20, size_t(20) << 20};
#endif
  for (const size_t size : sizes) {
    const std::string what = tool + " " + std::to_string(size >> 20) + " MB";
    TQuilleryInHost q;
    ASSERT_NO_FATAL_FAILURE(q.Start(dir / "run"));
    ASSERT_NO_FATAL_FAILURE(q.OpenOverlay());
    Xdo("type --delay 30 'old notes'");
    const std::string text = LargeText(size);
    std::ofstream(dir / "text.txt", std::ios::binary) << text;
    TChildProcess owner(StartTextOwner(tool, dir / "text.txt"));
    ASSERT_NE(owner.Pid(), -1);
    ASSERT_TRUE(PumpUntil([] { return Clipboard().HasText(); }, 5000)) << what;
    // The keys queue up: Ctrl+Q closes the overlay once the paste is done.
    Xdo("key --delay 60 ctrl+a ctrl+v ctrl+q");
    q.Finish(250000);
    owner.Stop();
    const std::string chunk = q.Chunk();
    EXPECT_NE(chunk.find(WithCrLf(text)), std::string::npos) << what;
    EXPECT_EQ(chunk.find("old notes"), std::string::npos) << what << ": the selection stayed";
    EXPECT_LT(chunk.size(), WithCrLf(text).size() + 100) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Owners, X11QuilleryPaste, ::testing::Values("xclip", "xsel"));

TEST(X11Quillery, APasteWhoseOwnerDiesHalfWayLeavesTheNotesAndTheSelection) {
  SKIP_WITHOUT_DISPLAY();
  TQuilleryInHost q;
  ASSERT_NO_FATAL_FAILURE(q.Start(FreshScratchFolder("x11_quillery_dying")));
  ASSERT_NO_FATAL_FAILURE(q.OpenOverlay());
  Xdo("type --delay 30 'keep these notes'");
  const pid_t owner = StartDyingOwner();
  ASSERT_NE(owner, -1);
  // Copying after the failed paste gives what is still selected: all of the notes.
  Xdo("key --delay 60 ctrl+a ctrl+v ctrl+c");
  waitpid(owner, nullptr, 0);
  std::string copied;
  EXPECT_TRUE(PumpUntil([&] { return (copied = Clipboard().AsText()) == "keep these notes"; }, 10000)) << copied;
  Xdo("key --delay 60 ctrl+q");
  const std::string host = q.Finish();
  const std::string chunk = q.Chunk();
  EXPECT_NE(chunk.find(std::string("keep these notes") + '\0'), std::string::npos) << host;
  EXPECT_EQ(chunk.find("xxxx"), std::string::npos);
}

// A fresh system on a 144 pixels-per-inch screen: the host is told, and the editor opens at, the
// default size for that screen.
TEST(X11Quillery, WithNoSettingsTheEditorTakesTheScreensDefaultSize) {
  SKIP_WITHOUT_DISPLAY();
  THostWindow desktop(0, 0, 10, 10);
  desktop.SetRootText("RESOURCE_MANAGER", "Xft.dpi:\t144\n");
  const std::filesystem::path dir = FreshScratchFolder("x11_quillery_size");
  std::filesystem::create_directories(dir / "home");
  std::ofstream(dir / "size.vst") << "editor-rect\neditor-open\neditor-wait 300\nexpect-editor-size 900 600\n"
                                  << "editor-snapshot " << (dir / "editor.png").string() << "\n";
  const pid_t pid = SpawnWriting({VSTHOST, "play", QUILLERY, (dir / "size.vst").string(), "--temp-home",
                                  (dir / "home").string()},
                                 dir / "out.txt");
  ASSERT_NE(pid, -1);
  int status = -1;
  waitpid(pid, &status, 0);
  desktop.SetRootText("RESOURCE_MANAGER", "");
  const std::string out = ReadFile(dir / "out.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("editor-rect 900 600"), std::string::npos) << out;
}

}  // namespace
