// The editor base with the maker's own controls, on the test editor: drags reach the parameter
// only across a rounding step, the reset gesture, the slider's two parameters, host automation
// shown by every kind of control, a click while learning, and pictures of the editor and its main
// menu under every skin at 96 and 144 pixels per inch.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "tests/support/SkinFixture.h"
#include "tests/plugins/testeditor/bkTestEditor.h"

namespace {

class EditorControlsTest : public TEditorFixture<TTestEditorPlugin, TfrmTestEditor> {
 protected:
  // The knob's dial centre in the editor's client coordinates.
  TPoint DialCentre(TfrmTestEditor& Form) {
    TControl& dial = *Form.knbGate->Dial();
    return Form.ScreenToClient(dial.ClientToScreen(Point(dial.Width() / 2, dial.Height() / 2)));
  }
};

TEST_F(EditorControlsTest, AKnobDragReachesTheParameterOnlyAcrossARoundingStep) {
  TfrmTestEditor& form = Open();
  const TPoint p = DialCentre(form);
  Host.Clear();
  H->MouseDown(form, mbLeft, p.X, p.Y);
  H->MouseMove(form, p.X, p.Y - 1);  // a third of a step: dropped
  EXPECT_EQ(Parameter("Gate").Value(), 100);
  EXPECT_EQ(Host.Automations().size(), 1u);  // the press sent the current value
  H->MouseMove(form, p.X, p.Y - 2);
  H->MouseUp(form, mbLeft, p.X, p.Y - 2);
  EXPECT_NEAR(Parameter("Gate").Value(), 100.67f, 0.01f);
  ASSERT_EQ(Host.Automations().size(), 2u);
  EXPECT_NEAR(Host.Automations()[1].second, 100.67f / 200, 1e-4);
  EXPECT_EQ(form.panInfo->Caption(), "Gate: 101%");
  EXPECT_EQ(form.knbGate->ValueLabel()->Caption(), "101%");

  // Ctrl + click: back to the default, shown by the knob.
  H->HoldKey(VK_CONTROL, true);
  H->Click(form, p.X, p.Y);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_EQ(Parameter("Gate").Value(), 100);
  EXPECT_EQ(form.knbGate->Value(), 100);
  EXPECT_EQ(form.panInfo->Caption(), "Gate: 100%");
}

TEST_F(EditorControlsTest, TheSliderChangesItsValueAndItsRandomRangeEachAsAParameterOfItsOwn) {
  TfrmTestEditor& form = Open();
  EXPECT_EQ(form.sldSwing->Value(), 50);
  // Inside its border of 1 the bar is 200 pixels for 0..100: two pixels a step.
  const TPoint at = form.ScreenToClient(form.sldSwing->ClientToScreen(Point(1, 12)));
  Host.Clear();
  H->Click(form, at.X + 2 * 70, at.Y);
  EXPECT_EQ(Parameter("Swing").Value(), 70);
  EXPECT_EQ(form.panInfo->Caption(), "Swing: 70");
  H->AdvanceTime(1000);
  H->HoldKey(VK_MENU, true);
  H->Click(form, at.X + 2 * 90, at.Y);
  H->HoldKey(VK_MENU, false);
  EXPECT_EQ(Parameter("Swing Range").Value(), 20);  // the range above the value
  EXPECT_EQ(Parameter("Swing").Value(), 70);
  EXPECT_EQ(Host.Automations().back(), (std::pair<int, float>{tepSwingRange, 0.2f}));
  EXPECT_EQ(form.panInfo->Caption(), "Swing Range: 20");

  // Host automation of either reaches the slider.
  Effect->setParameter(Effect, tepSwingRange, 0.05f);
  Effect->setParameter(Effect, tepSwing, 0.4f);
  Idle();
  EXPECT_EQ(form.sldSwing->Value(), 40);
  EXPECT_EQ(form.sldSwing->ValueAlt(), 5);
}

TEST_F(EditorControlsTest, TheNumericInputToggleAndDropDownShowAutomationAndSendTheUsersChanges) {
  TfrmTestEditor& form = Open();
  Effect->setParameter(Effect, tepOctave, 0.75f);
  Effect->setParameter(Effect, tepLatch, 1);
  Effect->setParameter(Effect, tepMode, 1);
  Idle();
  EXPECT_EQ(form.nmiOctave->Value(), 1);
  EXPECT_TRUE(form.tglLatch->Checked());
  EXPECT_EQ(form.ddmMode->Value(), 2);
  EXPECT_EQ(form.ddmMode->Caption(), "Gamma");

  // A drag on the number: each message an eighth, taken once the rounded value moves.
  Host.Clear();
  const TPoint n = THeadlessBackend::CenterOf(*form.nmiOctave);
  H->MouseDown(form, mbLeft, n.X, n.Y);
  for (int i = 1; i <= 3; ++i) H->MouseMove(form, n.X, n.Y - i);
  EXPECT_EQ(Parameter("Octave").Value(), 1);
  H->MouseMove(form, n.X, n.Y - 4);
  H->MouseUp(form, mbLeft, n.X, n.Y - 4);
  EXPECT_EQ(Parameter("Octave").Value(), 1.5f);
  EXPECT_EQ(Host.Automations().back(), (std::pair<int, float>{tepOctave, 0.875f}));
  EXPECT_EQ(form.panInfo->Caption(), "Octave: +2");
  H->AdvanceTime(1000);

  H->ClickControl(*form.tglLatch);
  EXPECT_EQ(Parameter("Latch").Value(), 0);
  EXPECT_EQ(Host.Automations().back(), (std::pair<int, float>{tepLatch, 0.0f}));
  EXPECT_EQ(form.panInfo->Caption(), "Latch: Off");

  PushChoice("Alpha");
  H->ClickControl(*form.ddmMode);
  EXPECT_EQ(Parameter("Mode").Value(), 0);
  EXPECT_EQ(form.ddmMode->Caption(), "Alpha");
  EXPECT_EQ(Host.Automations().back(), (std::pair<int, float>{tepMode, 0.0f}));
  EXPECT_EQ(form.panInfo->Caption(), "Mode: Alpha");
}

TEST_F(EditorControlsTest, AKnobClickedWhileLearningBecomesTheTargetAndKeepsItsValue) {
  TfrmTestEditor& form = Open();
  Choose(form, {"MIDI CC Learn"});
  const TPoint p = DialCentre(form);
  H->MouseDown(form, mbLeft, p.X, p.Y);
  H->MouseMove(form, p.X, p.Y - 30);
  H->MouseUp(form, mbLeft, p.X, p.Y - 30);
  EXPECT_EQ(Learn().LearnParameter(), "Gate");
  EXPECT_EQ(form.knbGate->Value(), 100);
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Learn: Gate - Move MIDI controller");
}

TEST_F(EditorControlsTest, PicturesOfTheEditorAndItsMainMenuUnderEverySkin) {
  const std::filesystem::path dir = Home.parent_path() / "editor_pictures";  // kept for a look
  std::filesystem::create_directories(dir);
  SetMonitorPPI(96);
  Create();
  Module().SetCurrentPresetName("Arpeggio of the night");
  for (int skin = 0; skin < 5; ++skin)
    for (int ppi : {96, 144}) {
      Module().SetSkin(skin);
      Module().SetScaling(ppi);
      TfrmTestEditor& form = Open();
      const std::string base = std::string(SkinNames[skin]) + "_" + std::to_string(ppi);
      EXPECT_EQ(form.panHeading->Height(), MulDiv(41, ppi, 96));
      form.ShowParameterValue("Gate");
      EXPECT_TRUE(form.SaveToPngFile((dir / ("editor_" + base + ".png")).string()));
      H->PushModalScript([&](TForm& F) {
        auto& w = dynamic_cast<TPopupMenuWindow&>(F);
        for (size_t i = 0; i < w.Viewers().size(); ++i)
          if (w.Viewers()[i].Item == form.MainMenu_MidiCCLearn) w.SetHighlighted(int(i));
        EXPECT_TRUE(w.SaveToPngFile((dir / ("menu_" + base + ".png")).string()));
      });
      H->ClickControl(*form.btnMenu);
      Dispatch(vst::effEditClose);
    }
}

}  // namespace
