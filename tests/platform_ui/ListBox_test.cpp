/*
 * Checks a list box from the outside: which item a point maps to, how scrolling, keys, clicks and
 * deletions move the current item, and how drags and owner drawing reach their handlers. Tests
 * start from the fixture's shown form with a focused box of eight items, each 20 pixels high.
 * Input enters through the headless backend at the form and has to find its way to the box, while
 * handlers record into locals that the test compares afterwards.
 */
#include "platform/ui/ListBox.h"

#include <gtest/gtest.h>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &InstallHeadlessBackend();
    form.SetBounds(0, 0, 300, 200);
    // The form is the owner of the box as well as its parent, so no test deletes the box.
    box = new TListBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 200, 102);  // 100 pixels inside the frame: 5 rows of 20
    box->SetItemHeight(20);
    for (int i = 0; i < 8; ++i) box->Items().Add("item " + std::to_string(i));
    form.FinishLoading();
    form.Show();
    box->SetFocus();
  }
  THeadlessBackend* backend = nullptr;
  TForm form{nullptr};
  TListBox* box = nullptr;
};

TEST_F(ListBoxTest, ItemAtPosFollowsTheScrollAndAnswersCountBelowTheItems) {
  EXPECT_EQ(box->ItemAtPos(Point(10, 5), true), 0);
  // Rows start below the one-pixel frame: (45 - 1) / 20 is row 2, which is item 2 here and item 4
  // once the top index is 2.
  EXPECT_EQ(box->ItemAtPos(Point(10, 45), true), 2);
  box->SetTopIndex(2);
  EXPECT_EQ(box->ItemAtPos(Point(10, 45), true), 4);
  box->SetTopIndex(100);
  EXPECT_EQ(box->TopIndex(), 3);  // the last page is full
  box->Items().Clear();
  box->Items().Add("only");
  // With true, a point below the items answers -1; with false it answers the item count, here 1.
  EXPECT_EQ(box->ItemAtPos(Point(10, 60), true), -1);
  EXPECT_EQ(box->ItemAtPos(Point(10, 60), false), 1);
}

TEST_F(ListBoxTest, ColumnsRunDownEachColumn) {
  box->SetColumns(2);
  EXPECT_EQ(box->ItemAtPos(Point(10, 5), true), 0);
  EXPECT_EQ(box->ItemAtPos(Point(110, 5), true), 5);
  // The 198 pixels inside the frame make two columns of 99. Item 6 is row 1 of the second column:
  // left 1 + 99 = 100, top 1 + 20 = 21.
  EXPECT_EQ(box->ItemRect(6), Bounds(100, 21, 99, 20));
}

TEST_F(ListBoxTest, OverflowingColumnsTakeAHorizontalScrollBarThatPagesThem) {
  box->SetColumns(2);
  EXPECT_EQ(box->ItemAtPos(Point(110, 85), true), -1);  // 8 items in two columns of 5 rows: no bar
  EXPECT_EQ(box->ItemAtPos(Point(10, 85), true), 4);
  for (int i = 8; i < 12; ++i) box->Items().Add("item " + std::to_string(i));
  // The bar along the bottom leaves 4 rows: item 4 heads the second column.
  EXPECT_EQ(box->ItemAtPos(Point(110, 5), true), 4);
  EXPECT_EQ(box->ItemAtPos(Point(10, 90), true), -1) << "the bar is no item";
  // Right of the thumb: a page on, which stops where the last of the three columns shows.
  backend->Click(form, 190, 95);
  // Twelve items in fours make columns headed by items 0, 4 and 8, so a top index of 4 already
  // shows the last two.
  EXPECT_EQ(box->TopIndex(), 4);
  EXPECT_EQ(box->ItemAtPos(Point(110, 5), true), 8);
  EXPECT_EQ(box->ItemIndex(), -1) << "the bar scrolls, it selects nothing";
  backend->Click(form, 10, 95);
  EXPECT_EQ(box->TopIndex(), 0);
}

