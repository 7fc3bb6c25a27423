/*
 * Exercises a TbkKnob, a dial with a value label below it, by simulated mouse, wheel and keyboard
 * input. Input turns the dial; the knob takes over the value within its range, rewrites the label
 * and reports the change, which the fake editor records under the parameter's name. Values that
 * come through Interface_SetValue reach the dial and the label too but report nothing. Menus and
 * dialogs are modal, so their scripts are queued before the input that opens them and are used up
 * in that order.
 */
#include "controls/bkKnob.h"

#include <gtest/gtest.h>

#include "controls/bkCommonDraw.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/controls/BoundControlFixture.h"

namespace {

struct TKnobForm : TTestForm {
  TbkKnob* Knob;
  TStitchedImageList* Strips;
  explicit TKnobForm(int PPI = 96) {
    Strips = new TStitchedImageList(this);
    Strips->Add();
    // The strip is chosen by density here, before any scaling, so a form that will be scaled to
    // 144 has to be built with 144.
    LoadStitchedPng(*Strips, 0, "DIAL_LARGE_CENTER", 201, PPI);
    Knob = new TbkKnob(this);
    Knob->SetParent(this);
    Knob->SetBounds(10, 10, 48, 66);
    Knob->SetParameterName("Gate");
    Knob->SetImageList(Strips);
    Knob->SetMin(0);
    Knob->SetMax(100);
    Knob->SetShowLabel(true);
    Knob->Font().SetHeight(-11);
  }
};

class KnobTest : public BoundControlTest {
 protected:
  // The knob starts at 10 and its dial is 48 pixels wide, so the centre is 10 + 48 / 2 = 34 both
  // ways.
  static constexpr int kDialX = 34, kDialY = 34;  // the dial's centre in the form
};

TEST_F(KnobTest, AnUpwardDragRaisesTheValueAndShiftMakesItTenTimesFiner) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  form.Open();
  H->MouseDown(form, mbLeft, kDialX, kDialY);
  H->MouseMove(form, kDialX, kDialY - 60);  // 600 pixels take the whole range
  EXPECT_FLOAT_EQ(form.Knob->Value(), 10);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "10");
  H->HoldKey(VK_SHIFT, true);
  // Each move adds to the value the last one left: 60 more pixels would give another 10, a tenth
  // of that is 1, hence 11.
  H->MouseMove(form, kDialX, kDialY - 120);
  H->HoldKey(VK_SHIFT, false);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 11);
  H->MouseMove(form, kDialX, kDialY + 600);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 0);  // clamped at Min
  H->MouseUp(form, mbLeft, kDialX, kDialY);
  // One report for each of the three moves; the press and the release add none.
  EXPECT_EQ(editor.Changes, std::vector<std::string>(3, "Gate"));
  EXPECT_TRUE(form.Knob->Dial()->Focused());
}

TEST_F(KnobTest, ThePressGateRefusesARightPressAndEveryPressWhileLearning) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  form.Open();
  form.Knob->SetValue(50);
  // SetValue has reported a change itself, which must not count below.
  editor.Changes.clear();
  // The right press's release opens the knob's menu, whatever the gate said.
  H->PushModalScript([&](TForm& F) { H->PressKey(F, VK_ESCAPE); });
  // The first pass presses the right button with the editor idle, the second the left button while
  // it learns. An accepted drag would have moved the value from 50 to 60.
  for (bool learning : {false, true}) {
    editor.Learning = learning;
    const TMouseButton button = learning ? mbLeft : mbRight;
    H->MouseDown(form, button, kDialX, kDialY);
    H->MouseMove(form, kDialX, kDialY - 60);
    H->MouseUp(form, button, kDialX, kDialY - 60);
  }
  H->AdvanceTime(1000);
  // Learning is still on from the last pass, so the double-click must not open the dialog either.
  H->DoubleClick(form, kDialX, kDialY);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 50);
  EXPECT_TRUE(editor.Changes.empty());
  ASSERT_EQ(H->ModalLog().size(), 1u);  // the menu, and no dialog
  EXPECT_EQ(H->ModalLog()[0].ClassName, "TPopupMenuWindow");
}

