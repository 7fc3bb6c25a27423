/*
 * Tests a box that shows a whole number but keeps a fractional value, changed by dragging, wheel,
 * dialog, popup menu or code. A form with one such box is the common ground; where a test binds
 * the fake editor, that editor records which changes are reported and can refuse presses. Modal
 * windows are answered by scripts or dialog answers queued before the click that opens them.
 * Simulated time is moved on between gestures so that separate clicks stay separate.
 */
#include "controls/bkNumericInput.h"

#include <gtest/gtest.h>

#include "controls/bkSkinColors.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Styles.h"
#include "tests/controls/BoundControlFixture.h"

namespace {

// The form is passed as owner, so Input needs no delete and lives as long as the form. The range
// of -36 to 36 is what the clamping and popup tests count on.
struct TInputForm : TTestForm {
  TbkNumericInput* Input;
  TInputForm() {
    Input = new TbkNumericInput(this);
    Input->SetParent(this);
    Input->SetBounds(10, 10, 50, 24);
    Input->SetParameterName("Transpose");
    Input->SetMinValue(-36);
    Input->SetMaxValue(36);
  }
};

// The middle of the box: 10 + 50 / 2 and 10 + 24 / 2.
constexpr int kX = 35, kY = 22;

class NumericInputTest : public BoundControlTest {
 protected:
  // A drag of Count messages, each Step pixels (negative: up).
  void Drag(TForm& Form, int Count, int Step) {
    H->MouseDown(Form, mbLeft, kX, kY);
    for (int i = 1; i <= Count; ++i) H->MouseMove(Form, kX, kY + i * Step);
  }
  void Release(TForm& Form) {
    H->MouseUp(Form, mbLeft, kX, kY);
    // A second passes so that the next press does not pair with this one as a double click.
    H->AdvanceTime(1000);
  }
};

TEST_F(NumericInputTest, EachDragMessageStepsAnEighthAndShiftAFifthOfThat) {
  TInputForm form;
  TFakeEditor editor;
  editor.Bind(*form.Input);
  form.Open();
  // Four messages of 1/8 make 0.5. The next four bring the value to exactly 1, though they cover
  // far more pixels. With Shift a message counts 1/8 / 5 = 0.025, so four of them downwards give 1
  // - 0.1 = 0.9.
  Drag(form, 4, -1);
  EXPECT_EQ(form.Input->DisplayText(), "1");  // 0.5 shows rounded away from zero
  Release(form);
  Drag(form, 0, 0);
  H->MouseMove(form, kX, kY - 50);  // one message, however far
  H->MouseMove(form, kX, kY - 60);
  H->MouseMove(form, kX, kY - 70);
  H->MouseMove(form, kX, kY - 80);
  EXPECT_FLOAT_EQ(form.Input->Value(), 1);
  EXPECT_EQ(H->WindowCursor(form), crSizeNS);
  Release(form);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  H->HoldKey(VK_SHIFT, true);
  Drag(form, 4, 2);
  H->HoldKey(VK_SHIFT, false);
  Release(form);
  EXPECT_FLOAT_EQ(form.Input->Value(), 0.9f);
  EXPECT_FLOAT_EQ(editor.Parameters["Transpose"], 0.9f);
  // Three drags of four messages: each message is reported, even where the displayed number stays
  // the same.
  EXPECT_EQ(editor.Changes.size(), 12u);
}

TEST_F(NumericInputTest, RefusedOrCtrlPressesNeitherDragNorOpenTheDialog) {
  TInputForm form;
  TFakeEditor editor;
  editor.Bind(*form.Input);
  form.Open();
  editor.Learning = true;
  // Eight accepted messages would make a whole step, so a value still at 0 shows that the press
  // was refused.
  Drag(form, 8, -1);
  Release(form);
  H->DoubleClick(form, kX, kY);  // no press was ever accepted
  editor.Learning = false;
  H->AdvanceTime(1000);
  H->HoldKey(VK_CONTROL, true);
  Drag(form, 8, -1);
  Release(form);
  H->DoubleClick(form, kX, kY);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_FLOAT_EQ(form.Input->Value(), 0);
  EXPECT_TRUE(H->ModalLog().empty());
  // One entry comes from the press of the Ctrl drag and two from the double click; the refused
  // presses before them left none.
  EXPECT_EQ(editor.Defaults, std::vector<std::string>(3, "Transpose"));  // the Ctrl presses
}

TEST_F(NumericInputTest, SixteenWheelMessagesMakeAStepOnlyOverTheBox) {
  TInputForm form;
  form.Open();
  H->MouseMove(form, kX, kY);
  // A message counts 1/16 whatever its delta: eight with 120 give 0.5, shown as 1, and eight with
  // a delta of 1 complete the step.
  for (int i = 0; i < 8; ++i) H->Wheel(form, kX, kY, 120);
  EXPECT_EQ(form.Input->DisplayText(), "1");
  for (int i = 0; i < 8; ++i) H->Wheel(form, kX, kY, 1);
  EXPECT_FLOAT_EQ(form.Input->Value(), 1);
  H->MouseMove(form, 200, 150);
  H->Wheel(form, 200, 150, -120);
  EXPECT_FLOAT_EQ(form.Input->Value(), 1);
}

TEST_F(NumericInputTest, TheDialogsRangeAndAnswerPassTheEventsAndTheSettersClamp) {
  TInputForm form;
  TFakeEditor editor;
  editor.Bind(*form.Input);
  form.Input->SetParameter_PositiveSign(true);
  form.Input->SetParameter_Percent(true);
  form.Input->Interface_SetValue(5.4f);
  // The handler runs before the dialog opens: 5.4 + 1 = 6.4, offered as "6", and the prompt shows
  // the widened range. The answer 45 reaches the second handler unclamped, becomes 44 there, and
  // is cut to 36 when it is stored.
  form.Input->OnEnterValueBefore = [](TObject*, int& Min, int& Max, float& V) {
    Min = -50;  // wider than the control's own range
    Max = 50;
    V += 1;
  };
  float after = 0;
  form.Input->OnEnterValueAfter = [&](TObject*, float& V) {
    after = V;
    V -= 1;
  };
  form.Open();
  TDialogSeen seen;
  AnswerDialog("45", &seen);
  H->DoubleClick(form, kX, kY);
  // The literal is split because a hex escape would otherwise swallow the digits 5 and 0 behind
  // it.
  EXPECT_EQ(seen.Prompt, "Transpose (\xE2\x88\x92" "50% <=> +50%)");
  EXPECT_EQ(seen.Initial, "6");
  EXPECT_FLOAT_EQ(after, 45);
  EXPECT_FLOAT_EQ(form.Input->Value(), 36);  // 44 clamped
  EXPECT_EQ(editor.Changes.size(), 1u);
  H->AdvanceTime(1000);
  // An empty answer leaves the value alone and reports nothing.
  AnswerDialog("");
  H->DoubleClick(form, kX, kY);
  EXPECT_FLOAT_EQ(form.Input->Value(), 36);
  EXPECT_EQ(editor.Changes.size(), 1u);

  // Three changes of the value follow, each held inside the range, but the editor's list grows by
  // one entry only. Lowering the maximum pulls a stored 30 down to 20.
  form.Input->Interface_SetValue(-99);
  EXPECT_FLOAT_EQ(form.Input->Value(), -36);
  form.Input->SetValue(30);
  form.Input->SetMaxValue(20);
  EXPECT_FLOAT_EQ(form.Input->Value(), 20);
  EXPECT_EQ(editor.Changes.size(), 2u);
}

// The Transpose input of the arpeggiator: items grouped by sign.
TEST_F(NumericInputTest, ThePopupGroupsItsValuesAndTicksOnlyTheValueItem) {
  TInputForm form;
  // Values are listed from the highest down, so the groups appear as "> 0", "= 0", "< 0". 36 + 1 +
  // 36 values fall into three submenus, which with the entry item and the line makes 5 items at
  // the top.
  form.Input->OnGetPopupGroup = [](TObject*, const std::string&, int V, std::string& Group) {
    Group = V < 0 ? "< 0" : V == 0 ? "= 0" : "> 0";
  };
  form.Open();
  TMenuItem* root = form.Input->Popup()->Items();
  form.Input->Interface_SetValue(-1);
  H->PushModalScript([&](TForm& F) {
    ASSERT_EQ(root->Count(), 5);
    EXPECT_EQ(root->Items(0)->Caption(), "Enter Value...");
    EXPECT_FALSE(root->Items(0)->Checked());  // its tag is -1 too
    EXPECT_TRUE(root->Items(1)->IsLine());
    EXPECT_EQ(root->Items(2)->Caption(), "> 0");
    TMenuItem* below = root->Items(4);
    EXPECT_EQ(below->Caption(), "< 0");
    ASSERT_EQ(below->Count(), 36);
    // The group holding the current value is ticked along with the value's own item, so the place
    // can be found from the top level.
    EXPECT_TRUE(below->Checked());
    EXPECT_FALSE(root->Items(2)->Checked());
    EXPECT_TRUE(below->Items(0)->Checked());
    EXPECT_EQ(below->Items(0)->Caption(), "\xE2\x88\x92" "1");  // as wide as "36"
    EXPECT_EQ(root->Items(2)->Items(35)->Caption(), "\xE2\x80\x87" "1");
    EXPECT_EQ(below->Items(35)->Caption(), "\xE2\x88\x92" "36");
    dynamic_cast<TPopupMenuWindow&>(F).ActivateItem(3, false);  // "= 0" opens its submenu
    H->PressKey(F, VK_ESCAPE);
  });
  // This second script is for the submenu that the first one opens. The check for 0 pending
  // scripts at the end proves that both ran.
  H->PushModalScript([&](TForm& F) {
    EXPECT_EQ(root->Items(3)->Items(0)->Caption(), "\xE2\x80\x87" "0");
    H->PressKey(F, VK_ESCAPE);
  });
  H->Click(form, kX, kY, mbRight);
  EXPECT_EQ(H->PendingModalScripts(), 0u);
}

TEST_F(NumericInputTest, ThePopupIsRebuiltAfterTheRangeChangedOrOnRequest) {
  TInputForm form;
  form.Input->SetParameter_Percent(true);
  int populated = 0;
  form.Input->OnPopulatePopupMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++populated; };
  form.Open();
  form.Input->SetMinValue(0);
  form.Input->SetMaxValue(100);
  TMenuItem* root = form.Input->Popup()->Items();
  std::vector<std::string> captions;
  auto open = [&] {
    H->PushModalScript([&](TForm& F) {
      captions.clear();
      for (int i = 0; i < root->Count(); ++i) captions.push_back(root->Items(i)->Caption());
      H->PressKey(F, VK_ESCAPE);
    });
    H->AdvanceTime(1000);
    H->Click(form, kX, kY, mbRight);
  };
  open();
  // 101 values from 0 to 100, plus the entry item and the line. Captions are padded to the width
  // of "100%": one filler before "99%", two before "0%".
  ASSERT_EQ(captions.size(), 103u);
  EXPECT_EQ(captions[2], "100%");
  EXPECT_EQ(captions[3], "\xE2\x80\x87" "99%");
  EXPECT_EQ(captions[102], "\xE2\x80\x87\xE2\x80\x87" "0%");
  open();
  // The second opening reuses the finished menu, so the populate event has run just once.
  EXPECT_EQ(populated, 1);
  form.Input->SetMaxValue(10);
  open();
  EXPECT_EQ(captions.size(), 13u);
  form.Input->OnPopulatePopupMenuGetMinMax = [](TObject*, int& Min, int& Max) {
    Min = 2;
    Max = 4;
  };
  // Setting the handler does not touch the control's range, so the rebuild has to be requested.
  form.Input->RepopulatePopupMenu();
  open();
  // The filler before "4%" follows the control's own maximum of 10, not the handler's 4.
  EXPECT_EQ(captions, (std::vector<std::string>{"Enter Value...", "-", "\xE2\x80\x87" "4%", "\xE2\x80\x87" "3%",
                                                "\xE2\x80\x87" "2%"}));
  EXPECT_EQ(populated, 3);
}

