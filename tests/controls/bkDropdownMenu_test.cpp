/*
 * Drives a TbkDropdownMenu with simulated clicks and keys and checks its caption, value and menu
 * against a list of choices. A form holds the button and hands it the choices inside a parameter
 * description; a fake editor, where one is bound, records what the control reports. A click that
 * opens the menu runs modally, so whatever has to happen inside the menu is queued as a script
 * before the click.
 */
#include "controls/bkDropdownMenu.h"

#include <gtest/gtest.h>

#include "controls/bkSkinColors.h"
#include "core/bkVSTParameterData.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/controls/BoundControlFixture.h"

namespace {

// The parameter's own choices, as the editor hands them over with the parameter's description.
struct TRateChoices {
  TVSTParameterDataChoices List;
  TRateChoices() {
    List.Add("1/4", 4);
    List.Add("1/8", 8);
    // The flag puts a line above this choice, so three choices make four menu items and 1/16 sits
    // at index 3.
    List.Add("1/16", 16).SetMenuSeparator(true);
  }
};

// The control is given a bare pointer to the choices, so Rates must outlive the form. The tests
// declare it first, which destroys it last.
struct TDropdownForm : TTestForm {
  TbkDropdownMenu* Dropdown;
  explicit TDropdownForm(TRateChoices& Rates) {
    Dropdown = new TbkDropdownMenu(this);
    Dropdown->SetParent(this);
    Dropdown->SetBounds(10, 10, 156, 25);
    Dropdown->SetParameterName("Rate");
    TParameterDescription rate;
    rate.Name = "Rate";
    rate.Choices = &Rates.List;
    Dropdown->Interface_InitControl(rate);
  }
};

class DropdownMenuTest : public BoundControlTest {
 protected:
  // Opens the menu with a click; Script runs while it is open.
  void ClickOpen(TForm& Form, std::function<void(TPopupMenuWindow&)> Script) {
    // The cast is to a reference, so a modal form of another type throws instead of passing
    // unnoticed.
    H->PushModalScript([Script](TForm& F) { Script(dynamic_cast<TPopupMenuWindow&>(F)); });
    // A second's pause keeps this click from pairing with an earlier one as a double-click.
    H->AdvanceTime(1000);
    H->Click(Form, 40, 20);
  }
};

TEST_F(DropdownMenuTest, TheMenuListsTheChoicesWithTheirSeparatorsAndChoosingTellsEveryTime) {
  TRateChoices rates;
  TDropdownForm form(rates);
  TFakeEditor editor;
  editor.Bind(*form.Dropdown);
  int populated = 0, opened = 0, closed = 0;
  form.Dropdown->OnPopulateMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++populated; };
  form.Dropdown->OnPopupMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++opened; };
  form.Dropdown->OnCloseMenu = [&](TObject*, const std::string&, TbkPopupMenu*) { ++closed; };
  form.Open();
  form.Dropdown->Interface_SetValue(8);
  EXPECT_EQ(form.Dropdown->Caption(), "1/8");
  // The root is fetched once and read in both openings, which works because the menu is filled
  // once and kept.
  TMenuItem* root = form.Dropdown->Menu()->Items();
  ClickOpen(form, [&](TPopupMenuWindow& W) {
    ASSERT_EQ(root->Count(), 4);
    EXPECT_TRUE(root->Items(2)->IsLine());
    EXPECT_EQ(root->Items(3)->Caption(), "1/16");
    EXPECT_TRUE(root->Items(1)->Checked());
    EXPECT_FALSE(root->Items(0)->Checked());
    W.ActivateItem(3, false);
  });
  EXPECT_EQ(form.Dropdown->Value(), 16);
  EXPECT_EQ(form.Dropdown->Caption(), "1/16");
  ClickOpen(form, [&](TPopupMenuWindow& W) {
    EXPECT_TRUE(root->Items(3)->Checked());
    W.ActivateItem(3, false);  // the current one again
  });
  // The 8 set through the interface adds no entry, while both picks do, though the second leaves
  // 16 as it was.
  EXPECT_EQ(editor.Changes, (std::vector<std::string>{"Rate", "Rate"}));
  EXPECT_EQ(editor.Parameters["Rate"], 16);
  EXPECT_EQ(populated, 1);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(closed, 2);
}

