// Dicewalk's editor on a real X server, embedded in a host's window and worked with real input
// (the server's test extension through xdotool): a knob dragged and turned by the wheel, a
// drop-down choice, the Latch toggle, every kind of gesture as one edit for the host, a controller learnt from the main menu, Copy Preset and
// Paste Preset between two instances, and a chord shown in the info panel. No request of ours is
// refused by the server and nobody holds a grab afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "arpeggiator/bkEditor.h"
#include "arpeggiator/bkPlugin.h"
#include "core/bkCommon.h"
#include "core/bkMidiCC.h"
#include "editor/bkEditorServices.h"
#include "editor/bkInputDlgNumeric.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/support/TestHost.h"
#include "tests/platform_ui_x11/X11TestHost.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SendMidi.h"

namespace fs = std::filesystem;

namespace {

std::string At(TPoint P) { return std::to_string(P.X) + " " + std::to_string(P.Y); }
TPoint CentreOnScreen(const TControl& Control) {
  return Control.ClientToScreen(Point(Control.Width() / 2, Control.Height() / 2));
}

template <class TFormType>
TFormType* ShownForm() {
  for (TForm* f : TForm::AllForms())
    if (auto* t = dynamic_cast<TFormType*>(f); t && t->Showing()) return t;
  return nullptr;
}

// A click on the entry of that caption in the menu level shown now; False while none is shown.
bool ClickMenuEntry(const std::string& Caption) {
  TPopupMenuWindow* menu = ShownForm<TPopupMenuWindow>();
  if (!menu) return false;
  for (const TMenuItemViewer& v : menu->Viewers())
    if (v.Item->Caption() == Caption) {
      const TRect r = v.BoundsRect;
      Xdo("mousemove " + At(menu->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2))) +
          " click 1");
      return true;
    }
  ADD_FAILURE() << "no menu entry " << Caption;
  return true;
}

// One Dicewalk instance in the host, with its editor open in a window of the host's.
struct TInstance {
  TTestHost& Host;
  vst::VstEffectRecord* Effect = nullptr;
  std::unique_ptr<THostWindow> Window;

  TInstance(TTestHost& InHost, int X, int Y) : Host(InHost) {
    Effect = Host.Create<TVSTPlugin>();
    Window = std::make_unique<THostWindow>(X, Y, 760, 360);
  }
  ~TInstance() {
    if (Effect) Host.Close(Effect);
  }
  TVSTPlugin& Module() { return *static_cast<TVSTPlugin*>(TVSTModule::FromEffect(Effect)); }
  TfrmEditor& Editor() { return *dynamic_cast<TfrmEditor*>(Module().EditorForm()); }
  bool Open() {
    return Effect->dispatcher(Effect, vst::effEditOpen, 0, 0, reinterpret_cast<void*>(Window->Handle()), 0) == 1;
  }
  void Idle() { Effect->dispatcher(Effect, vst::effEditIdle, 0, 0, nullptr, 0); }
  float Value(int Index) { return Effect->getParameter(Effect, Index); }
  void SendMidi(int Status, int Data1, int Data2) {
    ::SendMidi(Effect, Status, Data1, Data2);
    float left[64], right[64];
    float* outputs[] = {left, right};
    Effect->processReplacing(Effect, nullptr, outputs, 64);
  }
};

