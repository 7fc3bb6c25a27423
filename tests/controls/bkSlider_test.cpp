/*
 * Drives a slider with simulated mouse, wheel and key input and checks the value, the random range
 * above it and what the bound editor is told. Most tests build a TSliderForm, bind a TFakeEditor
 * that records changes, default requests and parameter values, open the form and then play
 * gestures through the harness H. Value and range share one scale: their sum stays within
 * MaxValue, so moving one can limit the other. Dialogs and menus run inside the gesture that opens
 * them, so their answers are queued beforehand. Simulated time is moved on between presses that
 * must not count as a double click.
 */
#include "controls/bkSlider.h"

#include <gtest/gtest.h>

#include "controls/bkSkinColors.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/controls/BoundControlFixture.h"

namespace {

// The slider at 10, 10, 102 x 24: with BorderWidth 1 its inside is 100 pixels, so over 0..100 a
// click at form X = 11 + V gives V.
struct TSliderForm : TTestForm {
  TbkSlider* Slider;
  // Alt gives the slider both the second parameter name and the flag that enables it; the tests
  // without it show that the flag alone is not enough. Popup is off by default, so a right click
  // opens no menu.
  TSliderForm(bool Alt = true, bool Popup = false) {
    Slider = new TbkSlider(this);
    Slider->SetParent(this);
    Slider->SetBounds(10, 10, 102, 24);
    Slider->SetParameterName("Velocity");
    if (Alt) {
      Slider->SetParameterNameAlt("Velocity Random");
      Slider->SetUseAltValue(true);
    }
    Slider->SetShowPopup(Popup);
  }
};

// A row inside the slider, which covers rows 10 to 33.
constexpr int kY = 20;
// Adds the slider's left edge, 10, and its 1 pixel border: value 40 lies at X 51. It holds only
// while one pixel stands for one unit.
int AtValue(int V) { return 11 + V; }

class SliderTest : public BoundControlTest {
 protected:
  // Clicks with Alt held, and with Ctrl as well on request. Both keys are let go before the clock
  // moves, so nothing stays held for the next gesture.
  void AltClick(TForm& Form, int X, bool Ctrl = false) {
    H->HoldKey(VK_MENU, true);
    if (Ctrl) H->HoldKey(VK_CONTROL, true);
    H->Click(Form, X, kY);
    H->HoldKey(VK_CONTROL, false);
    H->HoldKey(VK_MENU, false);
    H->AdvanceTime(1000);
  }
};

TEST_F(SliderTest, AClickSetsTheValueUnderItAndTheRightmostColumnNothing) {
  TSliderForm form;
  TFakeEditor editor;
  editor.Bind(*form.Slider);
  form.Open();
  // The order matters. X 10 is the left border and gives 0; X 111 is the right border and must
  // leave the 99 set just before it, so it cannot stand first.
  for (auto [x, expected] : {std::pair{AtValue(40), 40}, {10, 0}, {AtValue(99), 99}, {111, 99}}) {
    H->Click(form, x, kY);
    H->AdvanceTime(1000);
    EXPECT_FLOAT_EQ(form.Slider->Value(), static_cast<float>(expected)) << x;
  }
  EXPECT_EQ(editor.Parameters["Velocity"], 99);
  EXPECT_TRUE(form.Slider->Focused());
}

TEST_F(SliderTest, AltClickSetsTheRandomRangeAboveTheValue) {
  TSliderForm form;
  TFakeEditor editor;
  editor.Bind(*form.Slider);
  form.Open();
  // The setter tells the editor as well, which is why the expected changes begin with Velocity
  // although no click set it.
  form.Slider->SetValue(30);
  AltClick(form, AtValue(55));
  // The range is the distance from the value to the click: 55 - 30 = 25. A click below 30 would
  // give a negative distance and is held at 0.
  EXPECT_FLOAT_EQ(form.Slider->ValueAlt(), 25);
  AltClick(form, AtValue(10));  // left of the bar's end
  EXPECT_FLOAT_EQ(form.Slider->ValueAlt(), 0);
  EXPECT_EQ(editor.Changes, (std::vector<std::string>{"Velocity", "Velocity Random", "Velocity Random"}));
}

TEST_F(SliderTest, ShiftDuringADragAnchorsTheFineModeUntilTheRelease) {
  TSliderForm form;
  form.Slider->SetMaxValue(125);  // 125 / 25: five times slower
  form.Slider->SetUseAltValue(false);
  // 127 pixels less two borders leave 125 for 125 units, so AtValue still fits after the new
  // maximum.
  form.Slider->SetBounds(10, 10, 127, 24);
  form.Open();
  H->MouseDown(form, mbLeft, AtValue(50), kY);
  H->MouseMove(form, AtValue(60), kY);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 60);  // a pixel a step
  H->HoldKey(VK_SHIFT, true);
  // This move goes nowhere, yet it is needed: the slider sees Shift during it and takes 60 as the
  // anchor. Later moves count from there, even with Shift let go.
  H->MouseMove(form, AtValue(60), kY);
  H->HoldKey(VK_SHIFT, false);
  H->MouseMove(form, AtValue(85), kY);  // 25 pixels count as 5
  EXPECT_FLOAT_EQ(form.Slider->Value(), 65);
  H->MouseUp(form, mbLeft, AtValue(85), kY);
  H->AdvanceTime(1000);
  // A fresh press starts without the anchor. In fine mode the one pixel to 86 would add only a
  // fifth of a unit.
  H->MouseDown(form, mbLeft, AtValue(85), kY);
  H->MouseMove(form, AtValue(86), kY);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 86);  // normal again after the release
  H->MouseUp(form, mbLeft, AtValue(86), kY);
}

