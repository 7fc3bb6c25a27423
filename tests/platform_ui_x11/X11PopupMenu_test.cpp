// Popup menus on a real server, with the screen's presses heard and (as on a server without the
// input extension) without: a menu with a submenu opened over an embedded editor shows at the point
// asked for, has the keyboard while it is open, is driven by hovering, clicking and keys, and leaves
// no grab behind however it closes. A press on our own editor closes it and reaches nobody else.
// Where presses are heard it holds no grab, and a 5 ms click on another program's window closes
// it, and the open lists of a combo box and a colour button, while that window gets its press;
// elsewhere it grabs the pointer and the keyboard.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OfficeColorButton.h"
#include "platform/ui/Timer.h"
// Last: it brings Xlib, whose macros the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

std::string At(TPoint P) { return std::to_string(P.X) + " " + std::to_string(P.Y); }

// The parameter: whether the screen's presses are heard.
class X11PopupMenu : public TX11EditorTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenHost(40, 30, 400, 300));
    IgnoreX11InputExtension(!Heard());
    Editor->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("editor down"); };
    Menu = std::make_unique<TPopupMenu>(Editor.get());
    Add(Menu->Items(), "One");
    TMenuItem* more = Add(Menu->Items(), "More");
    Add(more, "Inner A");
    Add(more, "Inner B");
    Add(Menu->Items(), "Three");
    ShowEditor();
  }
  void TearDown() override {
    Menu.reset();
    IgnoreX11InputExtension(false);
    TX11EditorTest::TearDown();
  }
  static bool Heard() { return GetParam(); }

  TMenuItem* Add(TMenuItem* Parent, const std::string& Caption) {
    auto* item = new TMenuItem(Menu.get());
    item->SetCaption(Caption);
    item->OnClick = [this, Caption](TObject*) { Log.push_back("click " + Caption); };
    Parent->Add(item);
    return item;
  }

  // Opens the menu at a point of the host's window and runs Steps, one every 150 ms, from the
  // layer's timers as the host's idle calls run them (the user acting while it is open); answers
  // when the menu has closed.
  void PopupAndDo(int X, int Y, std::vector<std::function<void()>> Steps) {
    TTimer timer(nullptr);
    timer.SetInterval(150);
    size_t next = 0;
    timer.SetOnTimer([&](TObject*) {
      if (next < Steps.size()) Steps[next++]();
      else if (Menu) Menu->CloseMenu();  // the steps should have closed it: do not hang on a fault
    });
    const TPoint o = Host->Origin();
    Menu->Popup(o.X + X, o.Y + Y);
    PumpUntil([&] { return !Menu || !Menu->Showing(); }, 10000);
    timer.SetEnabled(false);
    EXPECT_EQ(next, Steps.size()) << "the menu closed before the user was done";
  }

  // The screen centre of an item of an open level.
  static TPoint CentreOf(TPopupMenuWindow* Level, const std::string& Caption) {
    for (const TMenuItemViewer& v : Level->Viewers())
      if (v.Item->Caption() == Caption) {
        const TPoint o = Level->ClientOrigin();
        return Point(o.X + (v.BoundsRect.Left + v.BoundsRect.Right) / 2, o.Y + (v.BoundsRect.Top + v.BoundsRect.Bottom) / 2);
      }
    ADD_FAILURE() << "no item " << Caption;
    return Point(0, 0);
  }
  static void MoveTo(TPoint P) { Xdo("mousemove " + std::to_string(P.X) + " " + std::to_string(P.Y)); }
  TPopupMenuWindow* Level(int Depth) const {
    TPopupMenuWindow* w = Menu->Window();
    for (; w && Depth > 0; --Depth) w = w->Submenu();
    return w;
  }
  std::string Highlighted(int Depth) const {
    TPopupMenuWindow* w = Level(Depth);
    if (!w || w->Highlighted() < 0) return "";
    return w->Viewers()[size_t(w->Highlighted())].Item->Caption();
  }

  std::unique_ptr<TPopupMenu> Menu;
  std::vector<std::string> Log;
};

