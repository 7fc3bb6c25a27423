// The X11 backend under a real server: a form embedded in a host's window paints there and gets
// the user's clicks, wheel, keys and the keyboard focus; a borderless dialog runs modally above
// it; pointer, button and window queries tell our windows from the host's.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiBackend.h"
// Last: it brings Xlib, whose macros (KeyPress, ...) the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

// A control that paints itself in one colour and writes down what reaches it.
class TProbe : public TCustomControl {
 public:
  explicit TProbe(TComponent* Owner, TColor Colour) : TCustomControl(Owner) { SetColor(Colour); }
  std::vector<std::string> Log;
  // Both the click test and the key test need this: a left click is how they give the form the
  // keyboard.
  bool FocusOnClick() const override { return true; }

 protected:
  void Paint() override {
    Canvas().Brush() = TBrush{Color(), bsSolid};
    Canvas().FillRect(ClientRect());
  }
  void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
    // Coordinates are the probe's own: with the probe at 10,10 in the form, a click at 30,40 of
    // the host's window is logged as "down left 20,30".
    Log.push_back(std::string(S.Has(ssDouble) ? "double-down " : "down ") + Button(B) + " " + std::to_string(X) + "," +
                  std::to_string(Y));
    // The press is logged before the base class sees it, and it must still go there: the dialog
    // test hangs its work on OnMouseDown, which this override does not call itself.
    TCustomControl::MouseDown(B, S, X, Y);
  }
  void MouseUp(TMouseButton B, TShiftState, int, int) override { Log.push_back(std::string("up ") + Button(B)); }
  void Click() override { Log.push_back("click"); }
  void DblClick() override { Log.push_back("dblclick"); }
  void MouseLeave() override { Log.push_back("leave"); }
  bool DoMouseWheel(TShiftState, int Delta, TPoint) override {
    Log.push_back("wheel " + std::to_string(Delta));
    return true;
  }
  void KeyDown(int& Key, TShiftState S) override {
    Log.push_back("key " + std::to_string(Key) + (S.Has(ssShift) ? " shift" : "") + (S.Has(ssCtrl) ? " ctrl" : ""));
  }
  void KeyPress(std::string& Key) override {
    std::string shown;
    // Bytes below 32 are written as a caret and their decimal value, so Return shows as "^13" and
    // Ctrl+A as "^1". Other bytes go in unchanged, which keeps a multi-byte character whole.
    for (unsigned char c : Key) shown += c < 32 ? "^" + std::to_string(c) : std::string(1, char(c));
    Log.push_back("char " + shown);
  }

 private:
  static const char* Button(TMouseButton B) { return B == mbLeft ? "left" : B == mbRight ? "right" : "middle"; }
};

// Each test gets a host window of its own and builds the form with Embed, keeping it in a local
// variable. The form is therefore gone before TearDown compares the error counts, so requests
// refused while it was being freed count too.
class X11Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(InstallX11Backend());
    Host = std::make_unique<THostWindow>(40, 30, 400, 300);
    ASSERT_TRUE(Host->Connected());
    // Taken last, so that only errors arising after the set-up count against the test.
    Errors = X11ErrorCount();
  }
  void TearDown() override {
    if (ExpectErrors) return;
    // The server reports a refused request some time after it was sent, so a short pump lets late
    // errors come in before the count is compared.
    Pump(20);
    EXPECT_EQ(X11ErrorCount(), Errors) << "the server refused requests of ours";
  }
  unsigned long Errors = 0;
  bool ExpectErrors = false;
  // An editor-like form inside the host's window with a probe filling its left half.
  std::unique_ptr<TForm> Embed() {
    // The form covers 0,0 to 300,200 of the host's window in blue, and the probe 10,10 to 150,110
    // in red; the tests pick their points from these numbers. The probe is created with the form
    // as its owner, so Probe is for use only while the caller keeps the returned form.
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetColor(clBlue);
    form->SetParentWindow(Host->Handle());
    form->SetBounds(0, 0, 300, 200);
    Probe = new TProbe(form.get(), clRed);
    Probe->SetParent(form.get());
    Probe->SetBounds(10, 10, 140, 100);
    form->Show();
    return form;
  }
  // Clicks at a point of the host's window.
  void ClickAt(int X, int Y, const std::string& Button = "1") {
    // The pointer is moved in screen coordinates, hence the host's origin is added. Button ends
    // the command, so it may carry options before the number, as in "--repeat 2 --delay 80 1".
    const TPoint o = Host->Origin();
    Xdo("mousemove " + std::to_string(o.X + X) + " " + std::to_string(o.Y + Y) + " click " + Button);
  }
  // Pumps until an entry equal to the whole text is in the log. Older entries match as well, so a
  // test that waits for a repeated entry must clear the log first.
  bool Logged(const std::string& Entry) {
    return PumpUntil([&] {
      for (const auto& e : Probe->Log)
        if (e == Entry) return true;
      return false;
    });
  }
  std::unique_ptr<THostWindow> Host;
  TProbe* Probe = nullptr;
};