class X11DicewalkEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(InstallX11Backend());
    InstallEditorServices();
    Application().NoteUserInterfaceThread();
    fs::create_directories(FreshHome(::testing::UnitTest::GetInstance()->current_test_info()->name()) / "Documents");
    Errors = X11ErrorCount();
    A = std::make_unique<TInstance>(Host, 40, 40);
    ASSERT_TRUE(A->Window->Connected());
    ASSERT_TRUE(A->Open());
    IdleFor(300);  // shown, active, mapped
  }
  void TearDown() override {
    if (!A) return;
    EXPECT_EQ(X11ErrorCount(), Errors);
    EXPECT_FALSE(A->Window->OthersHoldAGrab());
    B.reset();
    A.reset();
    Pump(20);
  }

  // The host's editor idle for both instances every 10 ms.
  void IdleFor(int Ms) {
    PumpUntil(
        [this] {
          A->Idle();
          if (B) B->Idle();
          return false;
        },
        Ms);
  }
  // Runs the user's steps one by one, 150 ms apart (also inside the menus' own loops); a step
  // answers False to be asked again. True when all ran within the time.
  bool RunSteps(std::vector<std::function<bool()>> Steps, int TimeoutMs = 6000) {
    size_t next = 0;
    TTimer user(nullptr);
    user.SetInterval(150);
    user.SetOnTimer([&](TObject*) {
      if (next < Steps.size() && Steps[next]()) ++next;
    });
    user.SetEnabled(true);
    const bool done = PumpUntil(
        [&] {
          A->Idle();
          if (B) B->Idle();
          return next == Steps.size();
        },
        TimeoutMs);
    IdleFor(200);
    return done;
  }

  bool SawAutomation(int Index) const {
    for (const auto& a : Host.Automations())
      if (a.first == Index) return true;
    return false;
  }

  TTestHost Host;  // both instances' host: it records what either sends
  std::unique_ptr<TInstance> A, B;
  unsigned long Errors = 0;
};

TEST_F(X11DicewalkEditor, AKnobDraggedAndAWheelStepChangeGateAndTheHostSeesIt) {
  TfrmEditor& form = A->Editor();
  const TPoint dial = CentreOnScreen(*form.dialGate->Dial());
  const float before = form.dialGate->Value();
  ASSERT_TRUE(RunSteps({
      [&] { Xdo("mousemove " + At(dial) + " mousedown 1"); return true; },
      [&] { Xdo("mousemove " + At(Point(dial.X, dial.Y - 30))); return true; },
      [&] { Xdo("mouseup 1"); return true; },
  }));
  const float dragged = form.dialGate->Value();
  EXPECT_GT(dragged, before + 1);
  EXPECT_EQ(RoundToInt(A->Module().ParameterData()->Items("Gate").Value()), RoundToInt(dragged));
  EXPECT_TRUE(SawAutomation(dpGate));
  EXPECT_NEAR(Host.Automations().back().second, A->Value(dpGate), 1e-6);

  Host.Clear();
  ASSERT_TRUE(RunSteps({[&] { Xdo("mousemove " + At(Point(dial.X, dial.Y)) + " click 4"); return true; }}));
  EXPECT_GT(form.dialGate->Value(), dragged);
  EXPECT_TRUE(SawAutomation(dpGate));
  EXPECT_EQ(form.dialGate->ValueLabel()->Caption(), A->Module().GetParameterDisplayValue("Gate", pdtControl));
}

TEST_F(X11DicewalkEditor, ADropDownChoiceChangesNoteOrderAndTheToggleChangesLatch) {
  TfrmEditor& form = A->Editor();
  ASSERT_TRUE(RunSteps({
      [&] { Xdo("mousemove " + At(CentreOnScreen(*form.btnNoteOrder)) + " click 1"); return true; },
      [&] { return ClickMenuEntry("Down"); },
      [&] { Xdo("mousemove " + At(CentreOnScreen(*form.toggleLatch)) + " click 1"); return true; },
  }));
  EXPECT_EQ(form.btnNoteOrder->Caption(), "Down");
  EXPECT_EQ(A->Module().GetParameterDisplayValue("Note Order", pdtHost), "Down");
  EXPECT_TRUE(SawAutomation(dpNoteOrder));
  EXPECT_TRUE(form.toggleLatch->Checked());
  EXPECT_EQ(A->Value(dpLatch), 1.0f);
  ASSERT_TRUE(RunSteps({[&] { Xdo("click 1"); return true; }}));
  EXPECT_FALSE(form.toggleLatch->Checked());
  EXPECT_EQ(A->Value(dpLatch), 0.0f);
}

