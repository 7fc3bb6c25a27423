// The menu editor on a real server, driven with the server's own pointer: a press on the menu
// button opens the main menu and, released, chooses nothing; a click on an entry starts CC learn;
// a click on the knob makes its parameter the target, and a click on the empty heading bar ends
// learning.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bkMidiLearn.h"
#include "platform/ui/Timer.h"
#include "tests/plugins/testeditor/bkTestEditor.h"
#include "tests/support/TestHost.h"
// Last: it brings Xlib, whose macros the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

class X11VSTEditorMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(InstallX11Backend());
    Host = std::make_unique<THostWindow>(40, 30, 656, 396);
    ASSERT_TRUE(Host->Connected());
    ASSERT_NE(PluginHost.Create<TTestEditorPlugin>(), nullptr);
    ASSERT_TRUE(PluginHost.EditOpen(reinterpret_cast<void*>(Host->Handle())));
    Editor = Module().TestEditor();
    ASSERT_TRUE(PumpUntil([&] { return Editor->IsEditorActive(); }));
    Pump(100);
  }
  void TearDown() override {
    PluginHost.CloseAll();
  }
  TTestEditorPlugin& Module() { return PluginHost.Module<TTestEditorPlugin>(); }
  static TPoint CentreOnScreen(TControl& C) { return C.ClientToScreen(Point(C.Width() / 2, C.Height() / 2)); }
  static void MoveTo(TPoint P) { Xdo("mousemove " + std::to_string(P.X) + " " + std::to_string(P.Y)); }
  static void ClickAt(TPoint P) {
    MoveTo(P);
    Xdo("click 1");
  }

  // Presses the menu button and, from inside the menu's loop, releases it, moves to Entry and
  // clicks it; answers when Done holds.
  bool ChooseFromMainMenu(TMenuItem* Entry, const std::function<bool()>& Done) {
    std::vector<std::function<void()>> steps = {
        [] { Xdo("mouseup 1"); },
        [&] {
          TPopupMenuWindow* level = Editor->MainMenu->Window();
          for (const TMenuItemViewer& v : level->Viewers())
            if (v.Item == Entry)
              MoveTo(level->ClientToScreen(Point((v.BoundsRect.Left + v.BoundsRect.Right) / 2,
                                                 (v.BoundsRect.Top + v.BoundsRect.Bottom) / 2)));
        },
        [] { Xdo("click 1"); },
    };
    size_t next = 0;
    TTimer timer(nullptr);
    timer.SetInterval(150);
    timer.SetOnTimer([&](TObject*) {
      // After the release each step waits for the menu: it takes the pointer once the button is
      // up, and a slow server may map it late.
      if (next < steps.size() && (next == 0 || Editor->MainMenu->Showing())) steps[next++]();
      else if (next == steps.size() && Editor->MainMenu->Showing()) Editor->MainMenu->CloseMenu();  // no hang
    });
    alarm(30);
    MoveTo(CentreOnScreen(*Editor->btnMenu));
    Xdo("mousedown 1");
    const bool done = PumpUntil(Done, 5000);
    alarm(0);
    EXPECT_EQ(next, steps.size()) << "the menu closed before the user was done";
    return done;
  }

  std::unique_ptr<THostWindow> Host;
  TTestHost PluginHost;
  TfrmTestEditor* Editor = nullptr;
};

TEST_F(X11VSTEditorMenu, CCLearnFromTheMainMenuAndAClickOnTheKnob) {
  // The user's first click into the editor gives it the keyboard.
  ClickAt(Editor->panMain->ClientToScreen(Point(300, 300)));
  Pump(200);
  EXPECT_TRUE(ChooseFromMainMenu(Editor->MainMenu_MidiCCLearn,
                                 [&] { return Module().MidiLearn()->Status() == mlsLearnCC; }));
  EXPECT_EQ(Editor->panInfo->Caption(), "MIDI Learn: Click control");

  ClickAt(CentreOnScreen(*Editor->knbGate->Dial()));
  EXPECT_TRUE(PumpUntil([&] { return Module().MidiLearn()->LearnParameter() == "Gate"; }));
  EXPECT_EQ(Editor->knbGate->Value(), 100);
  EXPECT_EQ(Editor->panInfo->Caption(), "MIDI Learn: Gate - Move MIDI controller");

  ClickAt(Editor->panHeading->ClientToScreen(Point(140, 4)));
  EXPECT_TRUE(PumpUntil([&] { return Module().MidiLearn()->Status() == mlsNone; }));
  EXPECT_EQ(Editor->panInfo->Caption(), "");
}

TEST_F(X11VSTEditorMenu, TheFirstClickOfAnEditorOnItsMenuButtonOpensTheMainMenu) {
  EXPECT_TRUE(ChooseFromMainMenu(Editor->MainMenu_MidiCCLearn,
                                 [&] { return Module().MidiLearn()->Status() == mlsLearnCC; }));
}

}  // namespace
