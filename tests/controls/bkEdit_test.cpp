/*
 * Checks a TbkEdit on a headless form: the Cut, Copy and Paste menu it makes for itself, a text
 * setter that raises no change event, and the font under rescaling. The edit settles on its menu
 * when the form finishes loading, so a menu from elsewhere has to be set before FinishLoading.
 * Simulated right clicks open the menu, and scripts queued beforehand act while it is open.
 */
#include "controls/bkEdit.h"

#include <gtest/gtest.h>

#include "platform/ui/Clipboard.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

class bkEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    form.SetBounds(0, 0, 300, 100);
    edit = new TbkEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 24);
  }
  // Opens the edit's menu by a right click and reports which items are enabled ("CCP" style).
  std::string EnabledItems() {
    std::string s;
    H->PushModalScript([&](TForm&) {
      // Gives one digit per item in menu order, so "111" means that all three are enabled.
      for (int i = 0; i < 3; ++i) s += edit->Popup()->Items()->Items(i)->Enabled() ? "1" : "0";
    });
    H->Click(form, 20, 20, mbRight);
    return s;
  }
  THeadlessBackend* H = nullptr;
  TForm form{nullptr};
  TbkEdit* edit = nullptr;
};

TEST_F(bkEditTest, ItsOwnMenuEnablesByTheSelectionAndTheClipboard) {
  form.FinishLoading();
  form.Show();
  ASSERT_NE(edit->Popup(), nullptr);
  EXPECT_EQ(edit->PopupMenu(), edit->Popup());
  const TMenuItem* root = edit->Popup()->Items();
  ASSERT_EQ(root->Count(), 3);
  EXPECT_EQ(root->Items(0)->Caption(), "Cut");
  EXPECT_EQ(root->Items(2)->Tag(), 2);

  Clipboard().SetAsText("");
  EXPECT_EQ(EnabledItems(), "000");
  EXPECT_EQ(edit->Popup()->PopupComponent(), edit);
  edit->SetText("hello");
  edit->SetSelStart(1);
  edit->SetSelLength(3);
  Clipboard().SetAsText("x");
  EXPECT_EQ(EnabledItems(), "111");
}

TEST_F(bkEditTest, MenuItemsCutCopyAndPaste) {
  form.FinishLoading();
  form.Show();
  edit->SetText("hello");
  auto choose = [&](int Index) {
    H->PushModalScript([&, Index](TForm& F) {
      auto& w = dynamic_cast<TPopupMenuWindow&>(F);
      // Clicks the item where it is drawn, so the choice goes through the menu's own mouse
      // handling.
      const TRect r = w.Viewers()[static_cast<size_t>(Index)].BoundsRect;
      H->Click(w, r.Left + 10, r.Top + r.Height() / 2);
    });
    H->Click(form, 20, 20, mbRight);
  };
  edit->SetSelStart(0);
  edit->SetSelLength(2);
  choose(1);
  EXPECT_EQ(Clipboard().AsText(), "he");
  // This selects "ell" in "hello"; the cut leaves "ho", and the paste at its end gives "hoell".
  edit->SetSelStart(1);
  edit->SetSelLength(3);
  choose(0);
  EXPECT_EQ(edit->Text(), "ho");
  EXPECT_EQ(Clipboard().AsText(), "ell");
  edit->SetSelStart(2);
  choose(2);
  EXPECT_EQ(edit->Text(), "hoell");
}

TEST_F(bkEditTest, AMenuOfTheFormIsKept) {
  TPopupMenu formsMenu(&form);
  // Set before FinishLoading, so the edit finds a menu in place and makes none of its own.
  edit->SetPopupMenu(&formsMenu);
  form.FinishLoading();
  EXPECT_EQ(edit->Popup(), nullptr);
  EXPECT_EQ(edit->PopupMenu(), &formsMenu);
}

TEST_F(bkEditTest, bkTextSetsWithoutAChangeEventTypingReportsOne) {
  form.FinishLoading();
  form.Show();
  edit->SetFocus();
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetbkText("quiet");
  EXPECT_EQ(edit->bkText(), "quiet");
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(edit->OnChange);  // attached again
  H->TypeText(form, "!");
  EXPECT_EQ(changes, 1);
}

TEST_F(bkEditTest, FontFollowsTheResolutionFromItsDesignHeight) {
  edit->SetParentFont(false);
  edit->Font().SetHeight(-13);
  form.FinishLoading();
  edit->ChangeScale(192, 96);
  EXPECT_EQ(edit->Font().Height(), -26);
  // -13 x 144 / 96 is -19.5, which rounds to -20.
  edit->ChangeScale(144, 192);
  EXPECT_EQ(edit->Font().Height(), -20);
  EXPECT_EQ(edit->PixelsPerInch(), 144);
}

}  // namespace