TEST_F(X11DicewalkEditor, EveryGestureIsOneEditForTheHostAndAControllerNone) {
  TfrmEditor& form = A->Editor();
  const TPoint gate = CentreOnScreen(*form.dialGate->Dial());
  const TPoint swing = CentreOnScreen(*form.dialSwing->Dial());
  const TPoint octaves = CentreOnScreen(*form.dialOctaves->Dial());
  const TControl& velocity = *form.sliderVelocityFixed;
  const TPoint velocityAt = velocity.ClientToScreen(Point(velocity.Width() / 4, velocity.Height() / 2));
  struct TGesture {
    const char* What;
    int Index;
    std::vector<std::function<bool()>> Steps;
  } gestures[] = {
      {"a drag", dpGate,
       {[&] { Xdo("mousemove " + At(gate) + " mousedown 1"); return true; },
        [&] { Xdo("mousemove " + At(Point(gate.X, gate.Y - 15))); return true; },
        [&] { Xdo("mousemove " + At(Point(gate.X, gate.Y - 30))); return true; },
        [&] { Xdo("mouseup 1"); return true; }}},
      {"a slider click", dpVelocityFixed, {[&] { Xdo("mousemove " + At(velocityAt) + " click 1"); return true; }}},
      // The dial has not the focus: the first notch turns it already.
      {"a wheel burst", dpSwing,
       {[&] { Xdo("mousemove " + At(swing) + " click 4"); return true; },
        [&] { Xdo("click 4"); return true; },
        [&] { Xdo("click 4"); return true; }}},
      {"a menu choice", dpNoteOrder,
       {[&] { Xdo("mousemove " + At(CentreOnScreen(*form.btnNoteOrder)) + " click 1"); return true; },
        [&] { return ClickMenuEntry("Down"); }}},
      {"a value typed in the dialog", dpOctaves,
       {[&] { Xdo("mousemove " + At(octaves) + " click --repeat 2 --delay 80 1"); return true; },
        [&] { return ShownForm<TfrmInputDlgNumeric>() != nullptr; },
        [&] { Xdo("key ctrl+a"); return true; },
        [&] { Xdo("type 3"); return true; },
        [&] { Xdo("key Return"); return true; }}},
      {"a toggle", dpRestart, {[&] { Xdo("mousemove " + At(CentreOnScreen(*form.toggleRestart)) + " click 1"); return true; }}},
      {"a Ctrl+click reset", dpGate,
       {[&] { Xdo("mousemove " + At(gate) + " keydown ctrl click 1 keyup ctrl"); return true; }}},
  };
  const float swingBefore = A->Value(dpSwing);
  float swingAfterOneNotch = swingBefore;
  gestures[2].Steps.insert(gestures[2].Steps.begin() + 1, [&] {
    swingAfterOneNotch = A->Value(dpSwing);
    return true;
  });
  for (TGesture& g : gestures) {
    const float before = A->Value(g.Index);
    Host.Clear();
    ASSERT_TRUE(RunSteps(g.Steps)) << g.What;
    IdleFor(TEditGestures::WheelPauseMs + 100);
    // One begin, the gesture's automation, one end; no other parameter touched.
    EXPECT_TRUE(std::regex_match(Host.Edits()[g.Index], std::regex("ba+e"))) << g.What << ": " << Host.Edits()[g.Index];
    EXPECT_EQ(Host.Edits().size(), 1u) << g.What;
    EXPECT_NE(A->Value(g.Index), before) << g.What;
  }
  EXPECT_NE(swingAfterOneNotch, swingBefore);
  EXPECT_NEAR(A->Value(dpOctaves), 0.5f, 1e-6);  // 3 of 1..5
  EXPECT_EQ(RoundToInt(A->Module().ParameterData()->Items("Gate").Value()),
            RoundToInt(A->Module().ParameterData()->Items("Gate").DefaultValue()));

  // A controller moving a control is no gesture of the user's.
  Host.Clear();
  A->Module().MidiCCList()->Add(dpSwing, "Swing", 20);
  A->SendMidi(0xB0, 20, 0);
  IdleFor(300);
  EXPECT_EQ(form.dialSwing->Value(), 0);
  EXPECT_TRUE(Host.Edits().empty());
}