TEST_F(SliderTest, ThePressGateAndCtrlResetOfTheMainOrTheAltParameter) {
  TSliderForm form;
  TFakeEditor editor;
  editor.Bind(*form.Slider);
  form.Open();
  H->Click(form, AtValue(40), kY, mbRight);  // refused: no menu either, without ShowPopup
  // While Learning is set the fake editor refuses the press, so the left click at 40 leaves the
  // value at 0.
  editor.Learning = true;
  H->AdvanceTime(1000);
  H->Click(form, AtValue(40), kY);
  editor.Learning = false;
  EXPECT_FLOAT_EQ(form.Slider->Value(), 0);
  EXPECT_EQ(form.Slider->PopupMenu(), nullptr);
  H->AdvanceTime(1000);
  CtrlClick(form, AtValue(40), kY);
  // Alt chooses which parameter the Ctrl press resets, so the two clicks ask for two different
  // defaults. The fake editor only records the requests, and the value must not follow the click
  // either.
  AltClick(form, AtValue(40), true);
  EXPECT_EQ(editor.Defaults, (std::vector<std::string>{"Velocity", "Velocity Random"}));
  EXPECT_FLOAT_EQ(form.Slider->Value(), 0);
  // Without a handler a Ctrl press sets the value, but never drags.
  form.Slider->OnDefaultValue = nullptr;
  // The press at 40 takes effect and the move to 70 is ignored, so 40 remains.
  H->HoldKey(VK_CONTROL, true);
  H->MouseDown(form, mbLeft, AtValue(40), kY);
  H->MouseMove(form, AtValue(70), kY);
  H->MouseUp(form, mbLeft, AtValue(70), kY);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 40);
}

TEST_F(SliderTest, FourWheelMessagesMakeOneStepOnlyOverTheSlider) {
  TSliderForm form;
  TFakeEditor editor;
  editor.Bind(*form.Slider);
  form.Open();
  form.Slider->SetValue(10);
  // The pointer is placed over the slider first, since wheel turns away from it are ignored, as
  // the end of this test shows.
  H->MouseMove(form, AtValue(50), kY);
  // Each message counts as a quarter step whatever its delta: four of delta 1 make 10 into 11, and
  // below, two of 120 and one of -120 leave 0.25.
  for (int i = 0; i < 4; ++i) H->Wheel(form, AtValue(50), kY, 1);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 11);
  H->HoldKey(VK_MENU, true);
  H->Wheel(form, AtValue(50), kY, 120);
  H->Wheel(form, AtValue(50), kY, 120);
  H->Wheel(form, AtValue(50), kY, -120);
  H->HoldKey(VK_MENU, false);
  EXPECT_FLOAT_EQ(form.Slider->ValueAlt(), 0.25f);
  H->MouseMove(form, 200, 150);
  H->Wheel(form, 200, 150, -120);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 11);
}

