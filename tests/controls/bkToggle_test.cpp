/*
 * Checks that a toggle flips on a press of each mouse button, follows its parameter silently and
 * draws its box properly under every skin. User presses raise OnChange and then OnClick, while
 * Interface_SetValue and SetChecked change the state without either. Once a TFakeEditor is bound
 * it can refuse a press, and it records the changes that get through. The picture test samples
 * pixels around the box of one toggle that is off and one that is on.
 */
#include "controls/bkToggle.h"

#include <gtest/gtest.h>

#include "controls/bkCommonDraw.h"
#include "controls/bkPanel.h"
#include "controls/bkSkinColors.h"
#include "core/bkCommon.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/controls/BoundControlFixture.h"

namespace {

struct TToggleForm : TTestForm {
  TbkToggle* Toggle;
  TToggleForm() {
    Toggle = new TbkToggle(this);
    Toggle->SetParent(this);
    // Covers X 10 to 82 and Y 10 to 29, so the clicks at 20, 20 land on it.
    Toggle->SetBounds(10, 10, 73, 20);
    Toggle->SetParameterName("Latch");
    Toggle->SetCaption("Latch");
    Toggle->Font().SetHeight(-13);
  }
};

class ToggleTest : public BoundControlTest {};

TEST_F(ToggleTest, EveryPressTogglesUnlessTheEditorRefusesIt) {
  TToggleForm form;
  std::vector<std::string> events;
  form.Toggle->OnChange = [&](TObject*, const std::string& Name) { events.push_back("change " + Name); };
  form.Toggle->OnClick = [&](TObject*) { events.push_back("click"); };
  form.Open();
  // Three presses from the unchecked start end checked. The pause keeps each one a separate click.
  for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
    H->Click(form, 20, 20, b);
    H->AdvanceTime(1000);
  }
  EXPECT_TRUE(form.Toggle->Checked());
  EXPECT_EQ(events, (std::vector<std::string>{"change Latch", "click", "change Latch", "click", "change Latch", "click"}));
  EXPECT_TRUE(form.Toggle->Focused());

  TFakeEditor editor;
  editor.Bind(*form.Toggle);
  // From here the editor decides: it refuses the right button, and the left one too while Learning
  // is set.
  H->Click(form, 20, 20, mbRight);
  editor.Learning = true;
  H->AdvanceTime(1000);
  H->Click(form, 20, 20);
  EXPECT_TRUE(form.Toggle->Checked());
  editor.Learning = false;
  H->AdvanceTime(1000);
  H->DoubleClick(form, 20, 20);  // each of its presses toggles
  EXPECT_TRUE(form.Toggle->Checked());
  // The count is needed because the state alone proves little: two toggles end where they began,
  // just as none would.
  EXPECT_EQ(editor.Changes.size(), 2u);
  EXPECT_EQ(editor.Parameters["Latch"], 1.0f);
}

TEST_F(ToggleTest, ValuesFromTheParameterRoundAndRaiseNoEvent) {
  TToggleForm form;
  int events = 0;
  form.Toggle->OnChange = [&](TObject*, const std::string&) { ++events; };
  form.Toggle->OnClick = [&](TObject*) { ++events; };
  form.Open();
  // Values from 0.5 upwards count as on, and what is read back is exactly 0 or 1, so 2.0 returns
  // 1.0.
  for (auto [value, checked] : {std::pair{0.4f, false}, {0.5f, true}, {0.0f, false}, {2.0f, true}}) {
    form.Toggle->Interface_SetValue(value);
    EXPECT_EQ(form.Toggle->Checked(), checked) << value;
    EXPECT_FLOAT_EQ(form.Toggle->Interface_GetValue(), checked ? 1.0f : 0.0f);
  }
  // The last case left the toggle on, so both calls repeat the current state and must not cause a
  // repaint.
  const int before = H->InvalidateCount();
  form.Toggle->Interface_SetValue(1);
  form.Toggle->SetChecked(true);
  EXPECT_EQ(H->InvalidateCount(), before);
  form.Toggle->SetChecked(false);
  EXPECT_EQ(events, 0);
}

// Pictures of the toggle on and off under every skin at 96 and 144 pixels per inch, one on the
// form and one on a panel: around its box and caption each shows what it stands on.
TEST_F(ToggleTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  MakePictureFolder("toggle", dir);
  // One row for each skin in the order of SkinNames, with the colours of the box's frame, its
  // ground and its mark when on.
  const uint32_t colors[SkinCount][3] = {{0x616161, 0x353535, 0x2C708E},
                                         {0x454545, 0x272727, 0x369E8E},
                                         {0x939393, 0xFDFDFD, 0xA2C7E4},
                                         {0x939393, 0xD2E0FF, 0xF8C12A},
                                         {0x939393, 0xEDEDED, 0xBCC3D0}};
  for (int s = 0; s < SkinCount; ++s) {
    TStyleManager::SetStyle(SkinNames[s]);
    for (int ppi : {96, 144}) {
      TToggleForm form;
      form.SetBounds(0, 0, 180, 40);
      auto* panel = new TbkPanel(&form);
      panel->SetParent(&form);
      panel->SetBounds(85, 0, 95, 40);
      auto* on = new TbkToggle(&form);
      on->SetParent(panel);
      on->SetBounds(5, 10, 80, 20);
      on->SetCaption("R&estart");
      on->Font().SetHeight(-13);
      form.Open();
      // Only this toggle is switched on; the one on the form stays off and supplies the other
      // state.
      on->Interface_SetValue(1);
      if (ppi != 96) form.ScaleToPPI(ppi, 96);
      TBitmap b;
      form.PaintToBitmap(b);
      ASSERT_TRUE(b.SaveToPngFile((dir / (std::string(SkinNames[s]) + "_" + std::to_string(ppi) + ".png")).string()));
      for (const TbkToggle* t : {form.Toggle, on}) {
        // The box side is 0.8 of the text height and the box is centred vertically: a text 15 high
        // gives a side of 12, starting 4 rows down in a height of 20.
        const int a = RoundToInt(MeasureTextHeight(t->Font(), "") * 0.8);
        // Goes by way of the screen because one toggle's parent is the panel, so its own position
        // is not relative to the form.
        const TPoint origin = form.ScreenToClient(t->ClientToScreen(Point(0, 0)));
        const int left = origin.X, top = origin.Y + RoundToInt((t->Height() - a) / 2.0);
        // What the toggle stands on, just above it.
        const TColor back = b.Pixel(left + 1, origin.Y - 2);
        // The outermost corner pixel is left undrawn and shows what lies behind, while its
        // neighbour already belongs to the frame.
        EXPECT_EQ(b.Pixel(left, top), back) << SkinNames[s] << ppi;
        EXPECT_EQ(b.Pixel(left + t->Width() - 2, origin.Y + 1), back) << SkinNames[s] << ppi;
        EXPECT_EQ(b.Pixel(left + 1, top), HexColor(colors[s][0])) << SkinNames[s] << ppi;
        EXPECT_EQ(b.Pixel(left + 2, top + 2), HexColor(colors[s][1])) << SkinNames[s] << ppi;
        // The centre has the mark's colour when on and the box's ground when off.
        EXPECT_EQ(b.Pixel(left + 1 + a / 2, top + a / 2), HexColor(colors[s][t == on ? 2 : 1]))
            << SkinNames[s] << ppi;
      }
    }
  }
}

}  // namespace
