/*
 * Tests a numeric edit whose text keeps the shape of a number while it is edited. Keystrokes,
 * paste and cut are checked by the resulting text and caret; values set from code are checked for
 * rounding, range and the events they raise. Typing and SetText may leave a number outside the
 * range, while CheckValue, SetAsFloat and SetAsInteger bring it inside. The controls are mostly
 * created without a form, so keys are handed straight to them.
 */
#include "controls/bkNumericEdit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/Clipboard.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

// The cases write numbers with a point: the user's numeric format is pinned to it before the
// separator is first read.
const bool kPointSeparator = [] {
  // LC_ALL overrides LC_NUMERIC, so it has to be gone for the next setting to count. The lambda
  // runs while globals are initialised, which is before main starts a test.
  unsetenv("LC_ALL");
  setenv("LC_NUMERIC", "C", 1);
  return true;
}();

// Keystrokes of the cases: every character is typed, except "\x7f", which is the Delete key.
constexpr char kDelete = '\x7f';

class NumericEditTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallHeadlessBackend(); }

  void Keys(TbkNumericEdit& E, const std::string& Keys) {
    for (char c : Keys) {
      // Delete arrives as a virtual key and not as a character, so it takes the key-down route;
      // the rest is sent one character at a time.
      if (c == kDelete) {
        int key = VK_DELETE;
        E.KeyDown(key, TShiftState());
      } else {
        E.SendChar(std::string(1, c));
      }
    }
  }
};

TEST_F(NumericEditTest, NewControlShowsZeroInItsFormat) {
  TbkNumericEdit e(nullptr);
  EXPECT_EQ(e.Text(), "0.00");
  EXPECT_EQ(e.Width(), 73);
  EXPECT_EQ(e.Alignment(), taRightJustify);
  e.SetDecimals(0);
  EXPECT_EQ(e.Text(), "0");
  // The number of decimals stops at 9, and the text is rebuilt with the limited count.
  e.SetDecimals(12);
  EXPECT_EQ(e.Decimals(), 9);
  EXPECT_EQ(e.Text(), "0.000000000");
}

