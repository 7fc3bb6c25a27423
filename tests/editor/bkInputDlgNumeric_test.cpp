#include "editor/bkInputDlgNumeric.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/controls/SkinFixture.h"

namespace {

// The cases write numbers with a point: the user's numeric format is pinned to it before the
// separator is first read.
const bool kPointSeparator = [] {
  unsetenv("LC_ALL");
  setenv("LC_NUMERIC", "C", 1);
  return true;
}();

class InputDlgNumericTest : public SkinTest {
 protected:
  // Replaces the whole text by typing, then presses Enter.
  void PushEntry(const std::string& Typed, std::string* Shown = nullptr) {
    H->PushModalScript([this, Typed, Shown](TForm& F) {
      auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
      if (Shown) *Shown = dlg.txtValue->Text();
      EXPECT_TRUE(dlg.txtValue->Focused());
      dlg.txtValue->SelectAll();
      for (char c : Typed) H->TypeText(F, std::string(1, c));
      H->PressKey(F, VK_RETURN);
    });
  }
};

TEST_F(InputDlgNumericTest, ANumberOutsideTheRangeShowsTheDialogAgainWithWhatWasTyped) {
  std::string firstShown, secondShown;
  PushEntry("5", &firstShown);
  PushEntry("2", &secondShown);
  float value = 1.5f;
  EXPECT_TRUE(InputNumberDialog(nullptr, "Enter Value", "Speed:", value, 2, 0.25f, 4.0f));
  EXPECT_EQ(firstShown, "1.50");
  EXPECT_EQ(secondShown, "5.00");
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_EQ(H->ModalLog().size(), 2u);
}

TEST_F(InputDlgNumericTest, WithoutARangeAnyNumberIsAccepted) {
  PushEntry("12345");
  float value = 0;
  EXPECT_TRUE(InputNumberDialog(nullptr, "Enter Value", "Value:", value, 0, 0, 0));
  EXPECT_FLOAT_EQ(value, 12345.0f);
  EXPECT_EQ(H->ModalLog().size(), 1u);
}

TEST_F(InputDlgNumericTest, CancelOrEscapeAnswersFalse) {
  for (bool escape : {true, false}) {
    H->PushModalScript([&](TForm& F) {
      if (escape) H->PressKey(F, VK_ESCAPE);
      else H->ClickControl(*dynamic_cast<TfrmInputDlgNumeric&>(F).btnCancel);
    });
    float value = 3;
    EXPECT_FALSE(InputNumberDialog(nullptr, "Enter Value", "Value:", value, 2, 0, 10));
  }
}

TEST_F(InputDlgNumericTest, TheSpinButtonSitsAtTheEditsRightAndStepsWholeNumbersInTheRange) {
  H->PushModalScript([&](TForm& F) {
    auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
    const TbkNumericEdit& e = *dlg.txtValue;
    EXPECT_EQ(dlg.spbValue->BoundsRect(), Bounds(e.Left() + e.Width(), e.Top() + 1, 17, e.Height() - 2));
    EXPECT_EQ(dlg.txtValue->MaxLength(), 12);
    dlg.spbValue->OnUpClick(dlg.spbValue);
    EXPECT_EQ(e.Text(), "4.00");  // 3.75 truncated to 3, plus 1
    dlg.spbValue->OnUpClick(dlg.spbValue);
    EXPECT_EQ(e.Text(), "4.00");  // the top of the range
    dlg.spbValue->OnDownClick(dlg.spbValue);
    EXPECT_EQ(e.Text(), "3.00");
    H->PressKey(F, VK_RETURN);
  });
  float value = 3.75f;
  EXPECT_TRUE(InputNumberDialog(nullptr, "Enter Value", "Value:", value, 2, 0.25f, 4.0f));
  EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(InputDlgNumericTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  ASSERT_NO_FATAL_FAILURE(MakePictureFolder("inputdlg", dir));
  for (const int ppi : {96, 144}) {
    TForm parent(nullptr);
    ShowParentAt(parent, ppi);
    for (const char* skin : SkinNames) {
      SCOPED_TRACE(std::string(skin) + " " + std::to_string(ppi));
      TStyleManager::SetStyle(skin);
      H->PushModalScript([&](TForm& F) {
        auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
        const std::string file = (dir / ("InputNumber_" + std::string(skin) + "_" + std::to_string(ppi) + ".png")).string();
        ASSERT_TRUE(dlg.SaveToPngFile(file));
        TBitmap picture;
        dlg.PaintToBitmap(picture);
        const TColor ground = ColorToRGB(dlg.panMain->Color());
        EXPECT_EQ(picture.Pixel(8, dlg.Height() / 2), ground);
        const TPoint at = dlg.ScreenToClient(dlg.panMain->ClientToScreen(Point(dlg.lblPrompt->Left(), dlg.lblPrompt->Top())));
        EXPECT_EQ(picture.Pixel(at.X, at.Y), ground);  // above the letters: the dialog's ground
        ExpectTextFits(*dlg.lblTitle, dlg.lblTitle->Caption());
        ExpectTextFits(*dlg.lblPrompt, dlg.lblPrompt->Caption());
        ExpectTextFits(*dlg.txtValue, dlg.txtValue->Text());
        ExpectTextFits(*dlg.btnOK, dlg.btnOK->Caption());
        ExpectTextFits(*dlg.btnCancel, dlg.btnCancel->Caption());
      });
      float value = 120;
      InputNumberDialog(&parent, "Enter Value", "Tempo (BPM):", value, 1, 20, 300);
    }
  }
}

}  // namespace
