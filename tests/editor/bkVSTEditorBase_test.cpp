// The editor base as a host and a user meet it: controls bound by name (the rounded-value rule,
// host and non-host parameters, the reset gesture, the refresh of all controls), the press and wheel
// gates, the user's gestures as the host's edits, scaling to the module's setting or the monitor's,
// the activation that opens the hand-off, closing with the learn rules, and the About box.
#include "editor/bkVSTEditorBase.h"

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "core/bkCommon.h"
#include "core/bkMidiCC.h"
#include "editor/bkMsgBox.h"

namespace {

class EditorBaseTest : public EditorTest {};

TEST_F(EditorBaseTest, AControlChangeIsTakenOnlyWhenItsRoundedValueChanges) {
  const struct {
    const char* Parameter;
    float Start, Control;
    bool Taken;
    int AutomatedIndex;  // host parameters send themselves; others mark the project through parameter 0
  } cases[] = {
      {"Knob", 5, 5.4f, false, -1},
      {"Knob", 5, 5.5f, true, 0},
      {"Knob", 5, 4.6f, false, -1},
      {"Depth", 3, 3.49f, false, -1},
      {"Depth", 3, 3.6f, true, 0},
  };
  TEditorTestForm& form = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Parameter) + " to " + std::to_string(c.Control));
    Parameter(c.Parameter).SetValue(c.Start);
    Parameter("Knob").SetValue(5);  // parameter 0, which the modified mark sends
    Host.Clear();
    form.UpdateInfoPanel("", iptStandard);
    TStandInControl* control = std::string(c.Parameter) == "Knob" ? form.Knob : form.Depth;
    control->Value = c.Control;
    form.EventChange(control, c.Parameter);
    if (!c.Taken) {
      EXPECT_EQ(Parameter(c.Parameter).Value(), c.Start);  // exactly: the fraction is dropped
      EXPECT_TRUE(Host.Automations().empty());
      EXPECT_EQ(form.panInfo->Caption(), "");
      continue;
    }
    EXPECT_EQ(Parameter(c.Parameter).Value(), c.Control);
    ASSERT_EQ(Host.Automations().size(), 1u);
    EXPECT_EQ(Host.Automations()[0].first, c.AutomatedIndex);
    EXPECT_EQ(form.panInfo->Caption(), std::string(c.Parameter) + ": " + IntToStrSigned(RoundToInt(c.Control), false));
  }
  // A change of the second value reads the control that carries it as its second value.
  form.Spread->ValueAlt = 7;
  form.EventChange(form.Spread, "Spread");
  EXPECT_EQ(Parameter("Spread").Value(), 7);
}

TEST_F(EditorBaseTest, ThePressGateAndTheResetGestureThroughThePointer) {
  TEditorTestForm& form = Open();
  // A right press is refused: nothing changes.
  H->ClickControl(*form.Knob, mbRight);
  EXPECT_EQ(form.Knob->Value, 5);
  EXPECT_EQ(Parameter("Knob").Value(), 5);
  // A left press while learn is idle sends the current value to the host and shows it, then the
  // control changes the value.
  Host.Clear();
  H->ClickControl(*form.Knob);
  EXPECT_EQ(Parameter("Knob").Value(), 6);
  EXPECT_EQ(Host.Automations(), (std::vector<std::pair<int, float>>{{0, 0.5f}, {0, 0.6f}}));
  EXPECT_EQ(form.panInfo->Caption(), "Knob: 6");

  // The reset gesture on a parameter at its default still refreshes the control, tells the host
  // and shows the value.
  Parameter("Knob").SetValue(5);
  form.Knob->Value = 5;
  const int sets = form.Knob->SetCount;
  Host.Clear();
  form.UpdateInfoPanel("", iptStandard);
  H->HoldKey(VK_CONTROL, true);
  H->ClickControl(*form.Knob);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_EQ(Parameter("Knob").Value(), 5);
  EXPECT_EQ(form.Knob->SetCount, sets + 1);
  EXPECT_EQ(Host.Automations().back(), (std::pair<int, float>{0, 0.5f}));
  EXPECT_EQ(form.panInfo->Caption(), "Knob: 5");

  // Away from its default the reset brings it back; a non-host parameter marks the project.
  Parameter("Depth").SetValue(8);
  Host.Clear();
  form.EventDefaultValue(form.Depth, "Depth");
  EXPECT_EQ(Parameter("Depth").Value(), 3);
  EXPECT_EQ(form.Depth->Value, 3);
  EXPECT_EQ(Host.Automations(), (std::vector<std::pair<int, float>>{{0, 0.5f}}));
}