TEST_F(DropdownMenuTest, AValueWithoutAChoiceShowsADashAndStays) {
  TRateChoices rates;
  TDropdownForm form(rates);
  form.Open();
  // 3 matches none of 4, 8 and 16; it is neither moved to the nearest choice nor dropped.
  form.Dropdown->Interface_SetValue(3);
  EXPECT_EQ(form.Dropdown->Caption(), "-");
  EXPECT_FLOAT_EQ(form.Dropdown->Interface_GetValue(), 3);
  form.Dropdown->SetValue(4);
  EXPECT_EQ(form.Dropdown->Caption(), "1/4");

  // Choices handed over as the property belong to the control.
  auto own = std::make_unique<TVSTParameterDataChoices>();
  own->Add("Up", 0);
  TbkDropdownMenu unbound(nullptr);
  unbound.SetChoices(std::move(own));
  unbound.SetValue(0);
  EXPECT_EQ(unbound.Caption(), "Up");
  // The item is there although this menu was not opened and the control has no form.
  EXPECT_EQ(unbound.Menu()->Items()->Count(), 1);
}

TEST_F(DropdownMenuTest, ARefusedPressOrACtrlResetSwallowsOneClickAndOpensNothing) {
  TRateChoices rates;
  TDropdownForm form(rates);
  TFakeEditor editor;
  editor.Bind(*form.Dropdown);
  form.Open();
  editor.Learning = true;
  H->Click(form, 40, 20);
  editor.Learning = false;
  H->AdvanceTime(1000);
  CtrlClick(form, 40, 20);
  EXPECT_TRUE(H->ModalLog().empty());
  EXPECT_EQ(editor.Defaults, std::vector<std::string>{"Rate"});
  // An ordinary click opens the menu again, so neither swallowed click leaves the button blocked.
  ClickOpen(form, [&](TPopupMenuWindow& W) { H->PressKey(W, VK_ESCAPE); });
  EXPECT_EQ(H->ModalLog().size(), 1u);
}

// Pictures of the button closed and with its menu open, under every skin at 96 and 144 pixels
// per inch.
TEST_F(DropdownMenuTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  MakePictureFolder("dropdown", dir);
  // One row per skin in the order of SkinNames: first the fill, sampled three pixels inside the
  // corner, then the left edge.
  const uint32_t colors[SkinCount][2] = {
      {0x353535, 0x616161}, {0x272727, 0x575757}, {0xFDFDFD, 0x000000}, {0xD2E0FF, 0x000000}, {0xEDEDED, 0x545454}};
  for (int s = 0; s < SkinCount; ++s) {
    TStyleManager::SetStyle(SkinNames[s]);
    for (int ppi : {96, 144}) {
      TRateChoices rates;
      TDropdownForm form(rates);
      form.SetBounds(0, 0, 180, 120);
      form.Dropdown->Font().SetHeight(-13);
      form.Open();
      form.Dropdown->Interface_SetValue(16);
      if (ppi != 96) form.ScaleToPPI(ppi, 96);
      const std::string name = std::string(SkinNames[s]) + "_" + std::to_string(ppi);
      const TbkDropdownMenu& d = *form.Dropdown;
      auto check = [&](const TBitmap& b) {
        EXPECT_EQ(b.Pixel(d.Left(), d.Top() + 5), HexColor(colors[s][1])) << name;
        EXPECT_EQ(b.Pixel(d.Left() + 3, d.Top() + 3), HexColor(colors[s][0])) << name;
      };
      TBitmap closed;
      form.PaintToBitmap(closed);
      ASSERT_TRUE(closed.SaveToPngFile((dir / (name + "_closed.png")).string()));
      check(closed);
      // The script captures locals by reference, which holds because the click below runs it
      // within the same pass of the loop.
      H->PushModalScript([&](TForm& F) {
        TBitmap open, menu;
        form.PaintToBitmap(open);
        F.PaintToBitmap(menu);
        // The open menu drawn over the button's form, where it drops.
        TBitmap both;
        both.SetSize(form.Width(), form.Height());
        both.Canvas().Draw(0, 0, open);
        both.Canvas().Draw(d.Left(), d.Top() + d.Height(), menu);
        EXPECT_TRUE(both.SaveToPngFile((dir / (name + "_open.png")).string()));
        check(open);
        H->PressKey(F, VK_ESCAPE);
      });
      H->Click(form, d.Left() + 20, d.Top() + 10);
      // Had the menu stayed shut, the script's checks would have been skipped silently; an empty
      // queue shows that it was run.
      EXPECT_EQ(H->PendingModalScripts(), 0u);
    }
  }
}

}  // namespace
