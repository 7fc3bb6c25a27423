// Keyboard and pointer as a user drives them on a real server: text typed key by key into the text
// dialog stays in its edit, and into a dialog's memo in the memo; a drop-down menu opened by a
// press stays open while and after the button is held; a dialog keeps the keyboard when the
// editor behind it is clicked; and a hint shows as a tooltip that takes neither the input nor the
// focus.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/bkMenuButton.h"
#include "editor/bkInputDlg.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
// Last: it brings Xlib, whose macros the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

std::string At(TPoint P) { return std::to_string(P.X) + " " + std::to_string(P.Y); }
TPoint CentreOf(const TControl& C) { return C.ClientToScreen(Point(C.Width() / 2, C.Height() / 2)); }

class X11Input : public TX11EditorTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenHost(40, 30, 500, 400));
    // The editor's focused button, which a stray space or Return would press.
    EditorButton = new TButton(Editor.get());
    EditorButton->SetParent(Editor.get());
    EditorButton->SetBounds(380, 360, 100, 25);
    EditorButton->OnClick = [this](TObject*) { Log.push_back("editor button"); };
    ShowEditor();
  }
  void TearDown() override {
    TX11EditorTest::TearDown();
    if (Host) EXPECT_FALSE(Host->OthersHoldAGrab()) << "a grab was left behind";
  }

  // Runs Steps one every 150 ms from the layer's timers, as the host's idle calls run them while a
  // dialog or menu is open, starting with First; answers whether every step ran before Done. A
  // dialog still open well after the last step is ended by GiveUp.
  bool Drive(const std::function<void()>& First, std::vector<std::function<void()>> Steps,
             const std::function<bool()>& Done, const std::function<void()>& GiveUp) {
    TTimer timer(nullptr);
    timer.SetInterval(150);
    size_t next = 0, late = 0;
    timer.SetOnTimer([&](TObject*) {
      if (next < Steps.size()) Steps[next++]();
      else if (++late == 15) GiveUp();
    });
    First();
    const bool done = PumpUntil([&] { return Done() || late >= 15; }, 8000) && Done();
    timer.SetEnabled(false);
    EXPECT_TRUE(done);
    return next == Steps.size();
  }

  // A borderless dialog over the editor.
  void PlaceDialog(TForm& Dialog, int Left, int Top, int Width, int Height) {
    Dialog.SetBorderStyle(bsNone);
    Dialog.SetPopupParent(Editor.get());
    Dialog.SetBounds(Left, Top, Width, Height);
  }
  static void AddButton(TForm& Dialog, const char* Caption, TModalResult Result, int Left, int Top) {
    auto* b = new TButton(&Dialog);
    b->SetParent(&Dialog);
    b->SetBounds(Left, Top, 80, 25);
    b->SetCaption(Caption);
    b->SetModalResult(Result);
  }

  TButton* EditorButton = nullptr;
  std::vector<std::string> Log;
};

TEST_F(X11Input, TextTypedKeyByKeyStaysInTheEditOfTheTextDialog) {
  ASSERT_TRUE(Host->AddKeys({"eacute", "odiaeresis"}));
  std::string text, whileOpen;
  bool confirmed = false, gaveUp = false;
  const bool allSteps = Drive(
      [&] {
        InputTextDialog(Editor.get(), "Save Preset", "Name:", text, 0, false, [&](const std::string& Typed) {
          text = Typed;
          confirmed = true;
        });
      },
      {
          [] {},  // a moment to show
          [] { Xdo("key H eacute l l o space w odiaeresis r l d space c"); },
          [&] {
            if (auto* dlg = dynamic_cast<TfrmInputDlg*>(Screen().ActiveForm())) whileOpen = dlg->txtValue->Text();
            Xdo("key BackSpace BackSpace Return");
          },
      },
      [&] { return confirmed || gaveUp; },
      [&] {
        gaveUp = true;
        if (TForm* f = Screen().ActiveForm()) f->SetModalResult(mrCancel);
      });
  EXPECT_TRUE(allSteps) << "the dialog closed while the user was typing";
  EXPECT_EQ(whileOpen, "H\xC3\xA9llo w\xC3\xB6rld c");
  EXPECT_TRUE(confirmed) << "Return is the default button's";
  EXPECT_EQ(text, "H\xC3\xA9llo w\xC3\xB6rld");
  Pump(100);
  EXPECT_TRUE(Log.empty()) << "no key of the dialog's pressed the editor's button";
}