TEST_F(KnobTest, CtrlClickResetsThroughOnDefaultValueOnTheDialAndTheLabelOnlyWithAHandler) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  form.Open();
  CtrlClick(form, kDialX, kDialY);
  CtrlClick(form, kDialX, 66);  // the label, below the dial
  EXPECT_EQ(editor.Defaults, (std::vector<std::string>{"Gate", "Gate"}));
  EXPECT_EQ(editor.Presses, 1);  // the label's press passes no gate

  // Without a handler a Ctrl press is a plain press, but Ctrl never drags.
  form.Knob->OnDefaultValue = nullptr;
  H->HoldKey(VK_CONTROL, true);
  H->MouseDown(form, mbLeft, kDialX, kDialY);
  H->MouseMove(form, kDialX, kDialY - 60);
  H->MouseUp(form, mbLeft, kDialX, kDialY - 60);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 0);
  EXPECT_EQ(editor.Defaults.size(), 2u);
}

TEST_F(KnobTest, DelayedUpdateTellsOfADragOnceAtTheReleaseAndOnlyWhenItChanged) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  // With delayed updates the dial holds the running value, while the knob's value, its label and
  // the report wait for the release.
  form.Knob->SetDelayedUpdate(true);
  form.Open();
  H->MouseDown(form, mbLeft, kDialX, kDialY);
  H->MouseMove(form, kDialX, kDialY - 30);
  H->MouseMove(form, kDialX, kDialY - 60);
  EXPECT_FLOAT_EQ(form.Knob->Dial()->Value(), 10);  // the dial turns during the drag
  EXPECT_FLOAT_EQ(form.Knob->Value(), 0);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "0");
  EXPECT_TRUE(editor.Changes.empty());
  H->MouseUp(form, mbLeft, kDialX, kDialY - 60);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 10);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "10");
  EXPECT_EQ(editor.Changes.size(), 1u);
  H->AdvanceTime(1000);
  H->Click(form, kDialX, kDialY);  // a press without a change tells nothing
  EXPECT_EQ(editor.Changes.size(), 1u);
}

TEST_F(KnobTest, TheWheelTurnsTheDialOnlyUnderTheCursorAndWhileTheEditorLetsIt) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  form.Open();
  // The click gives the dial the focus, so the last part can show that focus without the cursor is
  // not enough.
  H->Click(form, kDialX, kDialY);
  H->Wheel(form, kDialX, kDialY, 120);  // a notch: 30 x WheelStep pixels of drag
  EXPECT_FLOAT_EQ(form.Knob->Value(), 1);
  // Two notches down from 1 would be -1, so the value stops at Min; five notches up then give 5.
  H->Wheel(form, kDialX, kDialY, -240);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 0);
  H->Wheel(form, kDialX, kDialY, 600);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 5);
  editor.Learning = true;
  // Refused while the editor learns; an accepted notch would have made the 5 a 6.
  H->Wheel(form, kDialX, kDialY, 120);
  editor.Learning = false;
  // The focus stays with the dial while the cursor is elsewhere.
  H->MouseMove(form, 200, 150);
  H->Wheel(form, 200, 150, 120);
  EXPECT_TRUE(form.Knob->Dial()->Focused());
  EXPECT_FLOAT_EQ(form.Knob->Value(), 5);
}