TEST_F(X11Backend, AnEmbeddedFormPaintsInsideTheHostWindow) {
  auto form = Embed();
  ASSERT_NE(form->Handle(), 0u);
  // 20,20 lies on the red probe and 200,150 on the form to the right of it. Painting happens while
  // pumping, so the pixels are polled instead of read once.
  EXPECT_TRUE(PumpUntil([&] { return Host->Pixel(20, 20) == 0xFF0000 && Host->Pixel(200, 150) == 0x0000FF; }))
      << std::hex << Host->Pixel(20, 20) << " " << Host->Pixel(200, 150);
  EXPECT_EQ(Host->Pixel(350, 250), 0x202020) << "outside the form the host's own background shows";
  EXPECT_EQ(form->ClientOrigin(), Host->Origin());

  // A new size from the layer reaches the window.
  form->SetBounds(0, 0, 380, 280);
  EXPECT_TRUE(PumpUntil([&] { return Host->Pixel(350, 250) == 0x0000FF; }));
}

TEST_F(X11Backend, ClicksWheelAndDoubleClicksReachTheControlUnderThePointer) {
  auto form = Embed();
  Pump(100);
  ClickAt(30, 40);
  EXPECT_TRUE(Logged("click"));
  EXPECT_EQ(Probe->Log.front(), "down left 20,30");
  EXPECT_EQ(Host->Focus(), form->Handle()) << "a click gives the editor the keyboard";
  EXPECT_TRUE(form->Active());

  // X reports the wheel as buttons: 4 is a notch up and 5 a notch down, expected here as +120 and
  // -120. Button 3 is the right one.
  ClickAt(30, 40, "3");
  EXPECT_TRUE(Logged("up right"));
  ClickAt(30, 40, "4");
  EXPECT_TRUE(Logged("wheel 120"));
  ClickAt(30, 40, "5");
  EXPECT_TRUE(Logged("wheel -120"));

  Probe->Log.clear();
  Pump(600);  // away from the last click, so the next two make the double click
  ClickAt(35, 45, "--repeat 2 --delay 80 1");
  EXPECT_TRUE(Logged("dblclick"));
  // The order is part of the check: "click" comes before its "up left", and the second press gives
  // "dblclick" ahead of "double-down", with no second "click". The point 35,45 less the probe's
  // 10,10 gives 25,35.
  EXPECT_EQ(Probe->Log, (std::vector<std::string>{"down left 25,35", "click", "up left", "dblclick",
                                                  "double-down left 25,35", "up left"}));

  // Two clicks further apart than the double-click time are two clicks, even when they are
  // handled in one go (the server's times count, not when the pump sees them).
  Probe->Log.clear();
  ClickAt(35, 45, "--repeat 2 --delay 700 1");
  Pump(50);
  EXPECT_EQ(std::count(Probe->Log.begin(), Probe->Log.end(), "click"), 2);
  EXPECT_EQ(std::count(Probe->Log.begin(), Probe->Log.end(), "dblclick"), 0);

  const TPoint o = Host->Origin();
  // 390,290 is still in the host's window but outside the 300 by 200 form, so the pointer leaves
  // the probe and the form together.
  Xdo("mousemove " + std::to_string(o.X + 390) + " " + std::to_string(o.Y + 290));
  EXPECT_TRUE(Logged("leave"));
}