TEST_F(SliderTest, DoubleClickOpensTheDialogAndACancelLeavesControlAndParameterAgreeing) {
  TSliderForm form;
  TFakeEditor editor;
  editor.Bind(*form.Slider);
  form.Slider->SetValue(20);
  form.Open();
  TDialogSeen seen;
  // Queued before the double click, because the dialog opens and is answered inside that call.
  AnswerDialog("", &seen);
  H->DoubleClick(form, AtValue(70), kY);
  EXPECT_EQ(seen.Title, "Enter Value");
  EXPECT_EQ(seen.Prompt, "Velocity (0 <=> 100)");
  // The dialog offers 20, the value from before the gesture, and not the 70 that the first press
  // of the double click had set.
  EXPECT_EQ(seen.Initial, "20");
  EXPECT_FLOAT_EQ(form.Slider->Value(), 20);
  EXPECT_FLOAT_EQ(editor.Parameters["Velocity"], 20);  // the first click had written 70
  H->AdvanceTime(1000);

  AnswerDialog("150");  // out of range: the dialog comes back
  AnswerDialog("64");
  H->DoubleClick(form, AtValue(70), kY);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 64);
  EXPECT_FLOAT_EQ(editor.Parameters["Velocity"], 64);
  H->AdvanceTime(1000);

  AnswerDialog("9", &seen);
  // Keeps the dialog waiting so that Alt can be released while it is open. AnswerModalForms then
  // plays the queued answer.
  H->HoldModalForms(true);
  H->HoldKey(VK_MENU, true);
  H->DoubleClick(form, AtValue(70), kY);
  H->HoldKey(VK_MENU, false);  // let go before typing: with Alt held the keys are commands
  H->HoldModalForms(false);
  H->AnswerModalForms();
  EXPECT_EQ(seen.Title, "Enter Random Value");
  // The upper limit is what the value leaves free: 100 - 64 = 36.
  EXPECT_EQ(seen.Prompt, "Velocity Random (0 <=> 36)");
  EXPECT_FLOAT_EQ(form.Slider->ValueAlt(), 9);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 64);
  // No answer is left over, so the rejected 150 did bring up a second dialog to use the 64.
  EXPECT_EQ(H->PendingModalScripts(), 0u);
}

TEST_F(SliderTest, TheValueSetterShrinksTheRangeAndTellsOfItFirst) {
  TSliderForm form;
  TFakeEditor editor;
  editor.Bind(*form.Slider);
  form.Open();
  form.Slider->SetValue(50);
  form.Slider->SetValueAlt(40);
  editor.Changes.clear();
  // At 80 only 100 - 80 = 20 is left for the range, so 40 is cut to 20. Telling the range first
  // means the editor never holds 80 together with the old 40.
  form.Slider->SetValue(80);
  EXPECT_FLOAT_EQ(form.Slider->ValueAlt(), 20);
  EXPECT_EQ(editor.Changes, (std::vector<std::string>{"Velocity Random", "Velocity"}));
  editor.Changes.clear();
  // The Interface_ setters clamp to the same limits but tell the editor nothing, and neither does
  // lowering the maximum; the empty list at the end covers all of these calls.
  form.Slider->Interface_SetValueAlt(50);
  EXPECT_FLOAT_EQ(form.Slider->Interface_GetValueAlt(), 20);
  form.Slider->Interface_SetValueAlt(-3);
  EXPECT_FLOAT_EQ(form.Slider->Interface_GetValueAlt(), 0);
  form.Slider->Interface_SetValue(130);
  EXPECT_FLOAT_EQ(form.Slider->Interface_GetValue(), 100);
  form.Slider->SetMaxValue(60);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 60);
  EXPECT_TRUE(editor.Changes.empty());
}