TEST_P(X11PopupMenu, ThePointerOpensTheSubmenuByHoveringAndPicksAnItemByClicking) {
  const TPoint o = Host->Origin();
  bool placed = false, grabbedWhileOpen = false, submenuOpened = false;
  PopupAndDo(60, 40, {
      [&] {
        placed = Level(0) && Level(0)->ClientOrigin() == Point(o.X + 60, o.Y + 40);
        grabbedWhileOpen = Host->OthersHoldAGrab();
        MoveTo(CentreOf(Level(0), "More"));
      },
      [&] {
        submenuOpened = Level(1) != nullptr;
        if (submenuOpened) MoveTo(CentreOf(Level(1), "Inner B"));
      },
      [&] { Xdo("click 1"); },
  });
  EXPECT_TRUE(placed) << "the menu shows exactly at the point asked for";
  EXPECT_EQ(grabbedWhileOpen, !Heard()) << "the open menu grabs the input only where presses are not heard";
  EXPECT_TRUE(submenuOpened);
  EXPECT_EQ(Log, (std::vector<std::string>{"click Inner B"}));
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "a grab was left behind";
}

TEST_P(X11PopupMenu, KeysMoveThroughTheLevelsWhereverThePointerIs) {
  Xdo("mousemove " + At(Host->Origin()) + " click 1");  // the editor takes the keyboard
  ASSERT_TRUE(PumpUntil([&] { return Log.size() == 1; }));
  Log.clear();
  const auto focused = Host->Focus();
  std::vector<std::string> seen;
  PopupAndDo(60, 40, {
      [&] { Xdo("mousemove 5 5 key Down Down"); },  // far from the menu: the keyboard is the menu's
      [&] {
        seen.push_back(Highlighted(0));
        Xdo("key Right");
      },
      [&] {
        seen.push_back(Highlighted(1));
        Xdo("key Down");
      },
      [&] {
        seen.push_back(Highlighted(1));
        Xdo("key Escape");  // closes the submenu only
      },
      [&] {
        seen.push_back(Level(1) ? "submenu open" : Highlighted(0));
        Xdo("key Down Return");
      },
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"More", "Inner A", "Inner B", "More"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"click Three"}));
  EXPECT_FALSE(Host->OthersHoldAGrab());
  EXPECT_EQ(Host->Focus(), focused) << "the keyboard is the editor's again";

  PopupAndDo(60, 40, {[&] { Xdo("key Escape"); }});
  EXPECT_EQ(Log.size(), 1u) << "Escape on the first level closes the menu choosing nothing";
  EXPECT_FALSE(Host->OthersHoldAGrab());
  EXPECT_EQ(Host->Focus(), focused);
}

TEST_P(X11PopupMenu, APressOutsideClosesTheMenuAndReachesNobodyElse) {
  const TPoint o = Host->Origin();
  PopupAndDo(60, 40, {
      [&] { MoveTo(CentreOf(Level(0), "More")); },
      // Over the editor, far from both levels.
      [&] { Xdo("mousemove " + std::to_string(o.X + 300) + " " + std::to_string(o.Y + 250) + " click 1"); },
  });
  EXPECT_TRUE(Log.empty()) << "nothing chosen, and the editor under the press did not get it";
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "a grab was left behind";

  // The editor has the pointer again.
  Xdo("click 1");
  EXPECT_TRUE(PumpUntil([&] { return !Log.empty(); }));
  EXPECT_EQ(Log, (std::vector<std::string>{"editor down"}));
}

TEST_P(X11PopupMenu, AMenuFreedWhileOpenTakesItsGrabAlong) {
  PopupAndDo(60, 40, {
      [&] { MoveTo(CentreOf(Level(0), "More")); },
      [&] {
        ASSERT_NE(Level(1), nullptr);
        Menu.reset();  // as when the editor closes with its menu open
      },
  });
  EXPECT_TRUE(Log.empty());
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "a grab was left behind";
}

TEST_P(X11PopupMenu, AGrabAnotherProgramHoldsLeavesTheMenuItsKeyboard) {
  ASSERT_TRUE(Host->GrabPointer());
  if (Heard()) {
    // Needing no grab, the menu stays open and takes its keys while the other program holds on.
    std::vector<std::function<void()>> steps(8, [] {});
    steps.push_back([&] { Xdo("key Down Return"); });
    PopupAndDo(60, 40, steps);
    Host->UngrabPointer();
    EXPECT_EQ(Log, (std::vector<std::string>{"click One"}));
    return;
  }
  // Released soon: the menu takes the input over and works as usual.
  bool grabbed = false;
  PopupAndDo(60, 40, {
      [&] { Host->UngrabPointer(); },
      [&] {
        grabbed = Host->OthersHoldAGrab();
        Xdo("key Down Return");
      },
  });
  EXPECT_TRUE(grabbed);
  EXPECT_EQ(Log, (std::vector<std::string>{"click One"}));

  // Held on: a menu that no click outside could close closes itself.
  ASSERT_TRUE(Host->GrabPointer());
  const auto start = std::chrono::steady_clock::now();
  const TPoint o = Host->Origin();
  Menu->Popup(o.X + 60, o.Y + 40);
  PumpUntil([&] { return !Menu->Showing(); }, 10000);
  const auto took = std::chrono::steady_clock::now() - start;
  Host->UngrabPointer();
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_FALSE(Menu->Showing());
  EXPECT_EQ(Log.size(), 1u);
  EXPECT_FALSE(Host->OthersHoldAGrab());
}