TEST_F(NumericInputTest, HighlightPaintsTheBoxAndRepaintsOnlyOnAChange) {
  TInputForm form;
  form.Open();
  TBitmap b;
  form.Input->SetHighlight(true);
  form.PaintToBitmap(b);
  // The box starts at (10, 10), so this pixel lies just inside its edge.
  EXPECT_EQ(b.Pixel(12, 12), ColorToRGB(clHighlight));
  const int before = H->InvalidateCount();
  form.Input->SetHighlight(true);
  EXPECT_EQ(H->InvalidateCount(), before);
  form.Input->SetHighlight(false);
  EXPECT_GT(H->InvalidateCount(), before);
}

// The MIDI learn finds the box as its learn target and writes a learned note into it.
TEST_F(NumericInputTest, IsTheTargetANoteLearnWritesInto) {
  TInputForm form;
  form.Open();
  // The cast starts from TComponent, so the interface must be found at run time from a plain
  // component pointer.
  auto* target = dynamic_cast<IMidiLearnControl*>(static_cast<TComponent*>(form.Input));
  ASSERT_NE(target, nullptr);
  target->SetHighlight(true);
  EXPECT_TRUE(form.Input->Highlight());
  target->SetValue(60);
  EXPECT_EQ(form.Input->Value(), 36);  // clamped to the box's range
  target->SetValue(-5);
  EXPECT_EQ(target->Value(), -5);
}

