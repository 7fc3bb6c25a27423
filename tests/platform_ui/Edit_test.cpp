/*
 * Drives a TEdit on a shown form without a real window system. Input comes in by three routes:
 * keys, text and clicks sent through the backend to the form, direct calls of KeyDown and SendChar
 * on the edit, and its clipboard methods. Text is UTF-8, but caret positions, selection lengths
 * and the length limit count code points, so the tests mix characters of one to four bytes. A
 * second edit gives the focus somewhere else to go.
 */
#include "platform/ui/Edit.h"

#include <gtest/gtest.h>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &InstallHeadlessBackend();
    form.SetBounds(0, 0, 300, 100);
    edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 24);
    other = new TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(10, 50, 200, 24);
    form.FinishLoading();
    form.Show();
    // Focus is set after Show, so each test starts with the keyboard in this edit and not in the
    // other one.
    edit->SetFocus();
  }
  void Key(int K, TShiftState Shift = TShiftState()) {
    // Goes straight to the edit, past the form's own key handling. The local copy takes whatever a
    // key hook writes back, such as 0 for a consumed key.
    int k = K;
    edit->KeyDown(k, Shift);
  }

  THeadlessBackend* backend = nullptr;
  TForm form{nullptr};
  TEdit* edit = nullptr;
  TEdit* other = nullptr;
};

TEST_F(EditTest, TypingThroughTheFormInsertsAtTheCaretAndReportsEachChange) {
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  backend->TypeText(form, "h");
  backend->TypeText(form, "é");
  backend->TypeText(form, "y");
  EXPECT_EQ(edit->Text(), "héy");
  EXPECT_EQ(changes, 3);
  backend->PressKey(form, VK_LEFT);
  // The caret was at 3 and Left took it to 2, after the two-byte é; the insertion then moves it to
  // 3.
  backend->TypeText(form, "!");
  EXPECT_EQ(edit->Text(), "hé!y");
  EXPECT_EQ(edit->SelStart(), 3);
  backend->PressKey(form, VK_HOME);
  backend->PressKey(form, VK_DELETE);
  backend->TypeText(form, "\b");  // nothing before the caret
  EXPECT_EQ(edit->Text(), "é!y");
  // Arrows stay in the edit instead of moving the focus.
  backend->PressKey(form, VK_DOWN);
  EXPECT_TRUE(edit->Focused());
}

TEST_F(EditTest, CtrlZUndoesTheTypedRunAndCtrlYRedoesIt) {
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("1.00");
  edit->SelectAll();
  backend->TypeText(form, "2");
  backend->TypeText(form, "5");
  // A real Ctrl+letter gives both a key and a control character, so both are sent while Ctrl is
  // held: 'Z' - 'A' + 1 = 26.
  auto ctrlKey = [&](int K) {
    backend->HoldKey(VK_CONTROL, true);
    backend->PressKey(form, K);
    backend->TypeText(form, std::string(1, char(K - 'A' + 1)));
    backend->HoldKey(VK_CONTROL, false);
  };
  changes = 0;
  ctrlKey('Z');
  EXPECT_EQ(edit->Text(), "1.00");
  // Undo also brings back the selection of four characters that the typed "2" had replaced.
  EXPECT_EQ(edit->SelLength(), 4);
  ctrlKey('Y');
  EXPECT_EQ(edit->Text(), "25");
  EXPECT_EQ(changes, 2);
  edit->SetReadOnly(true);
  ctrlKey('Z');
  EXPECT_EQ(edit->Text(), "25");
}

TEST_F(EditTest, KeyHooksCanConsumeBeforeTheStandardHandling) {
  edit->OnKeyPress = [](TObject*, std::string& K) {
    if (K == "x") K.clear();
  };
  edit->OnKeyDown = [](TObject*, int& K, TShiftState) {
    if (K == VK_DELETE) K = 0;
  };
  edit->SendChar("a");
  edit->SendChar("x");
  Key(VK_HOME);
  // The caret is before the "a" after Home, so Delete would remove it if the hook had not zeroed
  // the key.
  Key(VK_DELETE);
  EXPECT_EQ(edit->Text(), "a");
}

