#pragma once
// The pictures both input dialogs are checked by: under every skin at 96 and 144 pixels per inch,
// the frame shows the skin's ground and caption strip, the prompt is a label on the ground, the
// default button stands out while the focus is in the edit, and no text is clipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/support/SkinFixture.h"

class InputDialogPictureTest : public SkinTest {
 protected:
  // Open shows the dialog over Parent; each time, the dialog's picture is kept in the build tree
  // as <Name>_<skin>_<ppi>.png and checked.
  template <class TDialog>
  void CheckPictures(const std::string& Name, const std::function<void(TForm& Parent)>& Open) {
    std::filesystem::path dir;
    ASSERT_NO_FATAL_FAILURE(MakePictureFolder("inputdlg", dir));
    for (const int ppi : {96, 144}) {
      TForm parent(nullptr);
      ShowParentAt(parent, ppi);
      for (const char* skin : SkinNames) {
        const std::string shot = Name + "_" + skin + "_" + std::to_string(ppi);
        SCOPED_TRACE(shot);
        TStyleManager::SetStyle(skin);
        H->PushModalScript([&](TForm& F) {
          auto& dlg = dynamic_cast<TDialog&>(F);
          ASSERT_TRUE(dlg.SaveToPngFile((dir / (shot + ".png")).string()));
          TBitmap picture;
          dlg.PaintToBitmap(picture);
          // The colour at a point of a control, in the dialog's picture.
          const auto at = [&](TControl& C, int X, int Y) {
            const TPoint p = dlg.ScreenToClient(C.ClientToScreen(Point(X, Y)));
            return picture.Pixel(p.X, p.Y);
          };
          const TColor ground = ColorToRGB(dlg.panMain->Color());
          EXPECT_EQ(picture.Pixel(MulDiv(8, ppi, 96), dlg.Height() / 2), ground);
          EXPECT_EQ(at(*dlg.lblTitle, 4, 4), ColorToRGB(dlg.lblTitle->Color()));
          EXPECT_EQ(at(*dlg.lblPrompt, 0, 0), ground);  // above the letters: the dialog's ground
          ASSERT_TRUE(dlg.txtValue->Focused());
          const int middle = dlg.btnOK->Height() / 2;
          const TColor okEdge = at(*dlg.btnOK, 0, middle);
          EXPECT_NE(okEdge, at(*dlg.btnCancel, 0, middle));
          EXPECT_GE(std::abs(GreyLevel(okEdge) - GreyLevel(at(*dlg.btnOK, 4, middle))), 48);
          ExpectTextFits(*dlg.lblTitle, dlg.lblTitle->Caption());
          ExpectTextFits(*dlg.lblPrompt, dlg.lblPrompt->Caption());
          ExpectTextFits(*dlg.txtValue, dlg.txtValue->Text());
          ExpectTextFits(*dlg.btnOK, dlg.btnOK->Caption());
          ExpectTextFits(*dlg.btnCancel, dlg.btnCancel->Caption());
        });
        Open(parent);
        H->AnswerModalForms();
      }
    }
  }
};