TEST_F(ListBoxTest, KeysMoveTheCurrentItemIntoViewAndClick) {
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  backend->PressKey(form, VK_DOWN);
  EXPECT_EQ(box->ItemIndex(), 0);
  backend->PressKey(form, VK_END);
  EXPECT_EQ(box->ItemIndex(), 7);
  // Item 7 becomes the last of five full rows: 7 - 5 + 1 = 3.
  EXPECT_EQ(box->TopIndex(), 3);
  backend->PressKey(form, VK_DOWN);  // already last: no click
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(box->Focused());
  backend->Wheel(form, 10, 10, 120);
  EXPECT_EQ(box->TopIndex(), 0);
}

TEST_F(ListBoxTest, ClickSelectsAndIndexesOutsideRaise) {
  backend->Click(form, 10, 30);
  EXPECT_EQ(box->ItemIndex(), 1);
  // Setting an index past the end neither raises nor clamps to the last item; it leaves no item
  // current.
  box->SetItemIndex(99);
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_THROW(box->Items().Strings(8), EListError);
  EXPECT_THROW(box->Items().Objects(-1), EListError);
  try {
    box->Items().Delete(8);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (8)");
  }
  // Deleting the current item leaves none current; one above it moves it up.
  box->SetItemIndex(3);
  box->Items().Delete(1);
  EXPECT_EQ(box->ItemIndex(), 2);
  box->Items().Delete(2);
  EXPECT_EQ(box->ItemIndex(), -1);
}

TEST_F(ListBoxTest, DragStartsPastTheThresholdAndDropsWhereAccepted) {
  std::vector<std::string> log;
  // BeginDrag(false) does not start the drag at once; the pointer must first travel far enough.
  // Three pixels from the press at y 10 are too few, forty are enough.
  box->OnMouseMove = [&](TObject*, TShiftState Shift, int, int) {
    if (Shift.Has(ssLeft)) box->BeginDrag(false);
  };
  box->OnDragOver = [&](TObject*, TObject* Source, int, int Y, TDragState, bool& Accept) {
    EXPECT_EQ(Source, box);
    Accept = Y < 80;
  };
  box->OnDragDrop = [&](TObject*, TObject*, int X, int Y) { log.push_back(std::to_string(X) + "," + std::to_string(Y)); };
  backend->MouseDown(form, mbLeft, 10, 10);
  backend->MouseMove(form, 10, 11);
  backend->MouseMove(form, 10, 13);
  EXPECT_FALSE(box->Dragging());
  backend->MouseMove(form, 10, 50);
  EXPECT_TRUE(box->Dragging());
  // OnDragOver accepts y 70, so this release drops and logs "10,70".
  backend->MouseUp(form, mbLeft, 10, 70);
  EXPECT_FALSE(box->Dragging());
  // Refused at the release point: no drop.
  backend->MouseDown(form, mbLeft, 10, 10);
  backend->MouseMove(form, 10, 11);
  backend->MouseMove(form, 10, 30);
  backend->MouseUp(form, mbLeft, 10, 90);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "10,70");
}

TEST_F(ListBoxTest, OwnerDrawingGetsEachShownItemWithItsStateAndAPreparedCanvas) {
  box->SetStyle(lbOwnerDrawFixed);
  box->SetItemIndex(1);
  std::vector<std::string> drawn;
  box->OnDrawItem = [&](TWinControl* Control, int Index, const TRect& R, TOwnerDrawState State) {
    EXPECT_EQ(Control, static_cast<TWinControl*>(box));
    EXPECT_EQ(R, box->ItemRect(Index));
    // The brush is already set when the handler runs: the highlight colour for a selected item,
    // the box's own colour for the others.
    EXPECT_EQ(box->Canvas().Brush().Color, (State & odSelected) ? clHighlight : box->Color());
    drawn.push_back(std::to_string(Index) + ((State & odSelected) ? "s" : "") + ((State & odFocused) ? "f" : ""));
  };
  TBitmap picture;
  // The handler runs during this call, so the list is complete when it returns. Item 1 is recorded
  // as "1sf" because it is selected and SetUp gave the box the focus.
  form.PaintToBitmap(picture);
  // Five rows fit; the sixth is partly shown.
  EXPECT_EQ(drawn, (std::vector<std::string>{"0", "1sf", "2", "3", "4", "5"}));
}

}  // namespace
