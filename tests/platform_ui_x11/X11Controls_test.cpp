// The bound controls under the server's real pointer and keys: a knob turned by a drag (finer
// with Shift held on the keyboard), and a slider set by a click and turned by the wheel only
// while the pointer is over it.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/bkKnob.h"
#include "controls/bkSlider.h"
#include "platform/ui/Forms.h"
// Last: it brings Xlib, whose macros the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

class X11Controls : public TX11EditorTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenHost(40, 30, 400, 300));
    Knob = new TbkKnob(Editor.get());
    Knob->SetParent(Editor.get());
    Knob->SetBounds(20, 20, 48, 66);
    Knob->SetParameterName("Gate");
    Knob->SetMin(0);
    Knob->SetMax(100);
    Slider = new TbkSlider(Editor.get());
    Slider->SetParent(Editor.get());
    Slider->SetBounds(100, 20, 102, 24);
    Slider->SetParameterName("Velocity");
    Knob->OnChange = Slider->OnChange = [this](TObject*, const std::string& Name) {
      Changes.push_back(Name);
    };
    Editor->FinishLoading();
    ShowEditor();
  }
  // Moves the real pointer to a point of the editor.
  void MoveTo(int X, int Y) {
    const TPoint o = Host->Origin();
    Xdo("mousemove " + std::to_string(o.X + X) + " " + std::to_string(o.Y + Y));
    Pump(60);
  }
  void Do(const std::string& Args) {
    Xdo(Args);
    Pump(80);
  }

  TbkKnob* Knob = nullptr;
  TbkSlider* Slider = nullptr;
  std::vector<std::string> Changes;
};

TEST_F(X11Controls, AKnobTurnsByAnUpwardDragAndShiftMakesItFiner) {
  MoveTo(44, 60);
  Do("mousedown 1");
  MoveTo(44, 30);
  EXPECT_FLOAT_EQ(Knob->Value(), 5);
  Do("keydown shift");
  MoveTo(44, 0);
  Do("keyup shift");
  Do("mouseup 1");
  EXPECT_FLOAT_EQ(Knob->Value(), 5.5f);
  EXPECT_EQ(Knob->ValueLabel()->Caption(), "6");
  EXPECT_TRUE(Knob->Dial()->Focused());
  EXPECT_FALSE(Changes.empty());
}

TEST_F(X11Controls, ASliderTakesAClickAndTheWheelOverIt) {
  MoveTo(151, 30);
  Do("click 1");
  EXPECT_FLOAT_EQ(Slider->Value(), 50);
  for (int i = 0; i < 4; ++i) Do("click 4");  // wheel up
  EXPECT_FLOAT_EQ(Slider->Value(), 51);
  MoveTo(300, 250);
  Do("click 5");  // the slider keeps the focus, but the pointer is elsewhere
  EXPECT_FLOAT_EQ(Slider->Value(), 51);
}

}  // namespace
