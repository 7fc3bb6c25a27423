// The preset commands on a real X server, with a window manager: Copy Preset in this process and
// Paste Preset in a second one carry a Dicewalk module's whole state through the CLIPBOARD
// selection; the preset browser opens over an editor embedded in a host's window, is worked with
// the pointer (select, context menu, delete, double click), and a press into the host's window
// closes it while nobody holds a grab.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BinClipboard.h"
#include "core/bkMemoryStreamChunk.h"
#include "core/bkMidiCC.h"
#include "editor/bkBaseForm.h"
#include "editor/bkEditorServices.h"
#include "editor/bkMsgBox.h"
#include "editor/bkPresetCommands.h"
#include "editor/bkPresetsForm.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Timer.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/editor/DicewalkModule.h"
#include "tests/editor/PresetState.h"
#include "tests/platform_ui_x11/X11TestHost.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the peer and answers what it printed, pumping this process (which serves the clipboard)
// until it ends.
std::string RunPeer() {
  int out = -1;
  const pid_t pid = SpawnReading({PRESET_PEER}, out);
  if (pid == -1) return "spawn failed";
  std::string text;
  int status = -1;
  for (int i = 0; i < 2000 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    Pump(5);
    ReadAvailable(out, text);
  }
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    text += "(peer did not end)";
  }
  ReadAvailable(out, text);
  close(out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "(peer failed: " + std::to_string(status) + ")";
  return text;
}

// The screen rectangle of the first window of that name, once it is mapped (empty when none came).
TRect WindowNamed(const std::string& Name) {
  const std::string found = Capture("timeout 10 xdotool search --sync --onlyvisible --name '^" + Name + "$' | head -1");
  if (found.empty()) return TRect{};
  const std::string info = Capture("xwininfo -id " + found.substr(0, found.find('\n')));
  auto field = [&info](const char* Label) {
    const size_t at = info.find(Label);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(Label));
  };
  return Bounds(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
}

// Whether a window of that name is on the screen now (no waiting for one).
bool WindowShown(const std::string& Name) {
  return !Capture("xdotool search --onlyvisible --name '^" + Name + "$' | head -1").empty();
}

std::vector<uint8_t> FileBytes(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Wait(int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

template <class TFormType>
TFormType* ShownForm() {
  for (TForm* f : TForm::AllForms())
    if (auto* t = dynamic_cast<TFormType*>(f); t && t->Showing()) return t;
  return nullptr;
}

std::string At(TPoint P) { return std::to_string(P.X) + " " + std::to_string(P.Y); }

TPoint CenterOnScreen(TControl& Control) {
  return Control.ClientToScreen(Point(Control.Width() / 2, Control.Height() / 2));
}

class X11PresetCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    if (!StartWindowManager()) GTEST_SKIP() << "no window manager";
    ASSERT_TRUE(InstallX11Backend());
    InstallEditorServices();
    Application().NoteUserInterfaceThread();
    Home = FreshHome(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Home / "Documents");
    Module = CreateDicewalkModule(PluginHost);
    ASSERT_NE(Module, nullptr);

    Host = std::make_unique<THostWindow>(50, 50, 760, 500);
    ASSERT_TRUE(Host->Connected());
    Editor = std::make_unique<TBaseForm>(nullptr);
    Editor->SetBorderStyle(bsNone);
    Editor->SetColor(clBlue);
    Editor->SetParentWindow(Host->Handle());
    Editor->SetBounds(0, 0, 656, 396);
    Editor->Show();
    Pump(200);
    Clipboard.SetFormatName("DicewalkPreset");
    Commands = std::make_unique<TPresetCommands>(*Module, *Editor, View, Clipboard);
    Commands->PresetsFormSize = [this] { return Point(Editor->ClientWidth() - 16, Editor->ClientHeight() - 16); };
  }
  void TearDown() override {
    Commands.reset();
    Editor.reset();
    Pump(20);
    PluginHost.CloseAll();
  }

  // A state of the user's own: every host parameter somewhere else than its default, two CCs.
  void MakeState() {
    for (int i = 0; i < Module->Effect()->numParams; ++i)
      Module->Effect()->setParameter(Module->Effect(), i, 0.2f + 0.03f * float(i % 20));
    Module->MidiCCList()->Add(0, Module->ParameterData()->Items(0).Name(), 21);
    Module->MidiCCList()->Add(5, Module->ParameterData()->Items(5).Name(), 74);
    Module->SetCurrentPresetName("Shared");
  }

  fs::path Home;
  TTestHost PluginHost;
  TVSTPluginBase* Module = nullptr;
  std::unique_ptr<THostWindow> Host;
  std::unique_ptr<TBaseForm> Editor;
  TQuietEditor View;
  TBinClipboard Clipboard;
  std::unique_ptr<TPresetCommands> Commands;
};