TEST_F(EditorBaseTest, ParameterToControlFindsTheFirstControlOfANameAndTheSecondValueOnlyByItsIndex) {
  TEditorTestForm& form = Open();
  // Shown: every control has been pushed its parameter's value, the Alt-only one not.
  EXPECT_EQ(form.Knob->Value, 5);
  EXPECT_EQ(form.Depth->Value, 3);
  EXPECT_EQ(form.Knob->InitCount, 1);
  EXPECT_EQ(form.Spread->InitCount, 0);  // no parameter of its own: not initialised
  // Bound, a control is handed its parameter's description from the module.
  EXPECT_EQ(form.Depth->Described.Name, "Depth");
  EXPECT_EQ(form.Depth->Described.Max, 10);
  EXPECT_EQ(form.Depth->Described.Choices, &Parameter("Depth").Choices());
  EXPECT_EQ(form.Spread->SetAltCount, 0);

  Parameter("Knob").SetValue(9);
  Parameter("Spread").SetValue(4);
  form.UpdateValueAllControls();
  EXPECT_EQ(form.Knob->Value, 9);
  EXPECT_EQ(form.Spread->SetAltCount, 0);
  // The second control of a name is refreshed through its name, which always finds the first.
  EXPECT_EQ(form.Knob2->SetCount, 0);
  form.ControlSetValue(Module().ParameterData()->FindByName("Spread"));
  EXPECT_EQ(form.Spread->ValueAlt, 4);
}

TEST_F(EditorBaseTest, TheWheelTurnsTheControlUnderTheMouseOnlyWhileLearnIsIdle) {
  TEditorTestForm& form = Open();
  const TPoint p = THeadlessBackend::CenterOf(*form.Knob);
  form.SetActiveControl(form.Depth);
  H->MouseMove(form, p.X, p.Y);
  H->Wheel(form, p.X, p.Y, 120);  // the first notch already
  EXPECT_EQ(Parameter("Knob").Value(), 6);
  EXPECT_EQ(form.Depth->Value, 3);
  Learn().SetStatus(mlsLearnCC);
  H->Wheel(form, p.X, p.Y, 120);
  EXPECT_EQ(Parameter("Knob").Value(), 6);
}

