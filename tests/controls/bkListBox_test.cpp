#include "controls/bkListBox.h"

#include <gtest/gtest.h>

#include "controls/bkCommonDraw.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

class bkListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    form.SetBounds(0, 0, 300, 200);
    box = new TbkListBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 200, 162);
    form.FinishLoading();
    box->SetItemHeight(20);
    box->OnClick = [this](TObject*) { ++clicks; };
    box->OnRearranged = [this](TObject* Sender, int A, int B) {
      EXPECT_EQ(Sender, box);
      // Reported inside the update, with the new order in place and the old item still current.
      EXPECT_GT(box->Items().UpdateCount(), 0);
      EXPECT_EQ(box->ItemIndex(), A);
      EXPECT_EQ(box->Items().Strings(B), moving);
      moves.push_back({A, B});
    };
  }
  void Fill(int N) {
    for (int i = 0; i < N; ++i) box->AddItem("p" + std::to_string(i), 100 + i);
  }
  std::string Order() const {
    std::string s;
    for (int i = 0; i < box->Count(); ++i) s += box->Items().Strings(i) + ":" + std::to_string(box->GetDataValue(i)) + " ";
    return s;
  }
  TPoint ItemCenter(int Index) const {
    const TRect r = box->ItemRect(Index);
    return Point(r.Left + 20, r.Top + r.Height() / 2);
  }

  THeadlessBackend* H = nullptr;
  TForm form{nullptr};
  TbkListBox* box = nullptr;
  int clicks = 0;
  std::string moving;
  std::vector<std::pair<int, int>> moves;
};

TEST_F(bkListBoxTest, ItemsWithValuesAddDeleteAndStep) {
  Fill(3);
  EXPECT_EQ(box->ItemIndex(), 2);
  box->AddItem("text only");
  EXPECT_EQ(box->ItemIndex(), 3);
  // An item without a data object answers -1; setting a value gives it one.
  EXPECT_EQ(box->GetDataValue(), -1);
  box->SetDataValue(7);
  EXPECT_EQ(box->GetDataValue(3), 7);
  box->UpdateItem(1, "renamed", 42);
  EXPECT_EQ(Order(), "p0:100 renamed:42 p2:102 text only:7 ");
  box->AddItem("p4", 104);
  box->DeleteItem(4);  // the last of five: the new last becomes current
  EXPECT_EQ(box->ItemIndex(), 3);
  box->DeleteItem(1);
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(Order(), "p0:100 p2:102 text only:7 ");

  clicks = 0;
  box->SetItemIndex(2);
  box->Next();  // on the last item: nothing
  box->SetItemIndex(0);
  box->Previous();  // on the first: nothing
  EXPECT_EQ(clicks, 0);
  box->Next();
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  box->Previous();
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(clicks, 2);

  box->Clear();
  EXPECT_EQ(box->Count(), 0);
  box->AddItem("only", 1);
  box->DeleteItem();
  EXPECT_EQ(box->ItemIndex(), -1);
  // The current-item forms need a current item.
  EXPECT_THROW(box->GetDataValue(), EListError);
  EXPECT_THROW(box->DeleteItem(), EListError);
}

TEST_F(bkListBoxTest, RightClickSelectsTheItemUnderThePointerOrTheLast) {
  Fill(3);
  box->SetItemIndex(0);
  form.Show();
  const TPoint p = ItemCenter(1);
  H->Click(form, p.X, p.Y, mbRight);
  EXPECT_EQ(box->ItemIndex(), 1);
  H->Click(form, 20, 150, mbRight);  // below all items
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(bkListBoxTest, DraggingAnItemOntoAnotherMovesItThere) {
  Fill(5);
  box->SetRearrange(true);
  form.Show();
  const TPoint from = ItemCenter(4), to = ItemCenter(1);
  moving = "p4";
  H->MouseDown(form, mbLeft, from.X, from.Y);
  H->MouseMove(form, from.X, from.Y - 1);
  H->MouseMove(form, to.X, to.Y);
  H->MouseUp(form, mbLeft, to.X, to.Y);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(4, 1));
  EXPECT_EQ(Order(), "p0:100 p4:104 p1:101 p2:102 p3:103 ");
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(box->Items().UpdateCount(), 0);

  // Downwards, and onto itself (nothing), and below all items (refused).
  moving = "p0";
  H->MouseDown(form, mbLeft, ItemCenter(0).X, ItemCenter(0).Y);
  H->MouseMove(form, ItemCenter(0).X, ItemCenter(0).Y + 1);
  H->MouseMove(form, ItemCenter(3).X, ItemCenter(3).Y);
  H->MouseUp(form, mbLeft, ItemCenter(3).X, ItemCenter(3).Y);
  EXPECT_EQ(Order(), "p4:104 p1:101 p2:102 p0:100 p3:103 ");
  for (TPoint end : {ItemCenter(3), Point(20, 150)}) {
    H->MouseDown(form, mbLeft, ItemCenter(3).X, ItemCenter(3).Y);
    H->MouseMove(form, ItemCenter(3).X, ItemCenter(3).Y + 1);
    H->MouseMove(form, end.X, end.Y + 8);
    H->MouseUp(form, mbLeft, end.X, end.Y);
  }
  EXPECT_EQ(moves.size(), 2u);
}

