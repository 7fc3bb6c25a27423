// Dicewalk's editor window, headless, opened through the host's effEditOpen: every control bound to
// its parameter both ways, the Speed dialog, the transpose texts and groups, the dial strips of each
// density, the held or latched notes in the info panel, and opening and closing without growth.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <utility>

#include "arpeggiator/bkEditor.h"
#include "arpeggiator/bkPlugin.h"
#include "core/bkCommon.h"
#include "controls/bkCommonDraw.h"
#include "editor/bkMsgBox.h"
#include "platform/ui/Bitmap.h"
#include "tests/support/EnterValueDialog.h"
#include "tests/support/SkinFixture.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// The cases write numbers with a point: the user's numeric format is pinned to it before the
// separator is first read.
const bool kPointSeparator = [] {
  unsetenv("LC_ALL");
  setenv("LC_NUMERIC", "C", 1);
  return true;
}();

class DicewalkEditorTest : public TEditorFixture<TVSTPlugin, TfrmEditor> {
 protected:
  // The centre of a control in the editor's client coordinates.
  static TPoint Centre(TfrmEditor& Form, const TControl& Control) {
    return Form.ScreenToClient(Control.ClientToScreen(Point(Control.Width() / 2, Control.Height() / 2)));
  }
  float Normalised(int Index, float Value) {
    const TVSTParameterProperty& p = Module().ParameterProperty(Index);
    return (Value - p.Min) / (p.Max - p.Min);
  }
};

// How a user changes each kind of control; every gesture moves the value away from where it was.
enum TGesture { gDropdown, gKnob, gSlider, gInput, gToggle };

struct TBinding {
  int Index;
  TGesture Gesture;
  std::function<TControl*(TfrmEditor&)> Control;
};

