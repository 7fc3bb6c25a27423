// The host hides its window while boxes of ours stand over it (a host closing its plug-in window
// with a message box up, a minimised host): the boxes leave the screen with it, a box over a box
// too, and come back when it shows again; a box shown meanwhile comes up with it; one closed
// meanwhile stays away; an open menu closes. With and without a window manager.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
// Last: it brings Xlib, whose macros the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

class X11HostHide : public TX11EditorTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    if (GetParam() && !StartWindowManager()) GTEST_SKIP() << "no window manager";
    ASSERT_NO_FATAL_FAILURE(OpenHost(50, 50, 400, 300));
    ShowEditor(200);
  }
  bool OnScreen(const TForm& Box) const { return Host->Viewable(Box.Handle()); }
};

void Place(TForm& Box, TForm& Over, int X, int Y) {
  Box.SetBorderStyle(bsNone);
  Box.SetPopupParent(&Over);
  Box.SetBounds(X, Y, 120, 80);
}

TEST_P(X11HostHide, BoxesLeaveWithTheHostsWindowAndComeBackWithIt) {
  TForm box(nullptr), inner(nullptr), later(nullptr);
  Place(box, *Editor, 100, 100);
  Place(inner, box, 140, 140);
  Place(later, *Editor, 300, 100);
  box.Show();
  inner.Show();
  ASSERT_TRUE(PumpUntil([&] { return OnScreen(box) && OnScreen(inner); }));

  Host->Hide();
  ASSERT_TRUE(PumpUntil([&] { return !OnScreen(box) && !OnScreen(inner); }));
  // Still open for the layer: only the screen lost them.
  EXPECT_TRUE(box.Visible());
  EXPECT_TRUE(inner.Visible());
  later.Show();
  inner.Hide();
  Pump(200);
  EXPECT_FALSE(OnScreen(later));

  Host->Reshow();
  ASSERT_TRUE(PumpUntil([&] { return OnScreen(box) && OnScreen(later); }));
  Pump(200);
  EXPECT_FALSE(OnScreen(inner));
  EXPECT_EQ(Host->Focus(), later.Handle()) << "the box shown last has the keyboard";
}

// A menu level, as the layer's menus and drop-downs show them.
class TMenuLevel : public TForm {
 public:
  TMenuLevel() : TForm(nullptr) {}
  bool IsPopup() const override { return true; }
};

TEST_P(X11HostHide, AnOpenMenuClosesWhenTheHostsWindowHides) {
  TMenuLevel menu;
  Place(menu, *Editor, 120, 60);
  menu.Show();
  ASSERT_TRUE(PumpUntil([&] { return OnScreen(menu); }));
  Host->Hide();
  ASSERT_TRUE(PumpUntil([&] { return !menu.Visible(); }));
  EXPECT_FALSE(OnScreen(menu));
  Host->Reshow();
  Pump(200);
  EXPECT_FALSE(OnScreen(menu));
  EXPECT_FALSE(Host->OthersHoldAGrab()) << "the menu's grab outlived it";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, X11HostHide, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "Managed" : "Unmanaged"; });

}  // namespace