TEST_F(KnobTest, ADoubleClickPutsBackTheValueOfBeforeThePressAndAsksForAValue) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  form.Knob->SetMin(-50);
  form.Knob->SetMax(50);
  form.Knob->SetParameter_PositiveSign(true);
  form.Knob->SetParameter_Percent(true);
  form.Knob->SetValue(20);
  form.Open();
  // The first click drags a little; the double-click puts the value back, then the dialog opens.
  H->MouseDown(form, mbLeft, kDialX, kDialY);
  // 12 of the 600 pixels that span the range of 100 add 2, so 20 becomes 22.
  H->MouseMove(form, kDialX, kDialY - 12);
  H->MouseUp(form, mbLeft, kDialX, kDialY - 12);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 22);
  TDialogSeen seen;
  // Starts at a number other than the expected 22, so a dialog that did not open shows up in the
  // check.
  float restored = 0;
  H->PushModalScript([&](TForm& F) {
    restored = form.Knob->Value();
    H->PressKey(F, VK_ESCAPE);
  });
  H->MouseDown(form, mbLeft, kDialX, kDialY - 12);
  H->MouseUp(form, mbLeft, kDialX, kDialY - 12);
  H->AdvanceTime(50);
  H->MouseDown(form, mbLeft, kDialX, kDialY - 12);
  H->MouseUp(form, mbLeft, kDialX, kDialY - 12);
  EXPECT_FLOAT_EQ(restored, 22);  // the second click's own press
  EXPECT_FLOAT_EQ(form.Knob->Value(), 22);

  // OK with a number out of range shows the dialog again; the second answer is taken.
  AnswerDialog("80", &seen);
  AnswerDialog("-7");
  H->DoubleClick(form, kDialX, kDialY);
  EXPECT_EQ(seen.Title, "Enter Value");
  // The literal is split because the hex escape would otherwise take in the digits 5 and 0 that
  // follow it.
  EXPECT_EQ(seen.Prompt, "Gate (\xE2\x88\x92" "50% <=> +50%)");
  // The dialog starts from the bare number, without the plus and percent signs set for the label.
  EXPECT_EQ(seen.Initial, "22");
  EXPECT_FLOAT_EQ(form.Knob->Value(), -7);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "\xE2\x88\x92" "7%");
  EXPECT_EQ(editor.Changes.back(), "Gate");

  // Ctrl held: no dialog.
  H->HoldKey(VK_CONTROL, true);
  H->DoubleClick(form, kDialX, kDialY);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_EQ(H->PendingModalScripts(), 0u);
  // The three are the dialog closed with Escape, the one answered with 80 and the one answered
  // with -7.
  EXPECT_EQ(H->ModalLog().size(), 3u);
}

TEST_F(KnobTest, OnEnterValueReplacesTheDialogAndSetsTheValueOnlyWhenAnswered) {
  TKnobForm form;
  form.Open();
  std::function<void(float)> answer;
  // -1 lies outside the range 0 to 100, so a handler that was not called cannot pass for one that
  // was.
  float asked = -1;
  form.Knob->OnEnterValue = [&](TObject*, float Value, std::function<void(float)> SetValue) {
    asked = Value;
    answer = std::move(SetValue);
  };
  H->DoubleClick(form, kDialX, 66);  // on the label
  const float before = form.Knob->Value();
  EXPECT_FLOAT_EQ(asked, before);
  ASSERT_TRUE(answer);
  answer(40);  // the handler's own dialog confirmed later
  EXPECT_FLOAT_EQ(form.Knob->Value(), 40);
  // Emptied so that the check below proves a second call.
  answer = nullptr;
  H->DoubleClick(form, kDialX, kDialY);
  ASSERT_TRUE(answer);  // asked, never answered: the value stays
  EXPECT_FLOAT_EQ(form.Knob->Value(), 40);
  EXPECT_TRUE(H->ModalLog().empty());
}