TEST_F(DicewalkEditorTest, EveryControlFollowsItsParameterAndSetsItAsAutomation) {
  TfrmEditor& form = Open();
  const std::vector<TBinding> table = {
      {dpRate, gDropdown, [](TfrmEditor& f) { return f.btnRate; }},
      {dpType, gDropdown, [](TfrmEditor& f) { return f.btnType; }},
      {dpNoteOrder, gDropdown, [](TfrmEditor& f) { return f.btnNoteOrder; }},
      {dpOctaves, gKnob, [](TfrmEditor& f) { return f.dialOctaves; }},
      {dpOctaveOrder, gDropdown, [](TfrmEditor& f) { return f.btnOctaveOrder; }},
      {dpGate, gKnob, [](TfrmEditor& f) { return f.dialGate; }},
      {dpVelocityMode, gDropdown, [](TfrmEditor& f) { return f.btnVelocityMode; }},
      {dpVelocityFixed, gSlider, [](TfrmEditor& f) { return f.sliderVelocityFixed; }},
      {dpVelocity, gKnob, [](TfrmEditor& f) { return f.dialVelocity; }},
      {dpNoteProbability, gKnob, [](TfrmEditor& f) { return f.dialNoteProbability; }},
      {dpShift, gKnob, [](TfrmEditor& f) { return f.dialShift; }},
      {dpSwing, gKnob, [](TfrmEditor& f) { return f.dialSwing; }},
      {dpLatch, gToggle, [](TfrmEditor& f) { return f.toggleLatch; }},
      {dpRestart, gToggle, [](TfrmEditor& f) { return f.toggleRestart; }},
      {dpTranspose, gInput, [](TfrmEditor& f) { return f.inputTranspose; }},
      {dpGateRandom, gKnob, [](TfrmEditor& f) { return f.dialGateRandom; }},
      {dpVelocityRandom, gKnob, [](TfrmEditor& f) { return f.dialVelocityRandom; }},
      {dpShiftRandom, gKnob, [](TfrmEditor& f) { return f.dialShiftRandom; }},
      {dpSwingRandom, gKnob, [](TfrmEditor& f) { return f.dialSwingRandom; }},
      {dpRest, gInput, [](TfrmEditor& f) { return f.inputRest; }},
      {dpOctavesRandom, gKnob, [](TfrmEditor& f) { return f.dialOctavesRandom; }},
      {dpSpeed, gKnob, [](TfrmEditor& f) { return f.dialSpeed; }},
  };
  ASSERT_EQ(table.size(), size_t(DicewalkParameterCount));
  for (const TBinding& row : table) {
    TControl* control = row.Control(form);
    auto* contract = dynamic_cast<IVSTEditControlInterface*>(control);
    ASSERT_NE(contract, nullptr);
    TVSTParameterDataItem& item = Parameter(Module().ParameterProperty(row.Index).DisplayName);
    SCOPED_TRACE(item.Name());
    EXPECT_EQ(contract->Interface_GetParameterName(), item.Name());

    // The control's range, and a toggle's caption, are its parameter's.
    const TVSTParameterProperty& p = Module().ParameterProperty(row.Index);
    const auto range = [](float Min, float Max) { return std::pair(Min, Max); };
    if (auto* knob = dynamic_cast<TbkKnob*>(control)) EXPECT_EQ(range(knob->Min(), knob->Max()), range(p.Min, p.Max));
    if (auto* slider = dynamic_cast<TbkSlider*>(control))
      EXPECT_EQ(range(slider->MinValue(), slider->MaxValue()), range(p.Min, p.Max));
    if (auto* input = dynamic_cast<TbkNumericInput*>(control))
      EXPECT_EQ(range(input->MinValue(), input->MaxValue()), range(p.Min, p.Max));
    if (auto* toggle = dynamic_cast<TbkToggle*>(control)) EXPECT_EQ(toggle->Caption(), item.Name());

    // The host sets the parameter to the end of its range away from the default: the control follows.
    const float target = item.Value() == p.Max ? p.Min : p.Max;
    Effect->setParameter(Effect, row.Index, Normalised(row.Index, target));
    Idle();
    EXPECT_EQ(contract->Interface_GetValue(), target);

    // The user moves the control: the parameter takes its value, and the host hears of it.
    H->AdvanceTime(3000);  // clear of the last double-click
    Host.Clear();
    const TPoint c = Centre(form, *control);
    const int away = target == p.Max ? 1 : -1;  // the direction back into the range
    switch (row.Gesture) {
      case gDropdown:
        PushChoice(dynamic_cast<TbkDropdownMenu*>(control)->Menu()->Items()->Items(1)->Caption());
        H->Click(form, c.X, c.Y);
        break;
      case gKnob: {
        const TPoint d = Centre(form, *dynamic_cast<TbkKnob*>(control)->Dial());
        H->MouseDown(form, mbLeft, d.X, d.Y);
        H->MouseMove(form, d.X, d.Y + 120 * away);  // upwards raises the value
        H->MouseUp(form, mbLeft, d.X, d.Y + 120 * away);
        break;
      }
      case gSlider:
        H->Click(form, c.X, c.Y);
        break;
      case gInput:
        H->MouseDown(form, mbLeft, c.X, c.Y);
        for (int i = 1; i <= 8; ++i) H->MouseMove(form, c.X, c.Y + i * away);
        H->MouseUp(form, mbLeft, c.X, c.Y + 8 * away);
        break;
      case gToggle:
        H->Click(form, c.X, c.Y);
        break;
    }
    EXPECT_NE(item.Value(), target);
    EXPECT_EQ(RoundToInt(item.Value()), RoundToInt(contract->Interface_GetValue()));
    ASSERT_FALSE(Host.Automations().empty());
    EXPECT_EQ(Host.Automations().back().first, row.Index);
    EXPECT_NEAR(Host.Automations().back().second, Normalised(row.Index, item.Value()), 1e-5);
  }
}

TEST_F(DicewalkEditorTest, TheSpeedKnobAsksForAFactorAndTakesTheValueThatGivesIt) {
  TfrmEditor& form = Open();
  struct TCase {
    float Speed;
    const char* Typed;  // empty: Cancel
    const char* Shown;
    float After;
  } cases[] = {
      {0, "2", "1.00", 100},   {-1, "0.5", "1.00", -200}, {-2, "4", "1.00", 300}, {100, "1", "2.00", 0},
      {-200, "", "0.50", -200}, {300, "0.25", "4.00", -300},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Speed);
    Effect->setParameter(Effect, dpSpeed, Normalised(dpSpeed, c.Speed));
    Idle();
    ASSERT_NEAR(form.dialSpeed->Value(), c.Speed, 1e-3);
    TEnterValueSeen seen;
    AnswerEnterValue(*H, c.Typed, &seen);
    form.dialSpeed->EnterValue();
    H->AnswerModalForms();
    EXPECT_EQ(seen.Title, "Enter Value");
    EXPECT_EQ(seen.Prompt, "Speed (0.25 <=> 4)");
    EXPECT_EQ(seen.Initial, c.Shown);
    EXPECT_NEAR(form.dialSpeed->Value(), c.After, 1e-3);
    EXPECT_NEAR(Parameter("Speed").Value(), c.After, 1e-3);
  }
}

