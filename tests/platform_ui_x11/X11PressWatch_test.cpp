// The screen press watch on a real server: a 5 ms click on another program's window is heard, with
// its screen position, while that window still gets the press, also when that program holds the
// pointer; a press in our own editor is heard and still reaches the editor; wheel steps are not
// presses; a stopped watch hears nothing.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/UiBackend.h"
// Last: it brings Xlib, whose macros the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

class TPressLog : public TCustomControl {
 public:
  explicit TPressLog(TComponent* Owner) : TCustomControl(Owner) {}
  int Presses = 0;

 protected:
  void MouseDown(TMouseButton, TShiftState, int, int) override { ++Presses; }
};

std::string At(TPoint P) { return std::to_string(P.X) + " " + std::to_string(P.Y); }
TPoint Offset(TPoint P, int Dx, int Dy) { return Point(P.X + Dx, P.Y + Dy); }

class X11PressWatch : public TX11EditorTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenHost(40, 30, 300, 200));
    Control = new TPressLog(Editor.get());
    Control->SetParent(Editor.get());
    Control->SetBounds(0, 0, 300, 200);
    ShowEditor();
    Other = std::make_unique<THostWindow>(700, 100, 200, 150);
    ASSERT_TRUE(Other->Connected());
    Other->WatchPresses();
  }
  void TearDown() override {
    UiBackend().SetScreenPressWatch(nullptr);
    Other.reset();
    TX11EditorTest::TearDown();
  }
  // Pumps until the watch has heard `Count` presses in all, then a little more for any stray one.
  void PumpFor(size_t Count) {
    PumpUntil([&] { return Heard.size() >= Count; });
    Pump(100);
  }

  TPressLog* Control = nullptr;
  std::unique_ptr<THostWindow> Other;
  std::vector<TPoint> Heard;
};

TEST_F(X11PressWatch, HearsQuickClicksAnywhereAndTakesNoneOfThem) {
  ASSERT_TRUE(UiBackend().SetScreenPressWatch([this](TPoint P) { Heard.push_back(P); }));
  const TPoint onOther = Offset(Other->Origin(), 50, 40);
  QuickClick(onOther);
  PumpFor(1);
  ASSERT_EQ(Heard.size(), 1u);
  EXPECT_EQ(Heard[0], onOther);
  EXPECT_EQ(Other->Presses(), 1);

  // The other program in the middle of a drag holds the pointer: still heard, still its press.
  ASSERT_TRUE(Other->GrabPointer());
  QuickClick(Offset(onOther, 10, 0));
  PumpFor(2);
  Other->UngrabPointer();
  ASSERT_EQ(Heard.size(), 2u);
  EXPECT_EQ(Heard[1], Offset(onOther, 10, 0));
  EXPECT_EQ(Other->Presses(), 2);

  // Our own editor: heard, and the control still gets its press.
  const TPoint onEditor = Offset(Host->Origin(), 100, 100);
  QuickClick(onEditor);
  PumpFor(3);
  ASSERT_EQ(Heard.size(), 3u);
  EXPECT_EQ(Heard[2], onEditor);
  EXPECT_EQ(Control->Presses, 1);

  // A wheel step is no press.
  Xdo("mousemove " + At(onOther) + " click 4");
  Pump(200);
  EXPECT_EQ(Heard.size(), 3u);

  ASSERT_TRUE(UiBackend().SetScreenPressWatch(nullptr));
  QuickClick(onOther);
  Pump(200);
  EXPECT_EQ(Heard.size(), 3u);
  EXPECT_EQ(Other->Presses(), 4);  // the wheel step and the last click
}

}  // namespace
