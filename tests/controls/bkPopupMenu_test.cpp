#include "controls/bkPopupMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/support/SkinFixture.h"

namespace {

TMenuItem* Add(TbkPopupMenu& Menu, TMenuItem* Parent, const std::string& Caption, int Tag) {
  auto* item = new TMenuItem(&Menu);
  item->SetCaption(Caption);
  item->SetTag(Tag);
  Parent->Add(item);
  return item;
}

class PopupMenuTest : public SkinTest {};

// root: a(1) b(2) sub1(0)[ c(3) sub2(0)[ d(4) e(1) ] ]
struct TTree {
  explicit TTree(TbkPopupMenu& M) {
    a = Add(M, M.Items(), "a", 1);
    b = Add(M, M.Items(), "b", 2);
    sub1 = Add(M, M.Items(), "sub1", 0);
    c = Add(M, sub1, "c", 3);
    sub2 = Add(M, sub1, "sub2", 0);
    d = Add(M, sub2, "d", 4);
    e = Add(M, sub2, "e", 1);
  }
  std::string Checked() const {
    std::string s;
    for (TMenuItem* i : {a, b, sub1, c, sub2, d, e})
      if (i->Checked()) s += i->Caption() + " ";
    return s;
  }
  TMenuItem *a, *b, *sub1, *c, *sub2, *d, *e;
};

TEST_F(PopupMenuTest, CheckByTagWalksEveryDepth) {
  TbkPopupMenu menu(nullptr);
  TTree t(menu);
  struct TCase {
    int Tag;
    bool UpdateParent;
    const char* Checked;
  } cases[] = {
      {4, true, "sub1 sub2 d "},   // two submenus deep: the item and both ancestors
      {4, false, "d "},            // only the item
      {1, true, "a sub1 sub2 e "}, // every match at every depth
      {3, true, "sub1 c "},
      {9, true, ""},               // no match unchecks everything
  };
  for (const TCase& c : cases) {
    for (TMenuItem* i : {t.a, t.b, t.sub1, t.c, t.sub2, t.d, t.e}) i->SetChecked(true);
    menu.CheckByTag(c.Tag, nullptr, c.UpdateParent);
    EXPECT_EQ(t.Checked(), c.Checked) << c.Tag << " " << c.UpdateParent;
  }
  // From a submenu as root only its part is visited.
  for (TMenuItem* i : {t.a, t.b, t.sub1, t.c, t.sub2, t.d, t.e}) i->SetChecked(true);
  menu.CheckByTag(4, t.sub2, false);
  EXPECT_EQ(t.Checked(), "a b sub1 c sub2 d ");
}

TEST_F(PopupMenuTest, UncheckAllLeavesSubmenusAlone) {
  TbkPopupMenu menu(nullptr);
  TTree t(menu);
  for (TMenuItem* i : {t.a, t.b, t.sub1, t.c, t.sub2, t.d, t.e}) i->SetChecked(true);
  menu.UncheckAll();
  EXPECT_EQ(t.Checked(), "c sub2 d e ");
  menu.UncheckAll(t.sub1);
  EXPECT_EQ(t.Checked(), "d e ");
}

TEST_F(PopupMenuTest, PopupScalesTheSharedFontToTheOwnerFormAndMarksTheMenuOpen) {
  struct TCase {
    int FormPPI;  // 0: the menu belongs to no form
    int Height;
  } cases[] = {{192, -26}, {96, -13}, {144, -20}, {0, -13}};
  for (const TCase& c : cases) {
    TForm form(nullptr);
    form.SetPixelsPerInch(c.FormPPI ? c.FormPPI : 96);
    auto* button = new TControl(&form);  // a menu owned by a control uses the control's form
    auto* menu = new TbkPopupMenu(c.FormPPI ? static_cast<TComponent*>(button) : nullptr);
    Add(*menu, menu->Items(), "x", 0);
    EXPECT_FALSE(menu->IsOpen());
    PopupMenuFont().SetHeight(-99);
    int heightInOnPopup = 0;
    menu->OnPopup = [&](TObject*) { heightInOnPopup = PopupMenuFont().Height(); };
    H->PushModalScript([](TForm&) {});
    menu->Popup(10, 10);
    EXPECT_EQ(heightInOnPopup, -99);  // OnPopup runs first
    EXPECT_EQ(PopupMenuFont().Height(), c.Height) << c.FormPPI;
    EXPECT_TRUE(menu->IsOpen());
    if (!c.FormPPI) delete menu;
  }
}

// The menu of every skin, a highlighted item included, kept in the build tree for a look.
TEST_F(PopupMenuTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  ASSERT_NO_FATAL_FAILURE(MakePictureFolder("popupmenu", dir));
  for (const char* skin : SkinNames) {
    SCOPED_TRACE(skin);
    TStyleManager::SetStyle(skin);
    TbkPopupMenu menu(nullptr);
    Add(menu, menu.Items(), "&Load Preset...", 1)->SetDefault(true);
    TMenuItem* save = Add(menu, menu.Items(), "&Save Preset", 2);
    save->SetShortCut(ShortCut('S', TShiftState(ssCtrl)));
    Add(menu, menu.Items(), "-", 0);
    TMenuItem* skins = Add(menu, menu.Items(), "Skin", 0);
    for (const char* s : SkinNames) Add(menu, skins, s, 10);
    Add(menu, menu.Items(), "Lowest Octave C-2", 3)->SetChecked(true);
    Add(menu, menu.Items(), "Copy Preset", 4)->SetEnabled(false);
    H->PushModalScript([&](TForm& F) {
      auto& w = dynamic_cast<TPopupMenuWindow&>(F);
      w.SetHighlighted(1);
      TBitmap picture;
      w.PaintToBitmap(picture);
      EXPECT_TRUE(picture.SaveToPngFile((dir / (std::string("PopupMenu_") + skin + ".png")).string()));
      EXPECT_EQ(picture.Pixel(w.Width() / 2, w.Viewers()[2].BoundsRect.Top), ColorToRGB(clMenu));
      // The edge shows on the menu's ground and on the editor's behind it.
      const int edge = GreyLevel(picture.Pixel(0, w.Height() / 2));
      EXPECT_GE(std::abs(edge - GreyLevel(clMenu)), 48);
      EXPECT_GE(std::abs(edge - GreyLevel(StyleServices().GetStyleColor(scPanel))), 48);
    });
    menu.Popup(20, 20);
  }
}

}  // namespace