INSTANTIATE_TEST_SUITE_P(Presses, X11PopupMenu, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& P) { return P.param ? "Heard" : "Grabbed"; });

// Another program's window beside the host's, which counts the presses it gets.
class X11PopupClickOutside : public X11PopupMenu {
 protected:
  void SetUp() override {
    X11PopupMenu::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Other = std::make_unique<THostWindow>(700, 100, 200, 150);
    ASSERT_TRUE(Other->Connected());
    Other->WatchPresses();
    Pump(100);
  }
  void TearDown() override {
    Other.reset();
    X11PopupMenu::TearDown();
  }
  TPoint OnOther() const { return Point(Other->Origin().X + 50, Other->Origin().Y + 40); }

  std::unique_ptr<THostWindow> Other;
};

TEST_P(X11PopupClickOutside, AQuickClickOnAnotherProgramsWindowClosesEveryLevelAndReachesIt) {
  bool submenuOpened = false;
  PopupAndDo(60, 40, {
      [&] { MoveTo(CentreOf(Level(0), "More")); },
      [&] {
        submenuOpened = Level(1) != nullptr;
        QuickClick(OnOther());
      },
  });
  EXPECT_TRUE(submenuOpened);
  EXPECT_FALSE(Menu->Showing());
  EXPECT_TRUE(Log.empty()) << "nothing chosen";
  EXPECT_TRUE(PumpUntil([&] { return Other->Presses() == 1; })) << "the other program got its press";
  EXPECT_FALSE(Host->OthersHoldAGrab());
}

// A drop-down list of a control: how to open it, and whether it is open.
struct TDropDownCase {
  const char* Name;
  std::function<TControl*(TForm& Editor)> Make;
  std::function<bool(TControl& Control)> Open;
};

TEST_P(X11PopupClickOutside, AQuickClickOnAnotherProgramsWindowClosesADropDownAndReachesIt) {
  const std::vector<TDropDownCase> cases = {
      {"combo box",
       [](TForm& E) -> TControl* {
         auto* c = new TComboBox(&E);
         c->SetParent(&E);
         c->SetBounds(20, 20, 120, 24);
         for (const char* t : {"One", "Two", "Three"}) c->AddItem(t);
         c->SetItemIndex(1);
         return c;
       },
       [](TControl& C) { return static_cast<TComboBox&>(C).DroppedDown(); }},
      {"colour button",
       [](TForm& E) -> TControl* {
         auto* b = new TJvOfficeColorButton(&E);
         b->SetParent(&E);
         b->SetBounds(200, 20, 60, 24);
         return b;
       },
       [](TControl& C) { return static_cast<TJvOfficeColorButton&>(C).SwatchWindow() != nullptr; }},
  };
  int expectedPresses = 0;
  for (const TDropDownCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TControl* control = c.Make(*Editor);
    Pump(100);
    const TPoint centre = control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
    Xdo("mousemove " + At(centre) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return c.Open(*control); })) << "the list opened";
    Pump(150);
    EXPECT_FALSE(Host->OthersHoldAGrab());
    QuickClick(OnOther());
    ++expectedPresses;
    EXPECT_TRUE(PumpUntil([&] { return !c.Open(*control); })) << "the list closed";
    EXPECT_TRUE(PumpUntil([&] { return Other->Presses() == expectedPresses; })) << "the other program got its press";
    // The control takes the next click as usual.
    Xdo("mousemove " + At(centre) + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return c.Open(*control); })) << "opened again";
    Xdo("key Escape");
    EXPECT_TRUE(PumpUntil([&] { return !c.Open(*control); }));
  }
}

INSTANTIATE_TEST_SUITE_P(Presses, X11PopupClickOutside, ::testing::Values(true));

}  // namespace
