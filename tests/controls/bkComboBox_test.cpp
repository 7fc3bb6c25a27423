/*
 * Drives the combo box through the headless window layer: item tags, the drop-down list, read-only
 * and disabled states, the face colour and scaling. Further tests cover the dotted rectangle and
 * the work area of a monitor. The open list is a modal window, so a script is queued before the
 * click that opens it and acts inside the list. The counters of the fixture then tell which events
 * were raised.
 */
#include "controls/bkComboBox.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/bkCommonDraw.h"
#include "controls/bkCommonScreen.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "tests/support/SkinFixture.h"

namespace {

// Shows a form with the combo box under test and a second one that takes the focus away. The items
// are the numbers 6 to 32, each with itself as tag, so an item's index is its number minus 6.
class ComboBoxTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    form.SetBounds(100, 100, 354, 282);
    combo = new TbkComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(14, 72, 78, 25);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(19);
    combo->SetDropDownCount(16);
    combo->SetSelectionRollup(false);
    combo->SetFocusRectangle(false);
    for (int i = 6; i <= 32; ++i) combo->AddItem(std::to_string(i), i);
    other = new TComboBox(&form);
    other->SetParent(&form);
    other->SetBounds(200, 72, 78, 25);
    combo->OnChange = [this](TObject*) { ++changes; };
    combo->OnClick = [this](TObject*) { ++clicks; };
    form.FinishLoading();
    form.Show();
  }
  // Opens the list by a click on the face and runs Script in it.
  void InList(std::function<void(TComboListWindow&)> Script) {
    // The cast is to a reference, so it throws std::bad_cast if the modal form is not the
    // drop-down list.
    H->PushModalScript([Script](TForm& F) { Script(dynamic_cast<TComboListWindow&>(F)); });
    H->ClickControl(*combo);
  }
  void ClickItem(TComboListWindow& L, int Index) {
    const TRect r = L.ItemRect(Index);
    H->Click(L, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  TForm form{nullptr};
  TbkComboBox* combo = nullptr;
  TComboBox* other = nullptr;
  int changes = 0, clicks = 0;
};

TEST_F(ComboBoxTest, TagsFindItemsAndDeleteSelectedKeepsASelection) {
  // The item with tag 14 is at index 14 - 6 = 8.
  EXPECT_EQ(combo->FindItemTag(14), 8);
  EXPECT_EQ(combo->FindItemTag(99), -1);
  EXPECT_EQ(combo->ItemTag(), -1);
  combo->SetItemIndex(combo->IndexOf("11"));
  EXPECT_EQ(combo->ItemTag(), 11);
  TbkComboBox three(nullptr);
  for (const char* s : {"a", "b", "c"}) three.AddItem(s);
  three.SetItemIndex(2);
  three.DeleteSelected();
  // The last item was deleted, so the selection moves back to the new last one, from 2 to 1.
  EXPECT_EQ(three.ItemIndex(), 1);
  three.SetItemIndex(0);
  three.DeleteSelected();
  three.DeleteSelected();
  // The list gets empty only because the second deletion left the remaining item selected; without
  // a selection the third would have done nothing.
  EXPECT_EQ(three.Count(), 0);
  EXPECT_EQ(three.ItemIndex(), -1);
  three.DeleteSelected();  // nothing selected: nothing happens
}

TEST_F(ComboBoxTest, ChangesInTheOpenListAreReportedOnceAtCloseUp) {
  combo->SetItemIndex(0);
  InList([&](TComboListWindow& L) {
    H->PressKey(L, VK_DOWN);
    H->PressKey(L, VK_DOWN);
    // Neither SetItemIndex nor the arrow keys have raised OnChange, although the index has already
    // moved from 0 to 2.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo->ItemIndex(), 2);
    // Index 5 is "11". The click also closes the list, and the three moves together count as one
    // change.
    ClickItem(L, 5);
  });
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "11");
  EXPECT_EQ(changes, 1);
  // Ctrl+Down opens the list; a right click focuses the control.
  other->SetFocus();
  // The point 20, 80 of the form lies on the combo box, which starts at 14, 72 and is 78 by 25.
  H->MouseDown(form, mbRight, 20, 80);
  H->MouseUp(form, mbRight, 20, 80);
  EXPECT_TRUE(combo->Focused());
  bool opened = false;
  H->PushModalScript([&](TForm& F) { opened = dynamic_cast<TComboListWindow*>(&F) != nullptr; });
  int key = VK_DOWN;
  combo->KeyDown(key, TShiftState() | ssCtrl);
  // The key went straight to the control and not through H, so the waiting list has to be answered
  // here before opened is read.
  H->AnswerModalForms();
  EXPECT_TRUE(opened);
}