TEST_F(X11Backend, ADialogOpenedByAClickRunsItsTimers) {
  auto form = Embed();
  Pump(100);
  TModalResult result = mrNone;
  // Held outside the handler, because ShowModal with a callback returns at once and the dialog has
  // to live on after the press. Declared after the form, it is also destroyed before it.
  std::unique_ptr<TForm> dialog;
  int ticks = 0;
  Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    dialog = std::make_unique<TForm>(nullptr);
    dialog->SetBorderStyle(bsNone);
    dialog->SetBounds(500, 400, 100, 60);
    auto* timer = new TTimer(dialog.get());
    timer->SetInterval(50);
    timer->SetOnTimer([&](TObject*) {
      if (++ticks == 3) dialog->SetModalResult(mrOk);
    });
    // The host's idle calls run the dialog: the press's handler has returned already.
    dialog->ShowModal([&](TModalResult Result) { result = Result; });
    EXPECT_TRUE(dialog->Visible());
  };
  ClickAt(30, 40);
  // The third tick, after about 150 ms, sets the result. If the timer does not run under the modal
  // dialog, the wait ends after 3 seconds and result is still mrNone.
  EXPECT_TRUE(PumpUntil([&] { return result != mrNone; }, 3000));
  EXPECT_EQ(result, mrOk);
}

TEST_F(X11Backend, AModalWindowInsideTheEditorTakesTheKeyboard) {
  auto form = Embed();
  Pump(100);
  TForm overlay(nullptr);
  overlay.SetBorderStyle(bsNone);
  overlay.SetParentWindow(form->Handle());
  overlay.SetBounds(20, 20, 200, 120);
  auto* probe = new TProbe(&overlay, clGreen);
  probe->SetParent(&overlay);
  probe->SetBounds(0, 0, 200, 120);
  // No click reaches the overlay in this test, so its probe has to be made the active control for
  // the key to land there.
  overlay.SetActiveControl(probe);
  TTimer timer(&overlay);
  timer.SetInterval(100);
  int ticks = 0;
  timer.SetOnTimer([&](TObject*) {
    // The host's window ends at 440,330 of the screen, so at 900,900 the key can reach the overlay
    // only through the keyboard focus, not through the pointer's position.
    if (++ticks == 2) Xdo("mousemove 900 900 key x");  // the pointer far from the plug-in
    // The loop normally ends at the first tick that finds the character. Tick 20, about 2 seconds
    // in, ends it anyway, and the count below then fails instead of the test hanging.
    if (ticks == 20 || std::count(probe->Log.begin(), probe->Log.end(), "char x")) overlay.SetModalResult(mrOk);
  });
  RunModal(overlay);
  EXPECT_EQ(std::count(probe->Log.begin(), probe->Log.end(), "char x"), 1);
  // Probe is the editor's control, while the lower-case probe above is the overlay's.
  EXPECT_TRUE(Probe->Log.empty()) << "the editor beneath gets nothing";
}

TEST_F(X11Backend, KeysArriveAsVirtualKeysAndCharactersOnceTheFormHasTheFocus) {
  auto form = Embed();
  Pump(100);
  ClickAt(30, 40);
  // The focus change passes through the server, so keys sent before it is confirmed could go to
  // another window.
  ASSERT_TRUE(PumpUntil([&] { return Host->Focus() == form->Handle(); }));
  Probe->Log.clear();
  Xdo("key Return a shift+b 7 Escape BackSpace Tab Delete Left Up Right Down ctrl+a");
  // Ctrl+A is sent last, so its character in the log means that all the earlier keys have been
  // handled and the whole log can be compared.
  ASSERT_TRUE(Logged("char ^1"));
  // Tab is the form's: it moves the focus, and its character goes nowhere.
  const std::vector<std::string> expected = {
      "key 13",       "char ^13", "key 65", "char a", "key 16 shift", "key 66 shift", "char B",
      "key 55",       "char 7",   "key 27", "char ^27", "key 8",      "char ^8",      "key 9",
      "key 46",       "key 37",   "key 38", "key 39", "key 40",       "key 17 ctrl",  "key 65 ctrl",
      "char ^1"};
  // Shift and Ctrl log a key of their own that already carries their state, as in "key 16 shift".
  // Delete and the arrows give a key without a character.
  EXPECT_EQ(Probe->Log, expected);
}