TEST_F(EditorBaseTest, APressIsOneEditUntilItsReleaseAWheelBurstUntilItsPauseAndAnyOtherChangeOneOfItsOwn) {
  TEditorTestForm& form = Open();
  const TPoint knob = THeadlessBackend::CenterOf(*form.Knob);
  // A press: the value it sends and its change inside one edit, which ends once the editor has
  // seen the release.
  H->MouseDown(form, mbLeft, knob.X, knob.Y);
  H->MouseMove(form, knob.X, knob.Y - 5);
  Idle();
  EXPECT_EQ(Host.Edits()[0], "baa");
  H->MouseUp(form, mbLeft, knob.X, knob.Y - 5);
  Idle();
  EXPECT_EQ(Host.Edits()[0], "baae");

  // A wheel burst: one edit until a pause after its last notch.
  Host.Clear();
  for (int notch = 0; notch < 3; ++notch) {
    H->Wheel(form, knob.X, knob.Y, 120);
    Wait(TEditGestures::WheelPauseMs / 2);
  }
  EXPECT_EQ(Host.Edits()[0], "baaa");
  Wait(TEditGestures::WheelPauseMs);
  EXPECT_EQ(Host.Edits()[0], "baaae");
  EXPECT_EQ(Parameter("Knob").Value(), 9);

  // A change from elsewhere (a dialog's result, a reset by its handler): an edit of its own, or of
  // the gesture open then.
  Host.Clear();
  form.EventDefaultValue(form.Knob, "Knob");
  EXPECT_EQ(Host.Edits()[0], "bae");
  Host.Clear();
  H->Wheel(form, knob.X, knob.Y, 120);
  form.Spread->ValueAlt = 7;
  form.EventChange(form.Spread, "Spread");
  Wait(TEditGestures::WheelPauseMs + 10);
  EXPECT_EQ(Host.Edits()[0], "bae");
  EXPECT_EQ(Host.Edits()[2], "bae");

  // A parameter the host does not see is no edit; a controller moving a control is none either.
  Host.Clear();
  H->ClickControl(*form.Depth);
  Idle();
  EXPECT_EQ(Host.Edits().count(1), 0u);
  Module().MidiCCList()->Add(0, "Knob", 20);
  SendCC(20, 127);
  Wait(100);
  EXPECT_EQ(form.Knob->Value, 10);
  EXPECT_EQ(Host.Edits()[0].find('b'), std::string::npos);

  // The editor closed in the middle of a drag still ends the drag's edit.
  Host.Clear();
  H->MouseDown(form, mbLeft, knob.X, knob.Y);
  Dispatch(vst::effEditClose);
  EXPECT_EQ(Host.Edits()[0], "baae");
}

TEST_F(EditorBaseTest, APressThatOpensADialogIsOneEditWithTheDialogsResult) {
  TEditorTestForm& form = Open();
  const TPoint knob = THeadlessBackend::CenterOf(*form.Knob);
  // The press's change opens a dialog (as a double-click opens Enter Value); its OK adds 5.
  TForm dialog(nullptr);
  const TbkChangeEvent bound = form.Knob->OnChange;
  form.Knob->OnChange = [&](TObject* Sender, const std::string& Name) {
    bound(Sender, Name);
    dialog.ShowModal([&](TModalResult Result) {
      if (Result != mrOk) return;
      form.Knob->Value += 5;
      bound(form.Knob, "Knob");
    });
  };
  H->HoldModalForms(true);
  const float start = Parameter("Knob").Value();
  for (const TModalResult answer : {mrOk, mrCancel}) {
    SCOPED_TRACE(answer);
    Host.Clear();
    H->MouseDown(form, mbLeft, knob.X, knob.Y);
    H->MouseUp(form, mbLeft, knob.X, knob.Y);
    Idle();
    Idle();
    // The press has ended in the editor; the gesture goes on while the dialog is open.
    EXPECT_EQ(form.CaptureControl(), nullptr);
    EXPECT_EQ(Host.Edits()[0], "baa");
    dialog.SetModalResult(answer);
    Idle();
    EXPECT_EQ(Host.Edits()[0], answer == mrOk ? "baaae" : "baae");
  }
  EXPECT_EQ(Parameter("Knob").Value(), start + 1 + 5 + 1);

  // The editor closed with the dialog open still ends the edit.
  Host.Clear();
  H->MouseDown(form, mbLeft, knob.X, knob.Y);
  ASSERT_TRUE(dialog.IsModal());
  Dispatch(vst::effEditClose);
  EXPECT_EQ(Host.Edits()[0], "baae");
  EXPECT_FALSE(dialog.IsModal());
}

