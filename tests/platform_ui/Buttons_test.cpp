/*
 * Paints a form with one speed button into a bitmap and judges the button by the colours of single
 * pixels. The fixture gives the form a red background, so red at the button's place means that the
 * button left its face out. Mouse input goes through the headless backend, and painting afterwards
 * shows its effect. The last test needs no form and looks at an image list's pixels alone.
 */
#include "platform/ui/Buttons.h"

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Styles.h"

namespace {

class SpeedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    form.SetBounds(0, 0, 200, 100);
    form.SetColor(clRed);
    button = new TSpeedButton(&form);
    button->SetParent(&form);
    button->SetBounds(10, 10, 80, 30);
    form.FinishLoading();
    form.Show();
  }
  // Each call paints the whole form afresh, so it reflects the current state and also fires the
  // button's OnDraw hook.
  TColor At(int X, int Y) {
    TBitmap b;
    form.PaintToBitmap(b);
    return b.Pixel(X, Y);
  }
  THeadlessBackend* H = nullptr;
  TForm form{nullptr};
  // Owned by the form, which frees it; the fixture must not delete it.
  TSpeedButton* button = nullptr;
};

TEST_F(SpeedButtonTest, FlatShowsItsFaceOnlyWhileHotOrPressed) {
  // The button covers 10..89 by 10..39, so (50, 25) is its middle, and with no caption set there
  // is only face colour to find.
  EXPECT_EQ(At(50, 25), ColorToRGB(clBtnFace));
  button->SetFlat(true);
  EXPECT_EQ(At(50, 25), ColorToRGB(clRed));
  H->MouseMove(form, 50, 25);
  EXPECT_TRUE(button->MouseInControl());
  EXPECT_EQ(At(50, 25), ColorToRGB(clBtnFace));
}

TEST_F(SpeedButtonTest, DrawHooksRunAroundOrInsteadOfTheStandardPicture) {
  std::string stages;
  bool skip = false;
  button->OnDraw = [&](TObject*, TCanvas& C, const TRect& R, TButtonPaintStage Stage, bool& PaintDefault) {
    stages += Stage == bpsPrePaint ? "pre " : "post ";
    if (Stage == bpsPrePaint && skip) {
      PaintDefault = false;
      C.Brush() = TBrush{clLime, bsSolid};
      C.FillRect(R);
    }
  };
  // The pixel is of no interest here; the call is made for the painting, which runs the hook.
  At(0, 0);
  EXPECT_EQ(stages, "pre post ");
  // The hook captured skip by reference, so the installed handler changes its behaviour without
  // being assigned again.
  skip = true;
  EXPECT_EQ(At(50, 25), ColorToRGB(clLime));
}

TEST_F(SpeedButtonTest, TheDropDownArrowShowsOnlyWithAMenuAndTheArrowOn) {
  // A local menu goes before the fixture's button does, so the button has to let go of it by
  // itself.
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(&menu);
  item->SetCaption("x");
  menu.Items()->Add(item);
  auto arrowPixels = [&] {
    TBitmap b;
    form.PaintToBitmap(b);
    int n = 0;
    // Columns 70..88 and rows 12..37 are the right end of the button without its outermost pixels.
    // Nothing else there has the text colour, as the first count of 0 confirms.
    for (int x = 70; x < 89; ++x)
      for (int y = 12; y < 38; ++y) n += b.Pixel(x, y) == ColorToRGB(clWindowText);
    return n;
  };
  EXPECT_EQ(arrowPixels(), 0);
  button->SetDropDownMenu(&menu);
  EXPECT_GT(arrowPixels(), 0);
  button->SetDropDownArrow(false);
  EXPECT_EQ(arrowPixels(), 0);
}

TEST_F(SpeedButtonTest, AFreedMenuOrImageListIsDroppedByTheButton) {
  // Without an owner the menu and the image list belong to the test, which deletes them while the
  // button still refers to both. The item is owned by the menu and goes with it.
  auto* menu = new TPopupMenu(nullptr);
  auto* item = new TMenuItem(menu);
  item->SetCaption("x");
  menu->Items()->Add(item);
  auto* images = new TImageList(nullptr);
  TBitmap picture;
  picture.SetSize(16, 16);
  images->AddMasked(picture, clRed);
  button->SetDropDownMenu(menu);
  button->SetImages(images);
  button->SetImageIndex(0);
  delete menu;
  delete images;
  EXPECT_EQ(button->DropDownMenu(), nullptr);
  EXPECT_EQ(button->Images(), nullptr);
  H->Click(form, 20, 20);  // would open the freed menu
  EXPECT_TRUE(H->ModalLog().empty());
  TBitmap b;
  form.PaintToBitmap(b);  // would draw from the freed list
}

TEST(ImageList, TheMaskColourBecomesTransparent) {
  TBitmap source;
  source.SetSize(2, 1);
  source.SetPixel(0, 0, 0xFF00FF);
  source.SetPixel(1, 0, clBlue);
  TImageList list(nullptr);
  EXPECT_EQ(list.AddMasked(source, 0xFF00FF), 0);
  // The masked pixel loses its colour along with its alpha: the whole value is 0. Its neighbour
  // keeps its blue and is fully opaque.
  EXPECT_EQ(list.Images(0).PixelARGB(0, 0), 0u);
  EXPECT_EQ(list.Images(0).Pixel(1, 0), clBlue);
  EXPECT_EQ(list.Images(0).PixelARGB(1, 0) >> 24, 0xFFu);
}

}  // namespace