TEST_F(X11Backend, ButtonAndModifierStateComeFromTheServer) {
  auto form = Embed();
  Pump(100);
  TUiBackend& b = UiBackend();
  const TPoint o = Host->Origin();
  Xdo("mousemove " + std::to_string(o.X + 50) + " " + std::to_string(o.Y + 60));
  TPoint p;
  ASSERT_TRUE(b.GetCursorPos(p));
  EXPECT_EQ(p, Point(o.X + 50, o.Y + 60));
  EXPECT_FALSE(b.IsKeyDown(VK_LBUTTON));
  Xdo("mousedown 1");
  // The test does not pump between the injected input and these questions, so the answers must not
  // depend on the form having handled the events. Each press is released again further down, since
  // the server's button and key state outlasts the test.
  EXPECT_TRUE(b.IsKeyDown(VK_LBUTTON));
  EXPECT_FALSE(b.IsKeyDown(VK_RBUTTON));
  Xdo("mouseup 1 mousedown 3");
  EXPECT_FALSE(b.IsKeyDown(VK_LBUTTON));
  EXPECT_TRUE(b.IsKeyDown(VK_RBUTTON));
  Xdo("mouseup 3 keydown ctrl keydown alt");
  EXPECT_TRUE(b.IsKeyDown(VK_CONTROL));
  EXPECT_TRUE(b.IsKeyDown(VK_MENU));
  Xdo("keyup alt keyup ctrl keydown a");
  EXPECT_FALSE(b.IsKeyDown(VK_CONTROL));
  EXPECT_FALSE(b.IsKeyDown(VK_MENU));
  EXPECT_TRUE(b.IsKeyDown('A'));
  Xdo("keyup a");
  EXPECT_FALSE(b.IsKeyDown('A'));
  Pump(50);
}

TEST_F(X11Backend, TheWindowUnderThePointerIsOursOnlyOverOurForms) {
  auto form = Embed();
  Pump(100);
  const TPoint o = Host->Origin();
  Xdo("mousemove " + std::to_string(o.X + 50) + " " + std::to_string(o.Y + 60));
  EXPECT_EQ(NativeWindowAtCursor(), form->Handle());
  EXPECT_EQ(FormAtCursor(), form.get());
  Xdo("mousemove " + std::to_string(o.X + 350) + " " + std::to_string(o.Y + 250));
  EXPECT_EQ(NativeWindowAtCursor(), 0u) << "the host's window is not ours";
  // The host's window starts at 40,30, so 1,1 is outside it. With --sync the command waits for the
  // pointer to have moved.
  Xdo("mousemove --sync 1 1");
  EXPECT_EQ(FormAtCursor(), nullptr) << "nor is the desktop";
}

TEST_F(X11Backend, QueuedMouseEventsCanBeDropped) {
  auto form = Embed();
  Pump(100);
  ClickAt(30, 40);
  // Nothing has been pumped since the click, so its events are still waiting and the flush has
  // something to drop. The pump afterwards would deliver whatever was left.
  UiBackend().FlushMouseEvents();
  Pump(100);
  EXPECT_TRUE(Probe->Log.empty());
}