TEST_F(DicewalkEditorTest, TransposeShowsSignedValuesAndGroupsItsMenuBySign) {
  TfrmEditor& form = Open();
  struct TCase {
    int Value;
    const char* Field;
    const char* Menu;
  } cases[] = {
      {-36, "\u221236", "\u221236"}, {-10, "\u221210", "\u221210"}, {-5, "\u22125", "  \u22125"},
      {0, "0", "\u20070"}, {7, "+7", "  +7"}, {12, "+12", "+12"}, {36, "+36", "+36"},
  };
  // The value menu is filled when it first opens; its entries are padded with figure spaces to the
  // width of the largest value, so only "0" gets one.
  H->PushModalScript([&](TForm& F) { H->PressKey(F, VK_ESCAPE); });
  H->ClickControl(*form.inputTranspose, mbRight);
  TMenuItem* root = form.inputTranspose->Popup()->Items();
  std::map<std::string, TMenuItem*> groups;
  for (int i = 0; i < root->Count(); ++i) groups[root->Items(i)->Caption()] = root->Items(i);
  ASSERT_EQ(groups.count("< 0") + groups.count("= 0") + groups.count("> 0"), 3u);
  EXPECT_EQ(groups["< 0"]->Count(), 36);
  EXPECT_EQ(groups["= 0"]->Count(), 1);
  EXPECT_EQ(groups["> 0"]->Count(), 36);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    Effect->setParameter(Effect, dpTranspose, Normalised(dpTranspose, float(c.Value)));
    Idle();
    EXPECT_EQ(form.inputTranspose->DisplayText(), c.Field);
    TMenuItem* group = groups[c.Value < 0 ? "< 0" : c.Value == 0 ? "= 0" : "> 0"];
    TMenuItem* entry = nullptr;
    for (int i = 0; i < group->Count(); ++i)
      if (group->Items(i)->Tag() == c.Value) entry = group->Items(i);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Caption(), c.Menu);
  }
}

TEST_F(DicewalkEditorTest, TheDialStripsAreThoseOfTheDensityOrTheNinetySixOnes) {
  struct TCase {
    int PPI, Side;
  } cases[] = {{96, 48}, {144, 72}, {110, 48}, {120, 60}, {192, 96}};
  const int frames[DialStripCount] = {101, 101, 5, 201};
  TfrmEditor& form = Open();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.PPI);
    form.PPIChanged(c.PPI);
    for (int i = 0; i < DialStripCount; ++i) {
      const TStitchedImageItem& item = form.GuiStitchedPNGList->Items(i);
      EXPECT_EQ(item.GlyphCount(), frames[i]);
      EXPECT_EQ(item.Width(), c.Side);
      EXPECT_EQ(item.Height(), c.Side * frames[i]);
    }
  }
  // The strips of the centre kind start in the middle of the range, the others at its start.
  form.PPIChanged(96);
  EXPECT_EQ(form.dialSpeed->ImageIndex(), dsLargeCenter201);
  EXPECT_EQ(form.dialShift->ImageIndex(), dsLargeCenter101);
  EXPECT_EQ(form.dialOctaves->ImageIndex(), dsLarge5);
  EXPECT_EQ(form.dialSwing->ImageIndex(), dsLarge101);
}

TEST_F(DicewalkEditorTest, AtOneHundredAndFortyFourTheWindowAndItsHostRectangleScale) {
  Create();
  Module().SetScaling(144);
  vst::VstRect* before = nullptr;
  Dispatch(vst::effEditGetRect, 0, 0, &before);
  ASSERT_NE(before, nullptr);
  const int width = before->right, height = before->bottom;
  TfrmEditor& form = Open();
  EXPECT_EQ(form.PixelsPerInch(), 144);
  EXPECT_EQ(form.GuiStitchedPNGList->Items(0).Width(), 72);
  EXPECT_EQ(form.ClientWidth(), width);
  EXPECT_EQ(form.ClientHeight(), height);
  EXPECT_EQ(width, MulDiv(TfrmEditor::DesignClientWidth, 144, 96));
  vst::VstRect* open = nullptr;
  Dispatch(vst::effEditGetRect, 0, 0, &open);
  EXPECT_EQ(open->right, width);
  EXPECT_EQ(open->bottom, height);
}