// Pictures of the box, highlighted and not, under every skin at 96 and 144 pixels per inch.
TEST_F(NumericInputTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  MakePictureFolder("numericinput", dir);
  // One row for each skin, in the order of SkinNames: the ground, the edge, and the ground when
  // highlighted, as the checks below pick them.
  const uint32_t colors[SkinCount][3] = {{0x353535, 0x616161, 0x618D23},
                                         {0x272727, 0x454545, 0x58CABA},
                                         {0xFDFDFD, 0x939393, 0xC9DFEF},
                                         {0xD2E0FF, 0x939393, 0xFAD56E},
                                         {0xEDEDED, 0x939393, 0xCFD4DC}};
  for (int s = 0; s < SkinCount; ++s) {
    TStyleManager::SetStyle(SkinNames[s]);
    for (int ppi : {96, 144}) {
      TInputForm form;
      form.SetBounds(0, 0, 130, 44);
      form.Input->Font().SetHeight(-13);
      auto* lit = new TbkNumericInput(&form);
      lit->SetParent(&form);
      lit->SetBounds(70, 10, 50, 24);
      lit->Font().SetHeight(-13);
      form.Open();
      form.Input->Interface_SetValue(-12);
      lit->Interface_SetValue(7);
      lit->SetHighlight(true);
      // Scaling moves and resizes both boxes, so the checks read their positions afterwards and do
      // not repeat the design coordinates.
      if (ppi != 96) form.ScaleToPPI(ppi, 96);
      TBitmap b;
      form.PaintToBitmap(b);
      ASSERT_TRUE(b.SaveToPngFile((dir / (std::string(SkinNames[s]) + "_" + std::to_string(ppi) + ".png")).string()));
      for (const TbkNumericInput* c : {form.Input, lit}) {
        // The edge is sampled three pixels down, away from the corner.
        EXPECT_EQ(b.Pixel(c->Left(), c->Top() + 3), HexColor(colors[s][1])) << SkinNames[s] << ppi;
        EXPECT_EQ(b.Pixel(c->Left() + 2, c->Top() + 2), HexColor(colors[s][c == lit ? 2 : 0])) << SkinNames[s] << ppi;
      }
    }
  }
}

}  // namespace