// Alt presses, Alt wheel turns and the Enter Random Value command do nothing on a slider without
// a random-range parameter: no change is told with an empty parameter name.
TEST_F(SliderTest, AltGesturesWithoutAnAltParameterDoNothing) {
  for (bool useAlt : {false, true}) {
    TSliderForm form(false, true);
    form.Slider->SetUseAltValue(useAlt);  // on, but with no parameter name
    TFakeEditor editor;
    editor.Bind(*form.Slider);
    form.Open();
    form.Slider->SetValue(30);
    // SetValue has just told of a change, so the list is emptied to leave only what the gestures
    // add.
    editor.Changes.clear();
    AltClick(form, AtValue(60));
    AltClick(form, AtValue(60), true);
    H->HoldKey(VK_MENU, true);
    H->MouseMove(form, AtValue(60), kY);
    H->Wheel(form, AtValue(60), kY, 120);
    H->DoubleClick(form, AtValue(60), kY);
    H->HoldKey(VK_MENU, false);
    if (useAlt) {
      H->AdvanceTime(1000);
      // Item 1 is the second command, Enter Random Value. The script picks it while the right
      // click below has the menu open.
      H->PushModalScript([](TForm& F) { dynamic_cast<TPopupMenuWindow&>(F).ActivateItem(1, false); });
      H->Click(form, AtValue(60), kY, mbRight);
    }
    EXPECT_TRUE(editor.Changes.empty()) << useAlt;
    EXPECT_TRUE(editor.Defaults.empty()) << useAlt;
    EXPECT_FLOAT_EQ(form.Slider->Value(), 30);
    EXPECT_FLOAT_EQ(form.Slider->ValueAlt(), 0);
    EXPECT_EQ(H->ModalLog().size(), useAlt ? 1u : 0u);  // the menu, and no dialog
  }
}

TEST_F(SliderTest, NarrowOrEmptySlidersNeitherDivideByZeroNorMove) {
  TSliderForm form;
  // Two pixels are both border, so the inside is 0 wide and a position cannot be turned into a
  // value.
  form.Slider->SetBounds(10, 10, 2, 24);
  form.Open();
  H->Click(form, 11, kY);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 0);
  form.Slider->SetBounds(10, 10, 102, 24);
  form.Slider->SetMaxValue(0);
  H->AdvanceTime(1000);
  H->MouseDown(form, mbLeft, AtValue(50), kY);
  H->HoldKey(VK_SHIFT, true);
  // The first move with Shift sets the anchor and the second measures from it. With a maximum of 0
  // the fine factor, MaxValue / 25, would be 0 as a divisor.
  H->MouseMove(form, AtValue(60), kY);
  H->MouseMove(form, AtValue(70), kY);
  H->HoldKey(VK_SHIFT, false);
  H->MouseUp(form, mbLeft, AtValue(70), kY);
  EXPECT_FLOAT_EQ(form.Slider->Value(), 0);
  TBitmap b;
  form.PaintToBitmap(b);  // a bar of MaxValue 0 draws no fill
  EXPECT_EQ(b.Pixel(AtValue(1), 12), ColorToRGB(clWindow));
}