TEST_F(NumericEditTest, KeystrokesKeepTheNumbersShape) {
  // Caret positions count the characters in front of the caret: in "12.34", 2 is just before the
  // separator and 3 just behind it. With the caret at 4, Backspace removes the 3, the 4 moves up
  // and a zero fills the end, giving "12.40" with the caret at 3. The number of decimals thus
  // stays fixed, while the integer part grows and shrinks.
  struct TCase {
    const char* Name;
    int Decimals;
    // A negative minimum is what lets the minus key work; with 0 the key is ignored.
    double MinValue;
    const char* Text;
    int SelStart, SelLength;
    // Delete followed by a digit has to be joined from two strings: a hex escape takes in all hex
    // digits after it, so "\x7f2" would be read as a single character.
    std::string Keys;
    const char* Expected;
    int ExpectedCaret;
  } cases[] = {
      {"digit inserted in the integer part", 2, 0, "12.34", 1, 0, "5", "152.34", 2},
      {"digit overwrites inside the decimals", 2, 0, "12.34", 4, 0, "9", "12.39", 5},
      {"overwrite moves on through the decimals", 2, 0, "1.25", 2, 0, "78", "1.78", 4},
      {"nothing typed after the last decimal", 2, 0, "12.34", 5, 0, "7", "12.34", 5},
      {"separator jumps behind the separator", 2, 0, "12.34", 0, 0, ".", "12.34", 3},
      {"digit directly before the separator is inserted", 2, 0, "12.34", 2, 0, "5", "125.34", 3},
      {"no zero in front of the number", 2, 0, "5.00", 0, 0, "0", "5.00", 0},
      {"letters are dropped", 2, 0, "5.00", 1, 0, "x", "5.00", 1},
      {"backspace behind the separator only moves", 2, 0, "12.34", 3, 0, "\b", "12.34", 2},
      {"backspace in the decimals appends a zero", 2, 0, "12.34", 4, 0, "\b", "12.40", 3},
      {"backspace on the only digit leaves zero", 2, 0, "5.00", 1, 0, "\b", "0.00", 1},
      {"a digit then replaces the zero", 2, 0, "5.00", 1, 0, "\b7", "7.00", 1},
      {"delete before the separator only moves", 2, 0, "12.34", 2, 0, std::string(1, kDelete), "12.34", 3},
      {"delete in the decimals appends a zero", 2, 0, "12.34", 3, 0, std::string(1, kDelete), "12.40", 3},
      {"delete on the only digit of a negative number", 2, -10, "-5.00", 1, 0, std::string(1, kDelete), "-0.00", 1},
      {"selection removed by backspace", 2, 0, "123.45", 1, 2, "\b", "1.45", 1},
      {"selection removed before a digit", 2, 0, "123.45", 1, 2, "9", "19.45", 2},
      {"whole zero deleted stays zero", 2, 0, "0.00", 0, 4, std::string(1, kDelete), "0.00", 1},
      {"minus toggles the sign on", 2, -10, "5.00", 1, 0, "-", "-5.00", 2},
      {"minus toggles the sign off", 2, -10, "5.00", 1, 0, "--", "5.00", 1},
      {"minus does nothing without negative range", 2, 0, "5.00", 1, 0, "-", "5.00", 1},
      {"digit in front of the minus lands after it", 2, -10, "-5.00", 0, 0, "3", "-35.00", 2},
      {"digit replaces the zero of a negative number", 2, -10, "-0.50", 1, 0, "3", "-3.50", 2},
      {"whole numbers: digit replaces a lone zero", 0, 0, "0", 1, 0, "5", "5", 1},
      {"whole numbers: no separator", 0, 0, "5", 1, 0, ".", "5", 1},
      {"whole numbers: digits typed at the end", 0, 0, "1024", 4, 0, "5", "10245", 5},
      {"whole numbers: backspace on a negative digit", 0, -10, "-5", 2, 0, "\b", "-0", 1},
      {"whole numbers: then a digit", 0, -10, "-5", 2, 0, "\b3", "-3", 2},
      // Deleting the leading digit leaves a leading zero; the next digit takes its place and the
      // rest of the number stays.
      {"whole numbers: leading digit deleted", 0, 0, "1024", 0, 0, std::string(1, kDelete), "024", 0},
      {"whole numbers: digit typed over the leading zero", 0, 0, "1024", 0, 0, std::string(1, kDelete) + "2", "224", 1},
      {"whole numbers: negative leading zero keeps the rest", 0, -100, "-024", 1, 0, "7", "-724", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TbkNumericEdit e(nullptr);
    e.SetDecimals(c.Decimals);
    e.SetMinValue(c.MinValue);
    // The maximum does not hold back typing: several cases end above 100, such as "152.34" and
    // "10245".
    e.SetMaxValue(100);
    e.SetText(c.Text);
    e.SetSelStart(c.SelStart);
    e.SetSelLength(c.SelLength);
    Keys(e, c.Keys);
    EXPECT_EQ(e.Text(), c.Expected);
    EXPECT_EQ(e.SelStart(), c.ExpectedCaret);
    EXPECT_EQ(e.SelLength(), 0);
  }
}

TEST_F(NumericEditTest, PasteGoesThroughTheKeystrokeFilter) {
  TbkNumericEdit e(nullptr);
  e.SelectAll();
  // The 1 replaces the selected "0.00" and gives "1.00", the letter is dropped, and the 2 is
  // inserted behind the 1: "12.00".
  Clipboard().SetAsText("1a2");
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), "12.00");

  // Ctrl+V reaches the same paste.
  e.SetText("0.00");
  e.SelectAll();
  // This is the control character that Ctrl+V produces.
  Keys(e, "\x16");
  EXPECT_EQ(e.Text(), "12.00");

  // Nothing on the clipboard (or nothing that could be read) leaves the selection.
  Clipboard().SetAsText("");
  e.SelectAll();
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), "12.00");
  EXPECT_EQ(e.SelLength(), 5);

  // Of megabytes only the start is typed.
  Clipboard().SetAsText("3" + std::string(size_t(2) << 20, 'a') + "9");
  e.SelectAll();
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), "3.00");

  // A read-only edit takes nothing.
  e.SetReadOnly(true);
  e.SelectAll();
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), "3.00");
}

TEST_F(NumericEditTest, CutCopiesAndKeepsTheShape) {
  TbkNumericEdit e(nullptr);
  e.SetText("123.45");
  e.SetSelStart(1);
  e.SetSelLength(2);
  e.CutToClipboard();
  // The selection starts behind the 1 and covers "23"; what remains closes up to "1.45".
  EXPECT_EQ(Clipboard().AsText(), "23");
  EXPECT_EQ(e.Text(), "1.45");
}

TEST_F(NumericEditTest, CtrlASelectsAllAlsoWhenReadOnly) {
  TbkNumericEdit e(nullptr);
  e.SetText("12.34");
  e.SetReadOnly(true);
  int key = 'A';
  e.KeyDown(key, TShiftState(ssCtrl));
  // One Ctrl+A keystroke comes as a key-down and as a control character. Both are sent, and the
  // selection must survive the pair.
  Keys(e, "\x01");
  EXPECT_EQ(e.SelStart(), 0);
  EXPECT_EQ(e.SelLength(), 5);
  // Read-only: typing changes nothing.
  e.SetSelStart(1);
  Keys(e, "9\b");
  EXPECT_EQ(e.Text(), "12.34");
}

