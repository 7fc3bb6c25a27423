/*
 * Plays the user against the text dialog on a headless backend. A case first queues a script that
 * types or clicks, then Ask opens the dialog and runs the queue, so the script decides the answer.
 * Confirmed text comes back through the callback; a cancel leaves both the caller's text and the
 * false flag as they were.
 */
#include "editor/bkInputDlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/editor/InputDialogPictures.h"
#include "tests/support/SkinFixture.h"

namespace {

class InputDlgTest : public SkinTest {
 protected:
  // Asks as InputTextDialog does and lets the pushed scripts answer: whether the text was
  // confirmed, which Text then holds.
  bool Ask(const std::string& Title, const std::string& Prompt, std::string& Text, int MaxLength, bool AcceptEmpty) {
    bool confirmed = false;
    InputTextDialog(nullptr, Title, Prompt, Text, MaxLength, AcceptEmpty, [&](const std::string& Typed) {
      confirmed = true;
      Text = Typed;
    });
    // The callback holds confirmed and Text by reference, so the dialog has to be answered before
    // this returns.
    H->AnswerModalForms();
    return confirmed;
  }
};
class InputDlgPictures : public InputDialogPictureTest {};

TEST_F(InputDlgTest, OKIsEnabledOnlyForTextBeyondBlanksUnlessEmptyIsAccepted) {
  struct TCase {
    const char* Typed;
    bool AcceptEmpty;
    bool Enabled;
  } cases[] = {{"", false, false}, {"   ", false, false}, {" \t ", false, false}, {" a ", false, true},
               {"", true, true},   {"   ", true, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.Typed + "' " + (c.AcceptEmpty ? "accepting empty" : "refusing empty"));
    // The start values make each case fail if the script never runs: refusing cases expect false
    // at show, accepting ones expect true after typing.
    bool enabledAtShow = true, enabledAfterTyping = false;
    H->PushModalScript([&](TForm& F) {
      auto& dlg = dynamic_cast<TfrmInputDlg&>(F);
      enabledAtShow = dlg.btnOK->Enabled();
      EXPECT_TRUE(dlg.txtValue->Focused());
      for (const std::string& ch : Utf8Split(c.Typed)) H->TypeText(F, ch);
      enabledAfterTyping = dlg.btnOK->Enabled();
    });
    std::string text;
    Ask("New Preset", "Name:", text, 0, c.AcceptEmpty);
    // The dialog opens on an empty text, so OK's first state is simply whether empty is accepted.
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
    // The first blank replaces the selected "old". The blanks at both ends survive into the
    // result: they count only in deciding whether OK is enabled.
    for (const char* ch : {" ", "B", "a", "s", "s", " "}) H->TypeText(F, ch);
    H->PressKey(F, VK_RETURN);
  });
  std::string text = "old";
  EXPECT_TRUE(Ask("Save Preset", "Preset name:", text, 0, false));
  EXPECT_EQ(text, " Bass ");

  for (bool escape : {true, false}) {
    H->PushModalScript([&](TForm& F) {
      H->TypeText(F, "x");
      if (escape) H->PressKey(F, VK_ESCAPE);
      else H->ClickControl(*dynamic_cast<TfrmInputDlg&>(F).btnCancel);
    });
    EXPECT_FALSE(Ask("Save Preset", "Preset name:", text, 0, false));
    EXPECT_EQ(text, " Bass ");
  }
}

TEST_F(InputDlgTest, MaxLengthLimitsTyping) {
  H->PushModalScript([&](TForm& F) {
    // The fourth character is dropped at a limit of 3.
    for (const char* ch : {"a", "b", "c", "d"}) H->TypeText(F, ch);
    H->PressKey(F, VK_RETURN);
  });
  std::string text;
  EXPECT_TRUE(Ask("T", "P", text, 3, false));
  EXPECT_EQ(text, "abc");
}

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(TrimBlanks("  a b \r\n"), "a b");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  // Both UTF-8 bytes of this letter are negative as signed char, so a signed comparison with the
  // blank would strip them.
  EXPECT_EQ(TrimBlanks("é"), "é");
}

TEST_F(InputDlgPictures, UnderEverySkinAt96And144PixelsPerInch) {
  CheckPictures<TfrmInputDlg>("InputText", [](TForm& Parent) {
    std::string text = "Bass & Lead";
    InputTextDialog(&Parent, "Save Preset", "Preset name:", text, 0, false, [](const std::string&) {});
  });
}

}  // namespace