TEST_F(KnobTest, TheLabelWritesTheRoundedValueWithTheParametersSigns) {
  TKnobForm form;
  form.Knob->SetMin(-100);
  form.Knob->SetMax(100);
  form.Open();
  // Halves round away from zero, 0.5 to 1 and -0.5 to -1, and zero gets no plus sign.
  struct {
    float Value;
    bool Plus, Percent;
    const char* Text;
  } cases[] = {{-100, false, false, "\xE2\x88\x92" "100"}, {100, true, false, "+100"}, {0, true, true, "0%"},
               {0.5f, false, true, "1%"}, {-0.5f, true, false, "\xE2\x88\x92" "1"}};
  for (const auto& c : cases) {
    form.Knob->SetParameter_PositiveSign(c.Plus);
    form.Knob->SetParameter_Percent(c.Percent);
    // Goes to a neighbouring value first, so the result does not hang on the value the case before
    // left. For 100 the step to 101 is clamped to 100 already.
    form.Knob->Interface_SetValue(c.Value + 1);
    form.Knob->Interface_SetValue(c.Value);
    EXPECT_EQ(form.Knob->ValueLabel()->Caption(), c.Text) << c.Value;
  }
  // Text arrives with the knob's own wording, here "+3" by the signs of the last case, and the
  // handler may build on it or replace it.
  form.Knob->OnGetText = [](TObject*, const std::string& Name, float Value, std::string& Text) {
    Text = Name + " " + std::to_string(static_cast<int>(Value)) + " " + Text;
  };
  form.Knob->Interface_SetValue(3);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "Gate 3 +3");
}

TEST_F(KnobTest, ValuesFromTheParameterTurnTheDialWithoutOnChange) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  form.Open();
  form.Knob->Interface_SetValue(30);
  EXPECT_FLOAT_EQ(form.Knob->Dial()->Value(), 30);
  EXPECT_FLOAT_EQ(form.Knob->Interface_GetValue(), 30);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "30");
  EXPECT_TRUE(editor.Changes.empty());
  form.Knob->SetValue(31);
  EXPECT_EQ(editor.Changes.size(), 1u);
}

// Setters act on the value given, also when it equals what the knob was built with, and the value
// stays within the range.
TEST_F(KnobTest, SettersReachTheDialAndTheLabelAndTheValueIsClamped) {
  TKnobForm form;
  form.Knob->SetShowLabel(false);
  form.Knob->SetMin(-100);
  form.Knob->SetMax(0);
  form.Open();
  EXPECT_FALSE(form.Knob->ValueLabel()->Visible());
  EXPECT_FLOAT_EQ(form.Knob->Dial()->Max(), 0);
  form.Knob->SetValue(-100);
  form.Knob->SetValue(-150);
  EXPECT_FLOAT_EQ(form.Knob->Value(), -100);
  form.Knob->Interface_SetValue(25);
  EXPECT_FLOAT_EQ(form.Knob->Interface_GetValue(), 0);
  form.Knob->SetMin(-10);
  form.Knob->SetMax(-20);  // a range upside down leaves Min
  EXPECT_FLOAT_EQ(form.Knob->Value(), -10);
}

TEST_F(KnobTest, TheDescriptionsRangeTellsNoChange) {
  TKnobForm form;
  TFakeEditor editor;
  editor.Bind(*form.Knob);
  form.Knob->SetMin(1);  // the dial's value moves up to it
  form.Knob->SetMax(5);
  form.Open();
  EXPECT_FLOAT_EQ(form.Knob->Value(), 1);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "1");
  EXPECT_TRUE(editor.Changes.empty());
  // Raised after opening, Min pulls the value from 1 to 2 and the label with it.
  form.Knob->SetMin(2);
  EXPECT_EQ(form.Knob->ValueLabel()->Caption(), "2");
}