TEST_F(X11Input, TextTypedKeyByKeyStaysInTheMemoOfADialogWithAccelerators) {
  TForm dialog(nullptr);
  PlaceDialog(dialog, 100, 100, 300, 150);
  auto* memo = new TMemo(&dialog);
  memo->SetParent(&dialog);
  memo->SetBounds(10, 10, 280, 90);
  AddButton(dialog, "&OK", mrOk, 10, 110);
  AddButton(dialog, "&Cancel", mrCancel, 100, 110);
  TModalResult result = mrNone;
  std::string typed;
  const bool allSteps = Drive([&] { dialog.ShowModal([&](TModalResult Result) { result = Result; }); },
      {
          [&] { memo->SetFocus(); },
          [] { Xdo("key o k space c Return"); },
          [&] {
            typed = memo->Text();
            Xdo("key alt+c");  // with Alt the letter is the accelerator
          },
      },
      [&] { return result != mrNone; }, [&] { dialog.SetModalResult(mrAbort); });
  EXPECT_TRUE(allSteps) << "a typed key pressed a button";
  EXPECT_EQ(typed, "ok c\r\n");
  EXPECT_EQ(result, mrCancel);
}

TEST_F(X11Input, ADropDownMenuOpenedByAPressStaysOpenWhileAndAfterTheButtonIsHeld) {
  // The editor heading's menu button, which drops the main menu.
  auto* button = new TbkMenuButton(Editor.get());
  button->SetParent(Editor.get());
  button->SetLeft(10);
  button->SetTop(10);
  TPopupMenu menu(Editor.get());
  for (const char* caption : {"One", "Two"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(caption);
    item->OnClick = [this, caption](TObject*) { Log.push_back(std::string("click ") + caption); };
    menu.Items()->Add(item);
  }
  menu.OnPopup = [this](TObject*) { Log.push_back("popup"); };
  menu.OnClosePopup = [this](TObject*) { Log.push_back("close"); };
  button->SetDropDownMenu(&menu);
  Pump(50);

  bool openWhileHeld = false, shownWhileHeld = false, openAfterRelease = false;
  int glyphWhileHeld = -1;
  auto shown = [&] {
    // The menu's window is on the screen: its picture, not the editor's blue, under its centre.
    TPopupMenuWindow* w = menu.Window();
    if (!w) return false;
    const TPoint c = w->ClientOrigin();
    return Host->Pixels(c.X + w->Width() / 2, c.Y + w->Height() / 2, 1, 1) != std::vector<uint32_t>{0x0000FF};
  };
  const bool allSteps = Drive([&] { Xdo("mousemove " + At(CentreOf(*button)) + " mousedown 1"); },
      {
          [&] {
            openWhileHeld = menu.Showing();
            shownWhileHeld = shown();
            glyphWhileHeld = button->ImageIndex();
            Xdo("mouseup 1");
          },
          [&] {
            openAfterRelease = menu.Showing();
            if (!menu.Window()) return;
            const TMenuItemViewer& two = menu.Window()->Viewers()[1];
            const TPoint o = menu.Window()->ClientOrigin();
            Xdo("mousemove " + At(Point(o.X + two.BoundsRect.Left + 10, o.Y + two.BoundsRect.Top + 5)) + " click 1");
          },
      },
      [&] { return !menu.Showing() && Log.size() >= 3; }, [&] { menu.CloseMenu(); });
  EXPECT_TRUE(allSteps) << "the menu closed before the user was done";
  EXPECT_TRUE(openWhileHeld);
  EXPECT_TRUE(shownWhileHeld) << "the menu's window is on the screen while the button is held";
  EXPECT_TRUE(openAfterRelease) << "the release of the opening press leaves the menu open";
  EXPECT_EQ(Log, (std::vector<std::string>{"popup", "close", "click Two"}));
  EXPECT_EQ(glyphWhileHeld, 0) << "the opening press ended as the menu took the pointer";
  EXPECT_EQ(button->ImageIndex(), 0);
  EXPECT_FALSE(button->Pressed());
}

TEST_F(X11Input, ADialogKeepsTheKeyboardWhenTheEditorBehindItIsClicked) {
  if (!StartWindowManager()) GTEST_SKIP() << "no window manager";
  TForm dialog(nullptr);
  PlaceDialog(dialog, 300, 250, 200, 100);
  AddButton(dialog, "&Yes", mrYes, 20, 40);
  AddButton(dialog, "&No", mrNo, 110, 40);
  TModalResult result = mrNone;
  uintptr_t focusAfterClick = 0;
  const TPoint e = Host->Origin();
  const bool allSteps = Drive([&] { dialog.ShowModal([&](TModalResult Result) { result = Result; }); },
      {
          [] {},  // a moment to show
          [&] { Xdo("mousemove " + At(Point(e.X + 60, e.Y + 60)) + " click 1"); },
          [&] {
            focusAfterClick = Host->Focus();
            Xdo("key space y");  // the space is the focused Yes button's, not the editor's
          },
      },
      [&] { return result != mrNone; }, [&] { dialog.SetModalResult(mrAbort); });
  EXPECT_TRUE(allSteps);
  EXPECT_EQ(focusAfterClick, dialog.Handle());
  EXPECT_EQ(result, mrYes);
  Pump(100);
  EXPECT_TRUE(Log.empty());
}

TEST_F(X11Input, AHintShowsAsATooltipThatTakesNeitherTheInputNorTheFocus) {
  EditorButton->SetHint("Save the preset");
  Xdo("mousemove " + At(CentreOf(*EditorButton)));
  ASSERT_TRUE(PumpUntil([] { return ShownHintWindow() != nullptr; }, 3000));
  Pump(100);
  THintWindow* w = ShownHintWindow();
  const TPoint o = w->ClientOrigin();
  const TPoint pointer = CentreOf(*EditorButton);
  EXPECT_NEAR(o.X, pointer.X, 2);
  EXPECT_GT(o.Y, pointer.Y);
  EXPECT_EQ(Host->Pixels(o.X + w->Width() / 2, o.Y + 1, 1, 1), std::vector<uint32_t>{0xFFFFE1})
      << "the tooltip is on the screen, in the hint colour";
  EXPECT_FALSE(Host->OthersHoldAGrab());
  EXPECT_NE(Host->Focus(), w->Handle());
  Xdo("click 1");  // the press is the button's, and ends the tooltip
  EXPECT_TRUE(PumpUntil([&] { return !Log.empty(); }));
  EXPECT_EQ(ShownHintWindow(), nullptr);
  EXPECT_EQ(Log, std::vector<std::string>{"editor button"});
}

// Logs what the pointer does to it: each press, move and release, where, and whether the left
// button is held.
class TPointerLog : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<std::string> Log;

 protected:
  void MouseDown(TMouseButton, TShiftState S, int X, int Y) override { Note("down", S, X, Y); }
  void MouseMove(TShiftState S, int X, int Y) override { Note("move", S, X, Y); }
  void MouseUp(TMouseButton, TShiftState S, int X, int Y) override { Note("up", S, X, Y); }

 private:
  void Note(const char* What, TShiftState S, int X, int Y) {
    Log.push_back(std::string(What) + (S.Has(ssLeft) ? " held " : " ") + std::to_string(X) + "," + std::to_string(Y));
  }
};