TEST_F(X11DicewalkEditor, AControllerLearntFromTheMainMenuMovesTheKnob) {
  TfrmEditor& form = A->Editor();
  ASSERT_TRUE(RunSteps({
      [&] { Xdo("mousemove " + At(CentreOnScreen(*form.btnMenu)) + " click 1"); return true; },
      [&] { return ClickMenuEntry("MIDI CC Learn"); },
      [&] { Xdo("mousemove " + At(CentreOnScreen(*form.dialSwing->Dial())) + " click 1"); return true; },
  }));
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Learn: Swing - Move MIDI controller");
  A->SendMidi(0xB0, 20, 64);  // assigns CC 20 to Swing
  A->SendMidi(0xB0, 20, 127);
  IdleFor(300);
  EXPECT_EQ(A->Value(dpSwing), 1.0f);
  EXPECT_EQ(form.dialSwing->Value(), 100);
}

TEST_F(X11DicewalkEditor, CopyPresetInOneInstanceAndPastePresetInAnother) {
  A->Effect->setParameter(A->Effect, dpGate, 0.25f);
  A->Effect->setParameter(A->Effect, dpRate, 0.7f);
  B = std::make_unique<TInstance>(Host, 40, 420);
  ASSERT_TRUE(B->Open());
  IdleFor(300);
  TfrmEditor& a = A->Editor();
  TfrmEditor& b = B->Editor();
  ASSERT_TRUE(RunSteps({
      [&] { Xdo("mousemove " + At(CentreOnScreen(*a.btnMenu)) + " click 1"); return true; },
      [&] { return ClickMenuEntry("Copy Preset"); },
      [&] { Xdo("mousemove " + At(CentreOnScreen(*b.btnMenu)) + " click 1"); return true; },
      [&] { return ClickMenuEntry("Paste Preset"); },
  }));
  EXPECT_EQ(B->Value(dpGate), 0.25f);
  EXPECT_NEAR(B->Value(dpRate), 0.7f, 1e-6);
  EXPECT_EQ(b.dialGate->Value(), 50);
  EXPECT_EQ(b.btnRate->Caption(), a.btnRate->Caption());
}

TEST_F(X11DicewalkEditor, AChordPlayedWhileTheEditorIsOpenShowsItsNotes) {
  TfrmEditor& form = A->Editor();
  for (int note : {60, 64, 67}) A->SendMidi(0x90, note, 100);
  IdleFor(100);
  EXPECT_EQ(form.panInfo->Caption(), "C3 - E3 - G3");
  for (int note : {60, 64, 67}) A->SendMidi(0x80, note, 0);
  IdleFor(100);
  EXPECT_EQ(form.panInfo->Caption(), "");
}

}  // namespace