TEST_F(SliderTest, ThePopupMenuListsEveryValuePaddedGroupedAndTicked) {
  TSliderForm form(true, true);
  form.Slider->SetMaxValue(12);
  // Values with the same group name share a submenu: 12, 11 and 10 go under High, while an empty
  // name leaves a value at the top level.
  form.Slider->OnGetPopupGroup = [](TObject*, const std::string&, int Value, std::string& Group) {
    Group = Value >= 10 ? "High" : "";
  };
  // Text that the handler does not touch keeps the number it came with; only 0 is renamed.
  form.Slider->OnGetTextMenu = [](TObject*, const std::string&, float Value, std::string& Text) {
    if (Value == 0) Text = "Off";
  };
  int populated = 0, opened = 0;
  form.Slider->OnPopulatePopupMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++populated; };
  form.Slider->OnPopupPopupMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++opened; };
  form.Open();
  form.Slider->Interface_SetValue(11);
  TMenuItem* root = form.Slider->Popup()->Items();
  // The menu is filled at its first opening and reused at the second, hence one populate and two
  // popup events. Escape in the first round leaves 11 set, so the same ticks are expected again.
  for (int round = 0; round < 2; ++round) {
    H->PushModalScript([&](TForm& F) {
      ASSERT_EQ(root->Count(), 3 + 1 + 10);  // 2 commands, separator, the group, 9..0
      EXPECT_EQ(root->Items(0)->Caption(), "Enter Value...");
      EXPECT_EQ(root->Items(1)->Caption(), "Enter Random Value...");
      EXPECT_TRUE(root->Items(2)->IsLine());
      TMenuItem* high = root->Items(3);
      EXPECT_EQ(high->Caption(), "High");
      ASSERT_EQ(high->Count(), 3);
      EXPECT_EQ(high->Items(0)->Caption(), "12");
      // The padding bytes and the digit are separate literals because a 9 right after the escape
      // would be read as another hex digit of it.
      EXPECT_EQ(root->Items(4)->Caption(), "\xE2\x80\x87" "9");
      EXPECT_EQ(root->Items(12)->Caption(), "\xE2\x80\x87" "1");
      EXPECT_EQ(root->Items(13)->Caption(), "Off");
      EXPECT_EQ(root->Items(13)->Tag(), 0);
      // The tick marks the path to the current value: 11 is the second entry of High, and the
      // submenu holding it is ticked too.
      EXPECT_TRUE(high->Checked());
      EXPECT_TRUE(high->Items(1)->Checked());
      EXPECT_FALSE(high->Items(0)->Checked());
      if (round == 0) H->PressKey(F, VK_ESCAPE);
      else dynamic_cast<TPopupMenuWindow&>(F).ActivateItem(5, false);  // 8
    });
    H->AdvanceTime(1000);
    H->Click(form, AtValue(5), kY, mbRight);
  }
  EXPECT_FLOAT_EQ(form.Slider->Value(), 8);
  EXPECT_EQ(populated, 1);
  EXPECT_EQ(opened, 2);
}

// Pictures of the slider with a random range under every skin, at 96 and 144 pixels per inch.
TEST_F(SliderTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  MakePictureFolder("slider", dir);
  // Expected colours of frame, ground, random range and value bar. A Border of 0 means that the
  // colour is looked up in the active style instead.
  struct {
    const char* Skin;
    uint32_t Border, Color, Alt, Value;
  } skins[] = {{"Vudaro", 0, 0x353535, 0x618D23, 0x2C708E},
               {"Amakrits", 0x454545, 0x272727, 0x58CABA, 0x369E8E},
               {"Light", 0x939393, 0xFDFDFD, 0xC9DFEF, 0xA2C7E4},
               {"Luna", 0x939393, 0xD2E0FF, 0xFAD56E, 0xF8C12A},
               {"Silver", 0x939393, 0xEDEDED, 0xCFD4DC, 0xBCC3D0}};
  for (const auto& s : skins) {
    TStyleManager::SetStyle(s.Skin);
    for (int ppi : {96, 144}) {
      TSliderForm form;
      form.SetBounds(0, 0, 130, 44);
      form.Slider->Font().SetHeight(-13);
      form.Open();
      form.Slider->Interface_SetValue(50);
      form.Slider->Interface_SetValueAlt(30);
      if (ppi != 96) form.ScaleToPPI(ppi, 96);
      TBitmap b;
      form.PaintToBitmap(b);
      ASSERT_TRUE(b.SaveToPngFile((dir / (std::string(s.Skin) + "_" + std::to_string(ppi) + ".png")).string()));
      const TbkSlider& sl = *form.Slider;
      // Samples are placed by share of the inner width, so they hold at both scales: the bar ends
      // at 50 and the range at 50 + 30 = 80, which puts 70 in the range and the column near the
      // right end on the ground.
      const int inside = sl.Width() - 2, y = sl.Top() + 3;
      const TColor border = s.Border ? HexColor(s.Border) : StyleServices().GetStyleColor(scCategoryButtonsGradientBase);
      EXPECT_EQ(b.Pixel(sl.Left(), y), border) << s.Skin << ppi;
      EXPECT_EQ(b.Pixel(sl.Left() + 2, y), HexColor(s.Value)) << s.Skin << ppi;
      EXPECT_EQ(b.Pixel(sl.Left() + 1 + inside * 70 / 100, y), HexColor(s.Alt)) << s.Skin << ppi;
      EXPECT_EQ(b.Pixel(sl.Left() + inside - 2, y), HexColor(s.Color)) << s.Skin << ppi;
      EXPECT_EQ(sl.Font().Height(), MulDiv(-13, ppi, 96));
    }
  }
}

}  // namespace