TEST_F(X11PresetCommands, CopyHereAndPasteInAnotherProcessCarryEveryParameterAndCC) {
  MakeState();
  const std::string state = PresetState(*Module);
  ASSERT_NE(state.find("cc 74"), std::string::npos);
  Commands->CopyPreset();
  EXPECT_EQ(RunPeer(), state);
}

TEST_F(X11PresetCommands, TheBrowserIsWorkedWithThePointerAndAPressIntoTheHostClosesIt) {
  MakeState();
  TMemoryStreamChunk chunk;
  ASSERT_TRUE(Module->SavePresetToStream(chunk, nullptr));
  for (const char* name : {"Bass", "Lead"}) Module->WritePresetFile(Module->PresetFolder() + name + ".brisklowp", chunk);
  const std::string saved = PresetState(*Module);
  Module->ParameterData()->Items(3).SetValue(Module->ParameterData()->Items(3).DefaultValue());
  Module->MidiCCList()->Clear();

  struct TSeen {
    std::vector<std::string> Listed;
    bool ShownAbove = false, GrabWhileOpen = true, LeadSelected = false, DeleteAsked = false;
    std::vector<std::string> AfterDelete;
  } seen;
  // The user's side: each step waits until what the last one did has shown.
  int step = 0, ticks = 0, settle = 0;
  TTimer user(nullptr);
  user.SetInterval(100);
  user.SetOnTimer([&](TObject*) {
    TfrmPresets* b = ShownForm<TfrmPresets>();
    if (!b) return;
    if (++ticks > 150) b->SetModalResult(mrAbort);  // the pointer never got there
    auto item = [b](int Index) {
      const TRect r = b->lstPresets->ItemRect(Index);
      return b->lstPresets->ClientToScreen(Point(r.Left + 20, (r.Top + r.Bottom) / 2));
    };
    switch (step) {
      case 0: {
        // Once the server shows the browser where the editor was.
        const TPoint c = CenterOnScreen(*b);
        const TColor list = ColorToRGB(b->lstPresets->Color());  // 0x00BBGGRR
        const uint32_t shown = ((list & 0xFF) << 16) | (list & 0xFF00) | ((list >> 16) & 0xFF);
        if (Host->Pixels(c.X, c.Y, 1, 1) != std::vector<uint32_t>{shown}) return;
        seen.ShownAbove = true;
        for (int i = 0; i < b->lstPresets->Count(); ++i) seen.Listed.push_back(b->lstPresets->Items().Strings(i));
        seen.GrabWhileOpen = Host->OthersHoldAGrab();
        Xdo("mousemove " + At(item(1)) + " click 1");
        ++step;
        break;
      }
      case 1:
        if (b->lstPresets->ItemIndex() != 1) return;
        seen.LeadSelected = true;
        Xdo("click 3");  // the context menu of the item under the pointer
        ++step;
        break;
      case 2:
        // Each window the server shows takes a moment to be mapped: clicks wait for it.
        if (!ShownForm<TPopupMenuWindow>() || ++settle < 3) return;
        settle = 0;
        if (TPopupMenuWindow* menu = ShownForm<TPopupMenuWindow>())
          for (const TMenuItemViewer& v : menu->Viewers())
            if (v.Item->Caption() == "Delete") {
              const TRect r = v.BoundsRect;
              Xdo("mousemove " + At(menu->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2))) + " click 1");
              ++step;
            }
        break;
      case 3:
        if (!ShownForm<TfrmMsgBox>() || ++settle < 3) return;
        settle = 0;
        if (TfrmMsgBox* box = ShownForm<TfrmMsgBox>()) {
          seen.DeleteAsked = box->lblMsg->Caption() == "Delete \"Lead\"?";
          Xdo("mousemove " + At(CenterOnScreen(*box->btnYes)) + " click 1");
          ++step;
        }
        break;
      case 4:
        if (ShownForm<TfrmMsgBox>() || b->lstPresets->Count() != 1) return;
        seen.AfterDelete.push_back(b->lstPresets->Items().Strings(0));
        Xdo("mousemove " + At(item(0)) + " click --repeat 2 --delay 60 1");
        ++step;
        break;
    }
  });
  Commands->LoadPreset();
  PumpUntil([] { return ShownForm<TfrmPresets>() == nullptr; }, 30000);
  EXPECT_EQ(seen.Listed, (std::vector<std::string>{"Bass", "Lead"}));
  EXPECT_TRUE(seen.ShownAbove) << "the browser lies over the editor";
  EXPECT_FALSE(seen.GrabWhileOpen) << "the browser holds no grab";
  EXPECT_TRUE(seen.LeadSelected);
  EXPECT_TRUE(seen.DeleteAsked);
  EXPECT_EQ(seen.AfterDelete, std::vector<std::string>{"Bass"});
  EXPECT_FALSE(fs::exists(Module->PresetFolder() + "Lead.brisklowp"));
  std::string expected = saved;
  expected.replace(expected.rfind("name Shared"), 11, "name Bass");
  EXPECT_EQ(PresetState(*Module), expected) << "the double click opened Bass";

  // A press into the host's window, beside the editor: the browser goes within 100 ms, cancelled.
  const int refreshes = View.Refreshes;
  ticks = 0;
  bool pressed = false;
  user.SetOnTimer([&](TObject*) {
    TfrmPresets* b = ShownForm<TfrmPresets>();
    if (!b) return;
    if (!pressed) Xdo("mousemove " + At(Point(Host->Origin().X + 720, Host->Origin().Y + 460)) + " mousedown 1");
    pressed = true;
    if (++ticks > 50) b->SetModalResult(mrAbort);
  });
  Commands->LoadPreset();
  PumpUntil([] { return ShownForm<TfrmPresets>() == nullptr; }, 30000);
  const bool closedWhileHeld = pressed && ticks <= 50;
  Xdo("mouseup 1");
  user.SetEnabled(false);
  EXPECT_TRUE(closedWhileHeld);
  EXPECT_EQ(ShownForm<TfrmPresets>(), nullptr);
  EXPECT_EQ(View.Refreshes, refreshes) << "nothing was loaded";
  EXPECT_EQ(Module->CurrentPresetName(), "Bass");
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "no grab is left behind";
}