TEST_F(EditTest, SelectionByShiftArrowsAndItsReplacement) {
  edit->SetText("abcdef");
  edit->SetSelStart(1);
  Key(VK_RIGHT, TShiftState(ssShift));
  Key(VK_RIGHT, TShiftState(ssShift));
  EXPECT_EQ(edit->SelText(), "bc");
  edit->SendChar("Z");
  EXPECT_EQ(edit->Text(), "aZdef");
  edit->SetSelStart(5);
  Key(VK_LEFT, TShiftState(ssShift));
  // Extending to the left from 5 makes the start the lower end, 4, with "f" selected.
  EXPECT_EQ(edit->SelStart(), 4);
  EXPECT_EQ(edit->SelLength(), 1);
  edit->SendChar("\b");
  EXPECT_EQ(edit->Text(), "aZde");
}

TEST_F(EditTest, MaxLengthCountsCodePointsAndNeverCutsOne) {
  edit->SetMaxLength(3);
  Clipboard().SetAsText("añ€😀z");
  // Five code points meet a limit of three, so the cut falls after the three-byte € and not inside
  // it.
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), "añ€");
  edit->SendChar("q");
  EXPECT_EQ(edit->Text(), "añ€");
  // A selection makes room.
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  Clipboard().SetAsText("😀😀😀");
  // One character stays and the limit is three, so two of the three pasted ones fit.
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), "a😀😀");
  // Text set by code is not cut.
  edit->SetText("longer");
  EXPECT_EQ(edit->Text(), "longer");
}

TEST_F(EditTest, ClipboardCommandsWorkOnWholeCodePoints) {
  edit->SetText("a€b");
  edit->SetSelStart(1);
  edit->SetSelLength(1);
  edit->CutToClipboard();
  EXPECT_EQ(Clipboard().AsText(), "€");
  EXPECT_EQ(edit->Text(), "ab");
  // A single-line edit pastes the first line only; Ctrl+V and Ctrl+C arrive as characters.
  Clipboard().SetAsText("one\r\ntwo");
  edit->SetSelStart(1);
  edit->SendChar("\x16");
  EXPECT_EQ(edit->Text(), "aoneb");
  edit->SelectAll();
  edit->SendChar("\x03");
  EXPECT_EQ(Clipboard().AsText(), "aoneb");
}

TEST_F(EditTest, ReadOnlyCopiesButTakesNothing) {
  edit->SetText("fixed");
  edit->SetReadOnly(true);
  edit->SelectAll();
  edit->SendChar("x");
  edit->SendChar("\b");
  Key(VK_DELETE);
  edit->CutToClipboard();
  // Replaces the clipboard so that the final copy has to put "fixed" there itself.
  Clipboard().SetAsText("new");
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), "fixed");
  edit->CopyToClipboard();
  EXPECT_EQ(Clipboard().AsText(), "fixed");
}

TEST_F(EditTest, FocusByKeysSelectsAllAClickPlacesTheCaretADoubleClickSelectsAll) {
  other->SetText("second");
  backend->PressKey(form, VK_TAB);
  ASSERT_TRUE(other->Focused());
  EXPECT_EQ(other->SelLength(), 6);
  edit->SetText("first");
  backend->Click(form, 12, 20);  // at the left end of the text
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(edit->SelStart(), 0);
  backend->Click(form, 205, 20);  // right of the text
  EXPECT_EQ(edit->SelStart(), 5);
  // Keeps the previous click from pairing with the first press of the double-click.
  backend->AdvanceTime(1000);
  backend->DoubleClick(form, 20, 20);
  EXPECT_EQ(edit->SelLength(), 5);
}

TEST(Utf8, CodePointsAndBrokenSequences) {
  EXPECT_EQ(Utf8Length("a€😀"), 3);
  EXPECT_EQ(Utf8Left("a€😀", 2), "a€");
  // A cut-off sequence counts as one up to where it breaks and swallows nothing after it.
  const std::string broken = std::string("\xE2\x82") + "z";
  EXPECT_EQ(Utf8Length(broken), 2);
  EXPECT_EQ(Utf8Split(broken).back(), "z");
}

TEST_F(EditTest, CtrlWithTheArrowsStepsByWordsOfAnyScript) {
  edit->SetText("\xCE\xB1\xCE\xB2 gamma, delta");
  edit->SetSelStart(0);
  Key(VK_RIGHT, TShiftState() | ssCtrl);
  EXPECT_EQ(edit->SelStart(), 3);
  Key(VK_RIGHT, TShiftState() | ssCtrl | ssShift);
  // The word ends at the comma, so positions 3 to 8 are selected.
  EXPECT_EQ(edit->SelText(), "gamma");
  Key(VK_LEFT, TShiftState() | ssCtrl);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 0);
}

}  // namespace