TEST_F(KnobTest, ThePopupMenuOffersEnterValueAndTellsOfEachOpening) {
  TKnobForm form;
  form.Open();
  int populated = 0, opened = 0, closed = 0;
  form.Knob->OnPopulatePopupMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++populated; };
  form.Knob->OnPopupPopupMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++opened; };
  form.Knob->OnClosePopupMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++closed; };
  for (int i = 0; i < 2; ++i) {
    // The script reads i by reference; that holds because the click below runs it in the same
    // pass.
    H->PushModalScript([&](TForm& F) {
      auto& w = dynamic_cast<TPopupMenuWindow&>(F);
      ASSERT_EQ(w.Viewers().size(), 1u);
      EXPECT_EQ(w.Viewers()[0].Item->Caption(), "Enter Value...");
      EXPECT_FALSE(w.Viewers()[0].Item->Checked());
      if (i == 0) H->PressKey(F, VK_ESCAPE);
      else w.ActivateItem(0, false);
    });
    // Queued after the menu's script, because the dialog opens only once the menu item has been
    // chosen.
    if (i == 1) AnswerDialog("12");
    H->AdvanceTime(1000);
    H->Click(form, kDialX, kDialY, mbRight);
  }
  EXPECT_EQ(populated, 1);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(closed, 2);
  EXPECT_FLOAT_EQ(form.Knob->Value(), 12);
}

TEST_F(KnobTest, StripsLoadForEachDensityAndThe96OnesForAnyOther) {
  TStitchedImageList list(nullptr);
  list.Add();
  for (int ppi : {96, 120, 144, 168, 192, 110}) {
    LoadStitchedPng(list, 0, "DIAL_LARGE", 101, ppi);
    // 110 has no strips of its own and gets the 48 pixel frames of 96; the others have frames of
    // half their density, such as 72 for 144.
    const int side = ppi == 110 ? 48 : ppi / 2;
    EXPECT_EQ(list.Items(0).GlyphWidth(), side) << ppi;
    EXPECT_EQ(list.Items(0).Height(), side * 101) << ppi;
  }
}

// Pictures of the knob at several values under every skin, at 96 and 144 pixels per inch.
TEST_F(KnobTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  MakePictureFolder("knob", dir);
  for (const char* skin : SkinNames) {
    TStyleManager::SetStyle(skin);
    for (int ppi : {96, 144}) {
      TKnobForm form(ppi);
      form.Knob->SetMin(-100);
      form.Knob->SetMax(100);
      form.SetBounds(0, 0, 260, 90);
      TbkKnob* knobs[4] = {form.Knob};
      for (int i = 1; i < 4; ++i) {
        knobs[i] = new TbkKnob(&form);
        knobs[i]->SetParent(&form);
        knobs[i]->SetBounds(10 + 60 * i, 10, 48, 66);
        knobs[i]->SetImageList(form.Strips);
        knobs[i]->SetMin(-100);
        knobs[i]->SetMax(100);
        knobs[i]->Font().SetHeight(-11);
      }
      form.Open();
      const float values[4] = {-100, -30, 0, 100};
      for (int i = 0; i < 4; ++i) knobs[i]->Interface_SetValue(values[i]);
      if (ppi != 96) form.ScaleToPPI(ppi, 96);
      TBitmap b;
      form.PaintToBitmap(b);
      ASSERT_TRUE(b.SaveToPngFile((dir / (std::string(skin) + "_" + std::to_string(ppi) + ".png")).string()));
      const TColor panel = StyleServices().GetStyleColor(scPanel);
      // One skin shows the knob on the panel colour darkened by 15; the others use the panel
      // colour as it is.
      const TColor expected = std::string(skin) == "Vudaro" ? DarkenColor(panel, 15) : panel;
      // The knob's corner and the label's background both show the skin's knob colour.
      const TbkKnob& k = *knobs[2];
      EXPECT_EQ(b.Pixel(k.Left() + 1, k.Top() + 1), expected) << skin << ppi;
      const TbkLabel& l = *k.ValueLabel();
      EXPECT_EQ(b.Pixel(k.Left() + l.Left(), k.Top() + l.Top() + 1), expected) << skin << ppi;
      EXPECT_EQ(l.Caption(), "0");
      // Holds at both densities: at 144 the dial grows with the knob from 48 to 72 pixels.
      EXPECT_EQ(k.Dial()->Width(), k.Width());
      EXPECT_EQ(k.PixelsPerInch(), ppi);
      EXPECT_EQ(k.ValueLabel()->Font().Height(), MulDiv(-11, ppi, 96));
    }
  }
}

}  // namespace