TEST_F(X11Input, TheMovesOfADragQueuedWithItsReleaseReachTheControlInTheOrderMade) {
  auto* pad = new TPointerLog(Editor.get());
  pad->SetParent(Editor.get());
  pad->SetBounds(20, 20, 300, 300);
  Pump(100);
  const TPoint o = pad->ClientToScreen(Point(0, 0));
  auto at = [&](int X, int Y) { return std::to_string(o.X + X) + " " + std::to_string(o.Y + Y); };
  // All of it queued before the editor's next idle: a drag's last stretch, its release, and a
  // move after it.
  Xdo("mousemove " + at(10, 10) + " mousedown 1 mousemove " + at(10, 100) + " mousemove " + at(10, 200) +
      " mouseup 1 mousemove " + at(150, 250));
  ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(pad->Log, std::string("up 10,200")) == 1; }));
  Pump(200);
  const std::vector<std::string> expected{"down held 10,10", "move held 10,200", "up 10,200", "move 150,250"};
  std::vector<std::string> fromPress(pad->Log.begin(), pad->Log.end());
  while (!fromPress.empty() && fromPress.front().rfind("down", 0) != 0) fromPress.erase(fromPress.begin());
  // The moves before the release may arrive one by one or as their latest: either way the last
  // one held ends at the release's place.
  std::erase(fromPress, "move held 10,100");
  EXPECT_EQ(fromPress, expected);
}

}  // namespace