TEST_F(EditorBaseTest, AFixedScalingRescalesAtShowAndTheDensityPollLeavesIt) {
  SetMonitorPPI(96);
  Create();
  Module().SetScaling(120);
  TEditorTestForm& form = Open(false);
  EXPECT_EQ(form.PixelsPerInch(), 120);
  EXPECT_EQ(form.Width(), 820);  // 656 and 396 by 120 / 96
  EXPECT_EQ(form.Height(), 495);
  EXPECT_EQ(form.Knob->BoundsRect(), Bounds(25, 25, 50, 50));
  // The images of the design density at creation, then the new density while the old one holds.
  EXPECT_EQ(form.PPIChanges, (std::vector<int>{96, 96, 120, 96}));
  EXPECT_EQ(Host.SizeRequests(), (std::vector<std::pair<int, int>>{{820, 495}}));
  vst::VstRect* rect = nullptr;
  Dispatch(vst::effEditGetRect, 0, 0, &rect);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 820);

  Wait(100);
  SetMonitorPPI(144);
  Wait(1000);
  EXPECT_EQ(form.PixelsPerInch(), 120);
  EXPECT_EQ(Host.SizeRequests().size(), 1u);
}

TEST_F(EditorBaseTest, AutoScalingFollowsTheMonitorWithinHalfASecond) {
  H->SetMonitors({THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1920, 1080), true, 96),
                  THeadlessBackend::MakeMonitor(2, Rect(1920, 0, 3840, 1080), false, 144)});
  Create();
  Module().SetScaling(96);  // stored, so the editor's opening reads Auto back
  Module().SetScaling(0);
  TEditorTestForm& form = Open();
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_TRUE(Host.SizeRequests().empty());

  // The host's window, and the editor in it, dragged to the denser monitor.
  H->SetHostWindowOrigin(HostWindow, Point(2000, 100));
  Wait(500);
  EXPECT_EQ(form.PixelsPerInch(), 144);
  EXPECT_EQ(Host.SizeRequests(), (std::vector<std::pair<int, int>>{{984, 594}}));

  // A density between the steps snaps to its step; it keeps differing from the form's, and each
  // poll then finds nothing to do.
  SetMonitorPPI(130);
  Wait(1500);
  EXPECT_EQ(form.PixelsPerInch(), 120);
  EXPECT_EQ(Host.SizeRequests().size(), 2u);
}

TEST_F(EditorBaseTest, TheHandOffWaitsUntilTheEditorIsActive) {
  Create();
  TEditorTestForm& form = Open(false);
  EXPECT_FALSE(form.IsEditorActive());
  Effect->setParameter(Effect, 0, 0.9f);
  Idle();
  EXPECT_EQ(form.Knob->Value, 5);  // kept for later
  Wait(100);
  EXPECT_TRUE(form.IsEditorActive());
  EXPECT_EQ(form.Knob->Value, 9);
}

TEST_F(EditorBaseTest, ClosingTheEditorEndsEveryLearnModeButCCTeach) {
  const struct {
    TMidiLearnStatus Status;
    TMidiLearnStatus After;
  } cases[] = {{mlsLearnCC, mlsNone}, {mlsSetCC, mlsNone}, {mlsNote, mlsNone}, {mlsTeachCC, mlsTeachCC}};
  Create();
  for (const auto& c : cases) {
    Open();
    Learn().SetStatus(c.Status);
    Dispatch(vst::effEditClose);
    EXPECT_EQ(Learn().Status(), c.After) << c.Status;
  }
  // The window system's close resets learning whatever it was.
  TEditorTestForm& form = Open();
  Learn().SetStatus(mlsTeachCC);
  form.Close();
  EXPECT_EQ(Learn().Status(), mlsNone);
}

TEST_F(EditorBaseTest, TheAboutBoxShowsTheProductTheLibraryDateAndTheMaker) {
  TEditorTestForm& form = Open();
  std::string caption, text;
  H->PushModalScript([&](TForm& F) {
    auto& box = dynamic_cast<TfrmMsgBox&>(F);
    caption = box.lblCaption->Caption();
    text = box.lblMsg->Caption();
    EXPECT_TRUE(box.btnOK->Visible());
    EXPECT_FALSE(box.btnCancel->Visible());
  });
  form.About();
  H->AnswerModalForms();
  EXPECT_EQ(caption, "About");
  EXPECT_EQ(text, "EditorTest 1.0\r\r" + ModuleDateStr() + "\r\r\xC2\xA9 " + ModuleYearStr() + " Brisklow");
}

}  // namespace