// The host asks the editor's size and opens it while the settings cannot be written: no box comes
// up inside those calls; the error shows once, at the open editor's first idle, each time it opens.
TEST_F(DicewalkEditorTest, ASettingsErrorAtOpeningShowsOnceAfterTheEditorIsOpen) {
  // A file where the maker's folder should be: nothing can be written below it.
  std::ofstream(Home / "Documents" / "Brisklow") << "";
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i)
    H->PushModalScript([&](TForm& F) {
      auto* box = dynamic_cast<TfrmMsgBox*>(&F);
      shown.push_back(box ? box->lblCaption->Caption() : F.Caption());
    });
  Create();
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    vst::VstRect* rect = nullptr;
    Dispatch(vst::effEditGetRect, 0, 0, &rect);
    Open(false);
    EXPECT_EQ(shown.size(), size_t(opening - 1)) << "a box inside the host's calls";
    Wait(100);
    EXPECT_EQ(shown, std::vector<std::string>(size_t(opening), "Save Settings"));
    Dispatch(vst::effEditClose);
  }
}

// Every control of the window, by name: where it lies in its parent, and its font.
std::map<std::string, std::pair<TRect, int>> Geometry(TfrmEditor& Form) {
  std::map<std::string, std::pair<TRect, int>> controls{{"form", {Form.BoundsRect(), Form.Font().Height()}}};
  for (int i = 0; i < Form.ComponentCount(); ++i)
    if (const auto* c = dynamic_cast<const TControl*>(Form.Components(i)))
      controls[c->Name()] = {c->BoundsRect(), c->Font().Height()};
  return controls;
}

TEST_F(DicewalkEditorTest, RescalingInOneOpenLandsWhereOpeningAtThatDensityDoes) {
  Create();
  const int densities[] = {120, 144, 168, 192, 96, 144};
  std::map<int, std::map<std::string, std::pair<TRect, int>>> direct;
  for (int ppi : densities) {
    Module().SetScaling(ppi);
    direct[ppi] = Geometry(Open());
    Dispatch(vst::effEditClose);
  }
  Module().SetScaling(96);
  TfrmEditor& form = Open();
  for (int ppi : densities) {
    SCOPED_TRACE(ppi);
    Module().SetScaling(ppi);
    form.ScaleToPPI(ppi, form.PixelsPerInch());
    EXPECT_EQ(form.ClientWidth(), MulDiv(TfrmEditor::DesignClientWidth, ppi, 96));
    EXPECT_EQ(form.ClientHeight(), MulDiv(TfrmEditor::DesignClientHeight, ppi, 96));
    const auto now = Geometry(form);
    for (const auto& [name, geometry] : direct[ppi]) {
      ASSERT_TRUE(now.count(name)) << name;
      EXPECT_EQ(now.at(name).first, geometry.first) << name;
      EXPECT_EQ(now.at(name).second, geometry.second) << name;
    }
  }
}

TEST_F(DicewalkEditorTest, TheInfoPanelShowsTheNotesHeldOrLatched) {
  TfrmEditor& form = Open();
  EXPECT_EQ(form.panInfo->Caption(), "");
  Effect->setParameter(Effect, dpLatch, 1);
  Idle();
  H->AdvanceTime(3000);
  Idle();  // the value text of the change has gone
  SendMidi(0x90, 60, 100);
  SendMidi(0x90, 67, 100);
  SendMidi(0x80, 60, 0);
  SendMidi(0x80, 67, 0);
  Idle();
  EXPECT_EQ(form.panInfo->Caption(), "C3 - G3");
  // A value text replaces the notes for 2.5 s; then the notes come back.
  form.ShowParameterValue("Gate");
  EXPECT_EQ(form.panInfo->Caption(), "Gate: 100%");
  Wait(2600);
  EXPECT_EQ(form.panInfo->Caption(), "C3 - G3");
  // A window opened while notes are latched shows them at once.
  Dispatch(vst::effEditClose);
  TfrmEditor& reopened = Open(false);
  EXPECT_EQ(reopened.panInfo->Caption(), "C3 - G3");
  Wait(100);
  // Latch off lets the notes go.
  Effect->setParameter(Effect, dpLatch, 0);
  SendMidi(0x90, 64, 100);
  SendMidi(0x80, 64, 0);
  Wait(2600);
  EXPECT_EQ(Module().InputNotesText(), "");
  EXPECT_EQ(reopened.panInfo->Caption(), "");
}

// A one-line text fits its control in the control's font.
void ExpectTextFits(const TControl& Control, const std::string& Text) {
  SCOPED_TRACE(Control.Name() + " \"" + Text + "\"");
  EXPECT_LE(MeasureTextWidth(Control.Font(), Text), Control.Width());
  EXPECT_LE(MeasureTextHeight(Control.Font(), Text), Control.Height());
}

// The colour of a control's face under each skin (the drop-down menus', the inputs' and the slider's
// ground, the toggles' box), as 0x00BBGGRR.
constexpr TColor FaceColours[5] = {0x353535, 0x272727, 0xFDFDFD, 0xFFE0D2, 0xEDEDED};