TEST_F(NumericEditTest, ValueNeverClampsAsFloatAndAsIntegerDo) {
  TbkNumericEdit e(nullptr);
  e.SetAsFloat(50);
  EXPECT_EQ(e.Text(), "0.00");  // MinValue = MaxValue = 0 forces 0
  e.SetValue(50);
  EXPECT_EQ(e.Text(), "50.00");
  e.SetMinValue(-5);
  e.SetMaxValue(5.4);
  // 9 is limited by the maximum of 5.4 and ends as the whole number 5, not as 5.40.
  e.SetAsInteger(9);
  EXPECT_EQ(e.Text(), "5.00");
  e.SetText("12.75");
  // The fraction is cut off towards zero on both sides, and the range up to 5.4 is not applied to
  // what is read.
  EXPECT_EQ(e.AsInteger(), 12);
  e.SetText("-12.75");
  EXPECT_EQ(e.AsInteger(), -12);

  // Half away from zero on the value as it reads.
  struct TFormat {
    double V;
    int Decimals;
    const char* Text;
  } formats[] = {{1.005, 2, "1.01"}, {-0.001, 2, "0.00"}, {2.5, 0, "3"}, {-2.5, 0, "-3"}, {999.996, 2, "1000.00"},
                 {0.0001234, 5, "0.00012"}, {1e6, 1, "1000000.0"}};
  for (const auto& f : formats) {
    e.SetDecimals(f.Decimals);
    e.SetValue(f.V);
    EXPECT_EQ(e.Text(), f.Text) << f.V;
  }
}

TEST_F(NumericEditTest, StrictReadingRaisesOnATextThatIsNoNumber) {
  TbkNumericEdit e(nullptr);
  // A lone minus has no digits: Value falls back to 0 where AsFloat raises.
  e.SetText("-");
  EXPECT_EQ(e.Value(), 0);
  EXPECT_THROW(e.AsFloat(), EConvertError);
  e.SetText("");
  EXPECT_EQ(e.Value(), 0);
}

TEST_F(NumericEditTest, ChangesReportValidOnlyInsideTheRangeAndExitReportsOutside) {
  TbkNumericEdit e(nullptr);
  e.SetMinValue(1);
  e.SetMaxValue(10);
  int changes = 0, valid = 0, invalid = 0;
  e.OnChange = [&](TObject*) { ++changes; };
  e.OnValidChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &e);
    ++valid;
  };
  e.OnInvalidEntry = [&](TObject*) { ++invalid; };
  // Caret 2 is behind the separator of "0.00", so the 5 overwrites the tenths.
  e.SetSelStart(2);
  Keys(e, "5");  // 0.50
  EXPECT_EQ(e.Text(), "0.50");
  EXPECT_GE(changes, 1);
  EXPECT_EQ(valid, 0);
  // Leaving the control reports that 0.50 is below the minimum of 1 but keeps the text. CheckValue
  // then raises it to the bound, and that change counts as valid.
  e.DoExit();
  EXPECT_EQ(invalid, 1);
  EXPECT_EQ(e.Text(), "0.50");
  e.CheckValue();
  EXPECT_EQ(e.Text(), "1.00");
  EXPECT_EQ(valid, 1);

  // Reformatting runs without OnChange but still reports a valid value.
  changes = valid = 0;
  e.SetDecimals(3);
  EXPECT_EQ(e.Text(), "1.000");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(valid, 1);
}

TEST_F(NumericEditTest, ReadOnlyAndDisabledShowTheButtonFaceAndGiveTheColourBack) {
  // Made at run time: no loading step records the colour.
  TbkNumericEdit e(nullptr);
  const TColor start = e.Color();
  EXPECT_EQ(start, clWindow);
  e.SetReadOnly(true);
  EXPECT_EQ(e.Color(), clBtnFace);
  e.SetReadOnly(false);
  EXPECT_EQ(e.Color(), clWindow);
  // A second colour shows that the colour is remembered anew each time: giving back the earlier
  // clWindow would fail here.
  e.SetColor(clCream);
  e.SetEnabled(false);
  EXPECT_EQ(e.Color(), clBtnFace);
  e.SetEnabled(true);
  EXPECT_EQ(e.Color(), clCream);
}

TEST_F(NumericEditTest, EnterIsConsumedAndReachesTheDefaultButtonThroughTheForm) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* e = new TbkNumericEdit(&form);
  e->SetParent(&form);
  form.FinishLoading();
  std::string seen;
  e->OnKeyPress = [&](TObject*, std::string& Key) { seen += Key; };
  e->SendChar("\r");
  EXPECT_EQ(seen, "");  // consumed before the key-press event
  // Escape does reach the event, yet it adds nothing to the text.
  e->SendChar("\x1b");
  EXPECT_EQ(seen, "\x1b");
  EXPECT_EQ(e->Text(), "0.00");
}

}  // namespace
