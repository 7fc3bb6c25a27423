#include "editor/bkInputDlgNumeric.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/editor/InputDialogPictures.h"
#include "tests/support/SkinFixture.h"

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
  // Asks as InputNumberDialog does and lets the pushed scripts answer: whether a number was
  // confirmed, which Value then holds.
  bool Ask(TForm* Parent, const std::string& Title, const std::string& Prompt, float& Value, uint8_t Decimals,
           float MinValue, float MaxValue) {
    bool confirmed = false;
    InputNumberDialog(Parent, Title, Prompt, Value, Decimals, MinValue, MaxValue, [&](bool Confirmed, float Entered) {
      confirmed = Confirmed;
      Value = Entered;
    });
    H->AnswerModalForms();
    return confirmed;
  }
  // Replaces the whole text by typing on the keyboard, then presses Enter. A dialog shown again by
  // the Enter of the one before is answered before that Enter's key comes up: its character is
  // still to be dropped, so the typing comes with keys, as from a keyboard.
  void PushEntry(const std::string& Typed, std::string* Shown = nullptr) {
    H->PushModalScript([this, Typed, Shown](TForm& F) {
      auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
      if (Shown) *Shown = dlg.txtValue->Text();
      EXPECT_TRUE(dlg.txtValue->Focused());
      dlg.txtValue->SelectAll();
      H->TypeKeys(Typed);
      H->PressKey(F, VK_RETURN);
    });
  }
};

TEST_F(InputDlgNumericTest, ANumberOutsideTheRangeShowsTheDialogAgainWithWhatWasTyped) {
  std::string firstShown, secondShown;
  PushEntry("5", &firstShown);
  PushEntry("2", &secondShown);
  float value = 1.5f;
  EXPECT_TRUE(Ask(nullptr, "Enter Value", "Speed:", value, 2, 0.25f, 4.0f));
  EXPECT_EQ(firstShown, "1.50");
  EXPECT_EQ(secondShown, "5.00");
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_EQ(H->ModalLog().size(), 2u);
}

TEST_F(InputDlgNumericTest, WithoutARangeAnyNumberIsAccepted) {
  PushEntry("12345");
  float value = 0;
  EXPECT_TRUE(Ask(nullptr, "Enter Value", "Value:", value, 0, 0, 0));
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
    EXPECT_FALSE(Ask(nullptr, "Enter Value", "Value:", value, 2, 0, 10));
  }
}

// Moving the focus is no typing: the Tab key's character must not reach the field it lands in
// (which selects all of its text on entering).
TEST_F(InputDlgNumericTest, TabbingAroundKeepsTheValue) {
  struct Case {
    const char* name;
    std::vector<bool> shifts;  // one Tab each, Shift held where true
  };
  // The field, OK, Cancel and the spin button take the focus in turn.
  const Case cases[] = {
      {"Tab then Shift+Tab", {false, true}},
      {"Shift+Tab then Tab", {true, false}},
      {"Tab around the loop", {false, false, false, false}},
  };
  for (const Case& c : cases) {
    std::string shown;
    bool backInField = false;
    H->PushModalScript([&](TForm& F) {
      auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
      for (bool shift : c.shifts) {
        if (shift) H->HoldKey(VK_SHIFT, true);
        H->TypeKeys("\t");
        if (shift) H->HoldKey(VK_SHIFT, false);
      }
      backInField = dlg.txtValue->Focused();
      shown = dlg.txtValue->Text();
      H->ClickControl(*dlg.btnOK);
    });
    float value = 1.0f;
    EXPECT_TRUE(Ask(nullptr, "Enter Value", "Speed:", value, 2, 0.25f, 4.0f)) << c.name;
    EXPECT_TRUE(backInField) << c.name;
    EXPECT_EQ(shown, "1.00") << c.name;
    EXPECT_FLOAT_EQ(value, 1.0f) << c.name;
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
  EXPECT_TRUE(Ask(nullptr, "Enter Value", "Value:", value, 2, 0.25f, 4.0f));
  EXPECT_FLOAT_EQ(value, 3.0f);
}

class InputDlgNumericPictures : public InputDialogPictureTest {};

TEST_F(InputDlgNumericPictures, UnderEverySkinAt96And144PixelsPerInch) {
  CheckPictures<TfrmInputDlgNumeric>("InputNumber", [](TForm& Parent) {
    float value = 120;
    InputNumberDialog(&Parent, "Enter Value", "Tempo (BPM):", value, 1, 20, 300, [](bool, float) {});
  });
}

}  // namespace