// A 5 ms click on another program's window closes the browser, and with it the context menu open
// on it; that window gets the press, and nothing is loaded.
TEST_F(X11PresetCommands, AQuickClickOnAnotherProgramsWindowClosesTheBrowserAndReachesIt) {
  MakeState();
  TMemoryStreamChunk chunk;
  ASSERT_TRUE(Module->SavePresetToStream(chunk, nullptr));
  Module->WritePresetFile(Module->PresetFolder() + "Bass.brisklowp", chunk);
  Module->SetCurrentPresetName("Bass");
  Module->ParameterData()->Items(3).SetValue(Module->ParameterData()->Items(3).DefaultValue());
  THostWindow other(880, 100, 200, 150);
  ASSERT_TRUE(other.Connected());
  other.WatchPresses();
  const TPoint onOther = Point(other.Origin().X + 50, other.Origin().Y + 40);
  const int refreshes = View.Refreshes;
  const std::string state = PresetState(*Module);
  for (const bool withMenu : {false, true}) {
    SCOPED_TRACE(withMenu ? "its context menu open" : "the browser alone");
    int ticks = 0, settle = 0;
    bool clicked = false, menuWasOpen = false;
    TTimer user(nullptr);
    user.SetInterval(100);
    user.SetOnTimer([&](TObject*) {
      TfrmPresets* b = ShownForm<TfrmPresets>();
      if (!b || clicked) return;
      if (++ticks > 100) b->SetModalResult(mrAbort);  // a step never showed
      if (++settle < 3) return;  // mapped first
      if (withMenu && !ShownForm<TPopupMenuWindow>()) {
        if (settle == 3) Xdo("mousemove " + At(CenterOnScreen(*b->lstPresets)) + " click 3");
        return;
      }
      menuWasOpen = ShownForm<TPopupMenuWindow>() != nullptr;
      QuickClick(onOther);
      clicked = true;
    });
    Commands->LoadPreset();
    PumpUntil([] { return ShownForm<TfrmPresets>() == nullptr; }, 30000);
    user.SetEnabled(false);
    EXPECT_TRUE(clicked && ticks <= 100) << "closed by the click";
    EXPECT_EQ(menuWasOpen, withMenu);
    EXPECT_EQ(ShownForm<TPopupMenuWindow>(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return other.Presses() == (withMenu ? 2 : 1); })) << "the other program got its press";
  }
  EXPECT_EQ(View.Refreshes, refreshes) << "nothing was loaded";
  EXPECT_EQ(PresetState(*Module), state);
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "no grab is left behind";
}