namespace {

// The Enter Value dialog a double-click opens on a control, closed each way a user closes it; the
// next press and drag on another knob moves that knob alone (the dialog's press ended where it
// opened, and its release inside the dialog reached nothing behind it).
TEST_F(X11DicewalkEditor, AfterTheEnterValueDialogOfAControlTheNextDragMovesOnlyTheKnobUnderIt) {
  TfrmEditor& form = A->Editor();
  struct TOpener {
    const char* Name;
    int Index;
    std::function<TPoint()> At;
  };
  const std::vector<TOpener> openers = {
      {"knob", dpGate, [&] { return CentreOnScreen(*form.dialGate->Dial()); }},
      {"knob's value label", dpGate,
       [&] { return form.dialGate->ClientToScreen(Point(form.dialGate->Width() / 2, form.dialGate->Height() - 4)); }},
      {"slider", dpVelocityFixed, [&] { return CentreOnScreen(*form.sliderVelocityFixed); }},
      {"numeric input", dpTranspose, [&] { return CentreOnScreen(*form.inputTranspose); }},
  };
  for (const TOpener& opener : openers)
    for (const char* close : {"OK", "Cancel", "Escape"}) {
      SCOPED_TRACE(std::string(opener.Name) + " " + close);
      const float before = A->Value(opener.Index);
      ASSERT_TRUE(RunSteps({
          [&] { Xdo("mousemove " + At(opener.At()) + " click --repeat 2 --delay 80 1"); return true; },
          [&] {
            auto* dlg = ShownForm<TfrmInputDlgNumeric>();
            if (!dlg) return false;
            if (std::string(close) == "OK") {
              Xdo("key ctrl+a 7");
              Xdo("mousemove " + At(CentreOnScreen(*dlg->btnOK)) + " click 1");
            } else if (std::string(close) == "Cancel") Xdo("mousemove " + At(CentreOnScreen(*dlg->btnCancel)) + " click 1");
            else Xdo("key Escape");
            return true;
          },
          [&] { return ShownForm<TfrmInputDlgNumeric>() == nullptr; },
      })) << "the dialog did not open or close";
      const float after = A->Value(opener.Index);
      if (std::string(close) != "OK") EXPECT_NEAR(after, before, 1e-4);
      Host.Clear();
      const TPoint swing = CentreOnScreen(*form.dialSwing->Dial());
      const int dy = form.dialSwing->Value() > 50 ? 30 : -30;
      ASSERT_TRUE(RunSteps({
          [&] { Xdo("mousemove " + At(swing) + " mousedown 1"); return true; },
          [&] { Xdo("mousemove " + At(Point(swing.X, swing.Y + dy))); return true; },
          [&] { Xdo("mouseup 1"); return true; },
      }));
      EXPECT_NEAR(A->Value(opener.Index), after, 1e-4) << "the dialog's control moved with the drag";
      ASSERT_FALSE(Host.Automations().empty()) << "the drag reached nothing";
      for (const auto& a : Host.Automations()) EXPECT_EQ(a.first, dpSwing);
    }
}

// Two editors of the host idled from its one thread: a dialog open in one, the other takes a
// drag and repaints; the host's effEditClose then takes the dialog off the screen.
TEST_F(X11DicewalkEditor, ADialogInOneEditorLeavesTheOtherFreeAndGoesWithItsEditor) {
  B = std::make_unique<TInstance>(Host, 40, 440);
  ASSERT_TRUE(B->Open());
  IdleFor(300);
  A->Editor().MidiSetCC("Gate");
  ASSERT_TRUE(RunSteps({[&] { return ShownForm<TfrmInputDlgNumeric>() != nullptr; }}));
  TfrmEditor& other = B->Editor();
  const TPoint dial = CentreOnScreen(*other.dialSwing->Dial());
  const float before = other.dialSwing->Value();
  const int dy = before > 50 ? 30 : -30;
  const TControl& face = *other.dialSwing->Dial();
  const TPoint corner = face.ClientToScreen(Point(0, 0));
  const std::vector<uint32_t> pictureBefore = B->Window->Pixels(corner.X, corner.Y, face.Width(), face.Height());
  ASSERT_TRUE(RunSteps({
      [&] { Xdo("mousemove " + At(dial) + " mousedown 1"); return true; },
      [&] { Xdo("mousemove " + At(Point(dial.X, dial.Y + dy))); return true; },
      [&] { Xdo("mouseup 1"); return true; },
  }));
  EXPECT_NE(other.dialSwing->Value(), before) << "the other editor took no press";
  EXPECT_TRUE(SawAutomation(dpSwing));
  // Its window shows the new value: the dial's pixels on the screen changed with it.
  EXPECT_NE(B->Window->Pixels(corner.X, corner.Y, face.Width(), face.Height()), pictureBefore);
  ASSERT_NE(ShownForm<TfrmInputDlgNumeric>(), nullptr) << "the dialog stays open meanwhile";
  A->Effect->dispatcher(A->Effect, vst::effEditClose, 0, 0, nullptr, 0);
  IdleFor(100);
  EXPECT_EQ(ShownForm<TfrmInputDlgNumeric>(), nullptr);
  EXPECT_FALSE(TForm::ModalFormOpen());
}

}  // namespace