TEST_F(bkListBoxTest, CtrlUpAndDownMoveTheCurrentItemAndSwallowOtherCtrlKeys) {
  Fill(4);
  box->SetRearrange(true);
  form.Show();
  box->SetFocus();
  box->SetItemIndex(2);
  moving = "p2";
  H->HoldKey(VK_CONTROL, true);
  H->PressKey(form, VK_DOWN);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(2, 3));
  EXPECT_EQ(box->ItemIndex(), 3);
  EXPECT_FALSE(box->MoveItemDown());  // the last item
  box->SetItemIndex(0);
  EXPECT_FALSE(box->MoveItemUp());
  int seen = 0;
  box->OnKeyDown = [&](TObject*, int& Key, TShiftState) { seen += Key != 0; };
  H->PressKey(form, 'C');
  EXPECT_EQ(seen, 0);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_EQ(Order(), "p0:100 p1:101 p3:103 p2:102 ");
}

TEST_F(bkListBoxTest, WithoutRearrangeDragAndCtrlArrowsArePlain) {
  Fill(4);
  form.Show();
  box->SetFocus();
  box->SetItemIndex(1);
  H->MouseDown(form, mbLeft, ItemCenter(1).X, ItemCenter(1).Y);
  H->MouseMove(form, ItemCenter(1).X, ItemCenter(1).Y + 1);
  H->MouseMove(form, ItemCenter(3).X, ItemCenter(3).Y);
  EXPECT_FALSE(box->Dragging());
  H->MouseUp(form, mbLeft, ItemCenter(3).X, ItemCenter(3).Y);
  H->HoldKey(VK_CONTROL, true);
  H->PressKey(form, VK_DOWN);
  H->HoldKey(VK_CONTROL, false);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(Order(), "p0:100 p1:101 p2:102 p3:103 ");
}

// A box of its own font, 13 pixels, on Form, loaded.
TbkListBox* LoadedBox(TForm& Form) {
  auto* b = new TbkListBox(&Form);
  b->SetParent(&Form);
  b->SetParentFont(false);
  b->Font().SetHeight(-13);
  Form.FinishLoading();
  return b;
}

TEST_F(bkListBoxTest, ItemHeightFollowsTheFontAndTheResolution) {
  TForm f(nullptr);
  TbkListBox* b = LoadedBox(f);
  EXPECT_EQ(b->ItemHeight(), MeasureTextHeight(b->Font(), "") + 4);
  b->ChangeScale(144, 96);
  EXPECT_EQ(b->Font().Height(), -20);
  EXPECT_EQ(b->ItemHeight(), MeasureTextHeight(b->Font(), "jt") + 6);
  EXPECT_EQ(b->PixelsPerInch(), 144);
}

}  // namespace

// The rows of a page do not scale in proportion (the item height follows the font), so a rescale
// can leave fewer rows than before: the current item stays in view all the same.
TEST(bkListBoxScale, TheCurrentItemStaysInViewAtEveryDensity) {
  InstallHeadlessBackend();
  for (const int ppi : {120, 144, 168, 192}) {
    SCOPED_TRACE(ppi);
    TForm f(nullptr);
    TbkListBox* b = LoadedBox(f);
    b->SetBounds(0, 0, 200, 10 * b->ItemHeight() + 2);  // ten rows exactly
    for (int i = 0; i < 30; ++i) b->AddItem("preset " + std::to_string(i));
    b->SetTopIndex(5);
    b->SetItemIndex(14);
    ASSERT_EQ(b->TopIndex(), 5);  // the current item is the last row shown
    f.ScaleBy(ppi, 96);
    const TRect r = b->ItemRect(b->ItemIndex());
    EXPECT_GE(r.Top, 1);
    EXPECT_LE(r.Bottom, b->Height() - 1);
  }
}
