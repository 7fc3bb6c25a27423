#include "editor/bkInputDlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/controls/SkinFixture.h"

namespace {

class InputDlgTest : public SkinTest {};

TEST_F(InputDlgTest, OKIsEnabledOnlyForTextBeyondBlanksUnlessEmptyIsAccepted) {
  struct TCase {
    const char* Typed;
    bool AcceptEmpty;
    bool Enabled;
  } cases[] = {{"", false, false}, {"   ", false, false}, {" \t ", false, false}, {" a ", false, true},
               {"", true, true},   {"   ", true, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.Typed + "' " + (c.AcceptEmpty ? "accepting empty" : "refusing empty"));
    bool enabledAtShow = true, enabledAfterTyping = false;
    H->PushModalScript([&](TForm& F) {
      auto& dlg = dynamic_cast<TfrmInputDlg&>(F);
      enabledAtShow = dlg.btnOK->Enabled();
      EXPECT_TRUE(dlg.txtValue->Focused());
      for (const std::string& ch : Utf8Split(c.Typed)) H->TypeText(F, ch);
      enabledAfterTyping = dlg.btnOK->Enabled();
    });
    std::string text;
    InputTextDialog(nullptr, "New Preset", "Name:", text, 0, c.AcceptEmpty);
    EXPECT_EQ(enabledAtShow, c.AcceptEmpty);
    EXPECT_EQ(enabledAfterTyping, c.Enabled);
  }
}

TEST_F(InputDlgTest, OKGivesTheTextAsTypedAndCancelKeepsTheOld) {
  H->PushModalScript([&](TForm& F) {
    auto& dlg = dynamic_cast<TfrmInputDlg&>(F);
    EXPECT_EQ(dlg.lblTitle->Caption(), "Save Preset");
    EXPECT_EQ(dlg.lblPrompt->Caption(), "Preset name:");
    EXPECT_EQ(dlg.txtValue->SelLength(), 3);  // the old text, all selected
    for (const char* ch : {" ", "B", "a", "s", "s", " "}) H->TypeText(F, ch);
    H->PressKey(F, VK_RETURN);
  });
  std::string text = "old";
  EXPECT_TRUE(InputTextDialog(nullptr, "Save Preset", "Preset name:", text, 0, false));
  EXPECT_EQ(text, " Bass ");

  for (bool escape : {true, false}) {
    H->PushModalScript([&](TForm& F) {
      H->TypeText(F, "x");
      if (escape) H->PressKey(F, VK_ESCAPE);
      else H->ClickControl(*dynamic_cast<TfrmInputDlg&>(F).btnCancel);
    });
    EXPECT_FALSE(InputTextDialog(nullptr, "Save Preset", "Preset name:", text, 0, false));
    EXPECT_EQ(text, " Bass ");
  }
}

TEST_F(InputDlgTest, MaxLengthLimitsTyping) {
  H->PushModalScript([&](TForm& F) {
    for (const char* ch : {"a", "b", "c", "d"}) H->TypeText(F, ch);
    H->PressKey(F, VK_RETURN);
  });
  std::string text;
  EXPECT_TRUE(InputTextDialog(nullptr, "T", "P", text, 3, false));
  EXPECT_EQ(text, "abc");
}

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(TrimBlanks("  a b \r\n"), "a b");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanks("é"), "é");
}

// Pictures of the dialog under every skin at 96 and 144 pixels per inch, kept in the build tree for
// a look: the prompt is a label on the dialog's ground, and no text is wrapped or clipped.
TEST_F(InputDlgTest, PicturesUnderEverySkin) {
  std::filesystem::path dir;
  ASSERT_NO_FATAL_FAILURE(MakePictureFolder("inputdlg", dir));
  for (const int ppi : {96, 144}) {
    TForm parent(nullptr);
    ShowParentAt(parent, ppi);
    for (const char* skin : SkinNames) {
      SCOPED_TRACE(std::string(skin) + " " + std::to_string(ppi));
      TStyleManager::SetStyle(skin);
      H->PushModalScript([&](TForm& F) {
        auto& dlg = dynamic_cast<TfrmInputDlg&>(F);
        const std::string file = (dir / ("InputText_" + std::string(skin) + "_" + std::to_string(ppi) + ".png")).string();
        ASSERT_TRUE(dlg.SaveToPngFile(file));
        TBitmap picture;
        dlg.PaintToBitmap(picture);
        const TColor ground = ColorToRGB(dlg.panMain->Color());
        EXPECT_EQ(picture.Pixel(8, dlg.Height() / 2), ground);
        EXPECT_EQ(picture.Pixel(MulDiv(14, ppi, 96), MulDiv(14, ppi, 96)), ColorToRGB(dlg.lblTitle->Color()));
        const TPoint at = dlg.ScreenToClient(dlg.panMain->ClientToScreen(Point(dlg.lblPrompt->Left(), dlg.lblPrompt->Top())));
        EXPECT_EQ(picture.Pixel(at.X, at.Y), ground);  // above the letters: the dialog's ground
        // The focus is in the edit: the default button still stands out from the other.
        ASSERT_TRUE(dlg.txtValue->Focused());
        const auto InDialog = [&](TControl& C, int X) { return dlg.ScreenToClient(C.ClientToScreen(Point(X, C.Height() / 2))); };
        const TPoint okEdge = InDialog(*dlg.btnOK, 0), okFace = InDialog(*dlg.btnOK, 4), cancelEdge = InDialog(*dlg.btnCancel, 0);
        EXPECT_NE(picture.Pixel(okEdge.X, okEdge.Y), picture.Pixel(cancelEdge.X, cancelEdge.Y));
        EXPECT_GE(std::abs(GreyLevel(picture.Pixel(okEdge.X, okEdge.Y)) - GreyLevel(picture.Pixel(okFace.X, okFace.Y))), 48);
        ExpectTextFits(*dlg.lblTitle, dlg.lblTitle->Caption());
        ExpectTextFits(*dlg.lblPrompt, dlg.lblPrompt->Caption());
        ExpectTextFits(*dlg.btnOK, dlg.btnOK->Caption());
        ExpectTextFits(*dlg.btnCancel, dlg.btnCancel->Caption());
      });
      std::string text = "Bass & Lead";
      InputTextDialog(&parent, "Save Preset", "Preset name:", text, 0, false);
    }
  }
}

}  // namespace