TEST_F(X11Backend, TheCursorIsTheControlsOrTheScreens) {
  auto form = Embed();
  Probe->SetCursor(crHandPoint);
  Pump(100);
  const TPoint o = Host->Origin();
  Xdo("mousemove " + std::to_string(o.X + 200) + " " + std::to_string(o.Y + 150));
  Pump(50);
  // Taken over the form but outside the probe. Only the serials are compared: a different one
  // means another cursor is shown, and the last check expects this very one back.
  const unsigned long plain = Host->CursorSerial();
  Xdo("mousemove " + std::to_string(o.X + 50) + " " + std::to_string(o.Y + 60));
  Pump(50);
  const unsigned long hand = Host->CursorSerial();
  EXPECT_NE(hand, plain) << "the control's own cursor over it";
  Screen().SetCursor(crHourGlass);
  // A move of one pixel, still on the probe, gives the backend a motion to handle after the
  // screen's cursor was set.
  Xdo("mousemove " + std::to_string(o.X + 51) + " " + std::to_string(o.Y + 60));
  Pump(50);
  EXPECT_NE(Host->CursorSerial(), hand) << "the screen's cursor over everything";
  Screen().SetCursor(crDefault);
  Xdo("mousemove " + std::to_string(o.X + 200) + " " + std::to_string(o.Y + 151));
  Pump(50);
  EXPECT_EQ(Host->CursorSerial(), plain);
}

TEST_F(X11Backend, MonitorsTakeTheDesktopsDensityAndWorkArea) {
  // The desktop's own settings come back whatever happens here.
  struct TRestore {
    // Must stay the first member: the ones below are initialised in order of declaration and read
    // the root window through it. They save the values before the test changes them, and the
    // destructor puts them back even when an ASSERT returns early.
    THostWindow& H;
    std::string Resources = H.RootText("RESOURCE_MANAGER");
    std::vector<long> Area = H.RootCardinals("_NET_WORKAREA"), Desktop = H.RootCardinals("_NET_CURRENT_DESKTOP");
    ~TRestore() {
      H.SetRootText("RESOURCE_MANAGER", Resources);
      H.SetRootCardinals("_NET_WORKAREA", Area);
      H.SetRootCardinals("_NET_CURRENT_DESKTOP", Desktop);
    }
  } restore{*Host};
  Host->SetRootText("RESOURCE_MANAGER", "Xft.antialias:\t1\nXft.dpi:\t144\n");
  // Four numbers for each desktop: x, y, width, height. With the current desktop set to 1, counted
  // from 0, the second group applies and gives 0,0,1280,900, not the height of 1000.
  Host->SetRootCardinals("_NET_WORKAREA", {0, 0, 1280, 1000, 0, 0, 1280, 900});
  Host->SetRootCardinals("_NET_CURRENT_DESKTOP", {1});
  auto monitors = UiBackend().Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(monitors[0].PixelsPerInch, 144);
  EXPECT_EQ(monitors[0].WorkareaRect, Rect(0, 0, 1280, 900)) << "the current desktop's area";
  EXPECT_EQ(monitors[0].BoundsRect, Rect(0, 0, 1280, 1024));

  // Without the desktop's settings: the monitor's size in millimetres, and the whole monitor.
  Host->SetRootText("RESOURCE_MANAGER", "");
  Host->SetRootCardinals("_NET_WORKAREA", {});
  Host->SetRootCardinals("_NET_CURRENT_DESKTOP", {});
  monitors = UiBackend().Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_TRUE(monitors[0].PixelsPerInch == -1 || monitors[0].PixelsPerInch > 0);
  EXPECT_EQ(monitors[0].WorkareaRect, monitors[0].BoundsRect);
  EXPECT_EQ(Screen().Monitors(0)->WorkareaRect(), monitors[0].BoundsRect);
}

TEST_F(X11Backend, TheHostDestroyingItsWindowFirstDoesNotUpsetTheEditor) {
  auto form = Embed();
  Pump(100);
  ExpectErrors = true;  // requests on a window the server has destroyed are refused, quietly
  // Destroying a window in X destroys its children too, so the form's window goes with it while
  // the form object lives on. The calls below then act on a dead window, and the test passes by
  // getting through them; Xlib's default error handler would end the process.
  Host->DestroyWindow();
  Pump(100);
  form->SetBounds(0, 0, 100, 100);
  form->Invalidate();
  Pump(50);
  form.reset();
  Pump(50);
}

}  // namespace