// The browser of a plug-in in vsthost, a host process of its own, worked with the server's input:
// it opens over the editor, a preset is deleted through its context menu and another one opened
// with Enter; opened again, a press into another program's window closes it and changes nothing.
TEST_F(X11PresetCommands, TheBrowserInVsthostDeletesOpensAndClosesOnAPressOutside) {
  MakeState();
  TMemoryStreamChunk chunk;
  ASSERT_TRUE(Module->SavePresetToStream(chunk, nullptr));
  for (const char* name : {"A Lead", "B Bass"}) Module->WritePresetFile(Module->PresetFolder() + name + ".brisklowp", chunk);
  // What opening "B Bass" must give: its state under the file's name.
  Module->SetCurrentPresetName("B Bass");
  void* data = nullptr;
  const intptr_t size = Module->Effect()->dispatcher(Module->Effect(), vst::effGetChunk, 1, 0, &data, 0);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> opened(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

  setenv("PRESET_OUT", Home.c_str(), 1);
  // vsthost checks for leaks as it ends, the drawing libraries' caches set aside (test discovery
  // passes this process only the first of its environment settings).
  putenv(const_cast<char*>(VSTHOST_LSAN));
  const pid_t pid = SpawnWriting({VSTHOST, "play", PRESETS_EDITOR, PRESETS_EDITOR_DIR "/browse.vst"}, Home / "browse.log");
  ASSERT_NE(pid, -1);

  const TRect browser = WindowNamed("Load Preset"), editor = WindowNamed("vsthost editor");
  EXPECT_FALSE(browser.IsEmpty()) << "the browser opened";
  EXPECT_TRUE(editor.Left <= browser.Left && editor.Top <= browser.Top && browser.Right <= editor.Right &&
              browser.Bottom <= editor.Bottom)
      << "over the editor: browser " << At(Point(browser.Left, browser.Top)) << " " << browser.Width() << "x"
      << browser.Height() << ", editor " << At(Point(editor.Left, editor.Top)) << " " << editor.Width() << "x" << editor.Height();
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "the browser holds no grab";
  // "A Lead" is the first item: its context menu, "Delete", and Yes.
  Xdo("mousemove " + At(Point(browser.Left + 40, browser.Top + 57)) + " click 3");
  Wait(600);
  Xdo("key Down Down Return");
  Wait(600);
  Xdo("key y");
  for (int i = 0; i < 200 && fs::exists(Module->PresetFolder() + "A Lead.brisklowp"); ++i) Wait(25);
  Wait(300);
  EXPECT_FALSE(fs::exists(Module->PresetFolder() + "A Lead.brisklowp"));
  EXPECT_TRUE(fs::exists(Module->PresetFolder() + "B Bass.brisklowp"));
  Xdo("key Return");  // the remaining preset, selected
  for (int i = 0; i < 200 && WindowShown("Load Preset"); ++i) Wait(25);
  Wait(300);
  std::ofstream(Home / "first.done").put('\n');

  ASSERT_FALSE(WindowNamed("Load Preset").IsEmpty()) << "the browser opened again";
  Xdo("mousemove " + At(Point(Host->Origin().X + 10, Host->Origin().Y + 10)) + " mousedown 1");
  Wait(400);
  Xdo("mouseup 1");
  for (int i = 0; i < 200 && WindowShown("Load Preset"); ++i) Wait(25);
  std::ofstream(Home / "second.done").put('\n');

  int status = -1;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) Wait(10);
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the browser did not close on the press outside";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(FileBytes(Home / "opened.chunk"), opened) << "Enter opened B Bass";
  EXPECT_EQ(FileBytes(Home / "cancelled.chunk"), opened) << "the press outside changed nothing";
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "no grab is left behind";
}

}  // namespace