TEST_F(ComboBoxTest, ReadOnlyShowsButtonFaceAndUndoesEveryChoice) {
  combo->SetItemIndex(3);
  combo->SetReadOnly(true);
  EXPECT_EQ(combo->Color(), clBtnFace);
  other->SetFocus();
  H->ClickControl(*combo);  // the focus gain keeps "9"
  EXPECT_TRUE(combo->Focused());  // the list does not stay open
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(H->PendingModalScripts(), 0u);
  H->PressKey(form, VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 3);
  // Both counters only go up, so a sum of 0 means that neither event was raised.
  EXPECT_EQ(changes + clicks, 0);
  combo->SetReadOnly(false);
  EXPECT_EQ(combo->Color(), clWindow);
  // Read-only is off again, so the button face colour can only come from the disabled state.
  combo->SetEnabled(false);
  EXPECT_EQ(combo->Color(), clBtnFace);
}

TEST_F(ComboBoxTest, MinWidthWidensTheOpenList) {
  combo->SetMinWidth(150);
  InList([&](TComboListWindow& L) {
    // The control is 78 wide, so 150 can only come from the minimum width.
    EXPECT_EQ(L.Width(), 150);
    H->PressKey(L, VK_ESCAPE);
  });
}

TEST_F(ComboBoxTest, TheFaceHighlightsTheSelectionOnlyWithSelectionRollup) {
  combo->SetItemIndex(2);
  combo->SetFocus();
  TBitmap picture;
  // Paints the form afresh at each call and samples one background point of the face, 40 right and
  // 5 down from its corner.
  auto faceColor = [&] {
    form.PaintToBitmap(picture);
    return picture.Canvas().Pixel(combo->Left() + 40, combo->Top() + 5);
  };
  EXPECT_EQ(faceColor(), ColorToRGB(clWindow));
  combo->SetSelectionRollup(true);
  EXPECT_EQ(faceColor(), ColorToRGB(clHighlight));
  // Disabled: greyed text on the window colour.
  combo->SetEnabled(false);
  EXPECT_EQ(faceColor(), ColorToRGB(clWindow));
}

TEST(ComboBoxScale, At144PixelsPerInchTheFontAndItemsGrowFromTheDesignHeight) {
  InstallHeadlessBackend();
  struct TDesigned : TForm {
    TDesigned() : TForm(nullptr) { BeginDesign(); }
  } form;
  auto& c = *new TbkComboBox(&form);
  c.Font().SetHeight(-13);
  form.FinishLoading();
  c.ChangeScale(144, 96);
  EXPECT_EQ(c.PixelsPerInch(), 144);
  EXPECT_EQ(c.Font().Height(), -20);  // -19.5 away from zero
  // The item height follows the scaled font: the height of a line plus 3.
  EXPECT_EQ(c.ItemHeight(), MeasureTextHeight(c.Font(), "") + 3);
}

TEST(DrawDottedRect, SetsThePixelsOfTheWorkedExampleAndShrinksTheRectangle) {
  TBitmap b;
  b.SetSize(10, 6);
  b.Canvas().Brush() = TBrush{clWhite, bsSolid};
  b.Canvas().FillRect(Rect(0, 0, 10, 6));
  const TRect inner = DrawDottedRect(b.Canvas(), Rect(0, 0, 10, 6));
  EXPECT_EQ(inner, Rect(1, 1, 9, 5));
  // Along each edge the pixels at odd coordinates are black, so the corner 0, 0 stays white while
  // 9, 5 belongs to two edges.
  std::set<std::pair<int, int>> black = {{0, 1}, {0, 3}, {0, 5}, {9, 1}, {9, 3}, {9, 5}, {1, 0}, {3, 0}, {5, 0},
                                         {7, 0}, {9, 0}, {1, 5}, {3, 5}, {5, 5}, {7, 5}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(b.Canvas().Pixel(x, y), black.count({x, y}) ? clBlack : clWhite) << x << "," << y;
}

TEST(WorkArea, WithoutAControlThePrimaryMonitorsWorkArea) {
  THeadlessBackend& h = InstallHeadlessBackend();
  TMonitorInfo second = THeadlessBackend::MakeMonitor(2, Rect(1920, 0, 3200, 1024), false, 96);
  second.WorkareaRect = Rect(1920, 0, 3200, 600);
  TMonitorInfo primary = THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1920, 1080), true, 96);
  primary.WorkareaRect = Rect(0, 0, 1920, 1040);
  // The primary monitor comes second, so taking the first entry would give 600 and not 1040.
  h.SetMonitors({second, primary});
  EXPECT_EQ(WorkAreaHeight(nullptr), 1040);
  TForm f(nullptr);
  // Left is 2000, which puts the form on the second monitor; its work area is 3200 - 1920 = 1280
  // wide and 600 high.
  f.SetBounds(2000, 100, 300, 200);
  f.FinishLoading();
  f.Show();
  EXPECT_EQ(WorkAreaHeight(&f), 600);
  EXPECT_EQ(WorkAreaWidth(&f), 1280);
}

}  // namespace