TEST_F(DicewalkEditorTest, PicturesUnderEverySkinAtEachDensityShowTheSkinAndFitTheirTexts) {
  const std::filesystem::path dir = Home.parent_path() / "dicewalk_editor_pictures";  // kept for a look
  std::filesystem::create_directories(dir);
  Create();
  for (int skin = 0; skin < 5; ++skin)
    for (int ppi : {96, 120, 144}) {
      const std::string name = std::string(SkinNames[skin]) + "_" + std::to_string(ppi);
      SCOPED_TRACE(name);
      Module().SetSkin(skin);
      Module().SetScaling(ppi);
      TfrmEditor& form = Open();
      EXPECT_EQ(form.ClientWidth(), MulDiv(TfrmEditor::DesignClientWidth, ppi, 96));
      TBitmap picture;
      form.PaintToBitmap(picture);
      EXPECT_TRUE(form.SaveToPngFile((dir / ("editor_" + name + ".png")).string()));
      auto pixelAt = [&](const TControl& Control, int X, int Y) {
        const TPoint p = form.ScreenToClient(Control.ClientToScreen(Point(X, Y)));
        return picture.Pixel(p.X, p.Y);
      };
      const TControl* faces[] = {form.btnRate, form.btnVelocityMode, form.inputRest, form.inputTranspose};
      for (const TControl* c : faces) EXPECT_EQ(pixelAt(*c, 4, 4), FaceColours[skin]) << c->Name();
      EXPECT_EQ(pixelAt(*form.sliderVelocityFixed, form.sliderVelocityFixed->Width() - 4, 4), FaceColours[skin]);
      EXPECT_EQ(pixelAt(*form.toggleLatch, 3, form.toggleLatch->Height() / 2), FaceColours[skin]);
      // Around their boxes and captions the toggles show the panel they stand on.
      for (const TbkToggle* toggle : {form.toggleLatch, form.toggleRestart})
        EXPECT_EQ(pixelAt(*toggle, toggle->Width() - 2, 1), pixelAt(*toggle, -2, 1)) << toggle->Name();
      // The clear corners of each strip show the panel behind, in this window as in the first one.
      for (const TbkKnob* dial : {form.dialSpeed, form.dialShift, form.dialOctaves, form.dialSwing})
        EXPECT_EQ(pixelAt(*dial, 1, 1), pixelAt(*dial, -1, 1)) << dial->Name();

      // No caption or value text is cut: each fits its control in the face it is drawn with.
      for (int i = 0; i < form.ComponentCount(); ++i) {
        const auto* label = dynamic_cast<const TbkStaticText*>(form.Components(i));
        if (label && label->Parent() != form.panHeading) ExpectTextFits(*label, label->Caption());
        if (const auto* knob = dynamic_cast<const TbkKnob*>(form.Components(i)))
          ExpectTextFits(*knob->ValueLabel(), knob->ValueLabel()->Caption());
        // Every choice fits its drop-down menu beside the arrow (12 pixels at 96).
        if (const auto* menu = dynamic_cast<const TbkDropdownMenu*>(form.Components(i)))
          for (int c = 0; c < menu->Choices()->Count(); ++c)
            EXPECT_LE(MeasureTextWidth(menu->Font(), menu->Choices()->Items(c).Text()),
                      menu->Width() - 2 * MulDiv(12, ppi, 96))
                << menu->Choices()->Items(c).Text();
        if (const auto* toggle = dynamic_cast<const TbkToggle*>(form.Components(i)))
          EXPECT_LE(MulDiv(17, ppi, 96) + MeasureTextWidth(toggle->Font(), toggle->Caption()), toggle->Width());
      }
      Dispatch(vst::effEditClose);
    }
}

TEST_F(DicewalkEditorTest, OpeningAndClosingAHundredTimesLeavesNothingBehind) {
  Create();
  auto cycle = [&] {
    Open(false);
    Idle();
    Dispatch(vst::effEditClose);
  };
  for (int i = 0; i < 5; ++i) cycle();
  const size_t forms = TForm::AllForms().size();
  const size_t heap = mallinfo2().uordblks;
  for (int i = 0; i < 100; ++i) cycle();
  EXPECT_EQ(TForm::AllForms().size(), forms);
  EXPECT_EQ(Module().EditorForm(), nullptr);
  // Under the address sanitizer the heap figures stay 0 and its leak check speaks instead.
  EXPECT_LT(mallinfo2().uordblks, heap + 64 * 1024);
}

}  // namespace
