/*
 * Tests a colour button through its swatch window and the colour dialog behind it, on a form of
 * fixed size and position. Make builds form and button for a resolution; OtherColors queues one
 * script for the swatch window and one for the dialog, then clicks the button. The dialog's place
 * on the screen, the accepted or cancelled colour and the scaled measures are then compared with
 * numbers worked out from the form's bounds.
 */
#include "controls/bkOfficeColorButton.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "tests/support/SkinFixture.h"

namespace {

// The button on a form of the preferences dialog's size at the given pixels per inch.
class OfficeColorButtonTest : public SkinTest {
 protected:
  // BeginDesign runs in the constructor, before the button is added; Make ends that phase with
  // FinishLoading once the button has its bounds and default colour.
  struct TDesigned : TForm {
    TDesigned() : TForm(nullptr) { BeginDesign(); }
  };
  // Bounds are given for 96 pixels per inch and scaled after loading. A further call replaces the
  // form and the button it owns, so a button pointer kept from before is no longer valid.
  void Make(int Ppi, TRect FormBounds = Bounds(400, 300, 354, 282)) {
    form = std::make_unique<TDesigned>();
    form->SetBounds(FormBounds.Left, FormBounds.Top, FormBounds.Width(), FormBounds.Height());
    button = new TbkOfficeColorButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(128, 131, 96, 23);
    button->SetDefaultColor(5063997);
    form->FinishLoading();
    if (Ppi != 96) form->ScaleBy(Ppi, 96);
    form->SetPixelsPerInch(Ppi);
    form->Show();
  }
  // Opens the swatch window; then clicks "Other Colors..." and runs Script in the colour dialog.
  void OtherColors(std::function<void(TForm&)> Script) {
    // The scripts are used up in the order they are pushed: this one closes in on the swatch
    // entry, and its click opens the dialog that Script then handles.
    H->PushModalScript([this](TForm& F) {
      auto& w = dynamic_cast<TColorSwatchWindow&>(F);
      const TRect r = w.EntryRect(TColorSwatchWindow::seOther);
      H->Click(w, r.Left + 5, r.Top + 5);
    });
    H->PushModalScript(Script);
    H->ClickControl(*button);
  }

  std::unique_ptr<TForm> form;
  TbkOfficeColorButton* button = nullptr;
};

TEST_F(OfficeColorButtonTest, SteelGreyAndCreamReplaceTwoStandardSwatchesInABorderlessWindow) {
  Make(96);
  EXPECT_EQ(button->StandardColor(7), 5063997);
  EXPECT_EQ(button->StandardCaption(7), "Steel Grey");
  EXPECT_EQ(button->StandardColor(39), clCream);
  EXPECT_EQ(button->StandardCaption(39), "Cream");
  EXPECT_FALSE(button->Properties().ShowDragBar);
  EXPECT_EQ(button->Properties().DefaultColorFont.Height(), -11);
  H->PushModalScript([&](TForm& F) {
    EXPECT_EQ(button->SwatchBorderStyle(), bsNone);
    // The window's corner is the window colour, not a frame.
    TBitmap b;
    F.PaintToBitmap(b);
    EXPECT_EQ(b.Canvas().Pixel(0, 0), ColorToRGB(clWindow));
    H->PressKey(F, VK_ESCAPE);
  });
  H->ClickControl(*button);
}

TEST_F(OfficeColorButtonTest, At144PixelsPerInchItsPartsScale) {
  Make(144);
  EXPECT_EQ(button->Properties().ArrowWidth, 20);
  EXPECT_EQ(button->Properties().ColorSize, 27);
  EXPECT_EQ(button->Properties().ButtonHeight, 38);
  // 11 * 1.5 = 16.5 is rounded away from zero, so the default font's -11 at 96 becomes -17.
  EXPECT_EQ(button->Properties().CustomColorFont.Height(), -17);
  EXPECT_EQ(button->Properties().DefaultColorFont.Height(), -17);
}

TEST_F(OfficeColorButtonTest, OtherColorsOpensTheDialogCentredOnTheFormAndCancelKeepsTheColour) {
  Make(96);
  button->SetSelectedColor(RGB(1, 2, 3));
  OtherColors([&](TForm& D) {
    EXPECT_NE(button->ColorDlg(), nullptr);
    EXPECT_EQ(button->ColorDlg()->Options() & cdFullOpen, unsigned(cdFullOpen));
    // Half of the width left over goes to each side of the form at 400, and the height is treated
    // likewise from 300.
    EXPECT_EQ(D.Left(), 400 + (354 - D.Width()) / 2);
    EXPECT_EQ(D.Top(), 300 + (282 - D.Height()) / 2);
    H->ClickControl(*dynamic_cast<TControl*>(D.FindComponent("btnCancel")));
  });
  EXPECT_EQ(button->SelectedColor(), RGB(1, 2, 3));
  // The dialog object exists only while the dialog is open.
  EXPECT_EQ(button->ColorDlg(), nullptr);
  // Taken after the cancelled round, so the one flush expected below belongs to the accepted
  // colour.
  const int flushes = H->FlushCount();
  OtherColors([&](TForm& D) {
    auto* hex = dynamic_cast<TEdit*>(D.FindComponent("txtHex"));
    hex->SelectAll();
    hex->SetSelText("#336699");
    H->ClickControl(*dynamic_cast<TControl*>(D.FindComponent("btnOK")));
  });
  EXPECT_EQ(button->SelectedColor(), RGB(0x33, 0x66, 0x99));
  EXPECT_EQ(H->FlushCount(), flushes + 1);
}

TEST_F(OfficeColorButtonTest, TheDialogEndsFlushWithTheWorkAreaAtTheScreensRightEdge) {
  // Centring on this form would put the dialog's middle at x = 1700 + 177 = 1877, just 43 pixels
  // from the edge, and at y = 900 + 141 = 1041. It would overhang both edges, so it is pushed back
  // until it touches them.
  Make(96, Bounds(1700, 900, 354, 282));  // the default monitor: 1920 x 1080
  OtherColors([&](TForm& D) {
    EXPECT_EQ(D.Left() + D.Width(), 1920);
    EXPECT_EQ(D.Top() + D.Height(), 1080);
    H->CloseWindow(D);
  });
}

TEST_F(OfficeColorButtonTest, PicturesOfTheButtonAndItsDropDown) {
  std::filesystem::path dir;
  MakePictureFolder("color_button", dir);
  for (int ppi : {96, 144}) {
    Make(ppi);
    button->SetSelectedColor(clCream);
    H->PushModalScript([&](TForm& F) {
      auto& w = dynamic_cast<TColorSwatchWindow&>(F);
      // The mouse rests on one entry so that the picture shows the hover state too.
      const TRect r = w.EntryRect(13);
      H->MouseMove(w, r.Left + 2, r.Top + 2);  // hot tracking
      EXPECT_TRUE(F.SaveToPngFile((dir / ("dropdown_" + std::to_string(ppi) + ".png")).string()));
      H->PressKey(F, VK_ESCAPE);
    });
    H->ClickControl(*button);
    EXPECT_TRUE(form->SaveToPngFile((dir / ("button_" + std::to_string(ppi) + ".png")).string()));
  }
}

}  // namespace
