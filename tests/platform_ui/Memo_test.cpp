#include "platform/ui/Memo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "tests/support/ScratchFolder.h"

namespace {

// A memo filling most of a form, its font at the given pixels per inch.
class MemoTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    backend = &InstallHeadlessBackend();
    const int ppi = GetParam();
    form.SetBounds(0, 0, MulDiv(320, ppi, 96), MulDiv(200, ppi, 96));
    memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(10, 10, MulDiv(240, ppi, 96), MulDiv(120, ppi, 96));
    memo->SetScrollBars(ssVertical);
    memo->Font().SetName("DejaVu Sans Mono");
    memo->Font().SetPixelsPerInch(ppi);
    memo->Font().SetSize(10);
    memo->OnChange = [this](TObject*) { ++changes; };
    form.FinishLoading();
    form.Show();
    memo->SetFocus();
  }
  void Key(int K, TShiftState Shift = TShiftState()) {
    int k = K;
    memo->KeyDown(k, Shift);
  }
  void Type(const std::string& Text) {
    for (const std::string& ch : Utf8Split(Text)) backend->TypeText(form, ch);
  }
  std::string Lines(int From, int Count) {
    std::string s;
    for (int i = From; i < From + Count; ++i) s += "line " + std::to_string(i) + (i + 1 < From + Count ? "\r\n" : "");
    return s;
  }

  THeadlessBackend* backend = nullptr;
  TForm form{nullptr};
  TMemo* memo = nullptr;
  int changes = 0;
};

TEST_P(MemoTest, TypingEditsAtTheCaretWithCrLfBreaksAndReportsEveryChange) {
  Type("ab");
  backend->TypeText(form, "\r");
  Type("\xCE\xB1\xF0\x9F\x98\x80");  // a Greek letter and a code point beyond the basic plane
  EXPECT_EQ(memo->Text(), "ab\r\n\xCE\xB1\xF0\x9F\x98\x80");
  EXPECT_EQ(memo->SelStart(), 6);
  EXPECT_EQ(changes, 5);
  Key(VK_LEFT);
  Key(VK_LEFT);
  backend->TypeText(form, "\b");  // the whole line break goes in one step
  EXPECT_EQ(memo->Text(), "ab\xCE\xB1\xF0\x9F\x98\x80");
  EXPECT_EQ(memo->SelStart(), 2);
  backend->TypeText(form, "\x01");  // Ctrl+A
  EXPECT_EQ(memo->SelLength(), 4);
  Type("z");
  EXPECT_EQ(memo->Text(), "z");
  EXPECT_EQ(changes, 7);
  // Read-only: the keys move the caret but change nothing.
  memo->SetReadOnly(true);
  Type("q");
  backend->TypeText(form, "\b");
  Key(VK_DELETE);
  Key(VK_HOME);
  EXPECT_EQ(memo->Text(), "z");
  EXPECT_EQ(memo->SelStart(), 0);
  EXPECT_EQ(changes, 7);
  // Text set by code replaces everything and is reported too.
  memo->SetText("new");
  EXPECT_EQ(changes, 8);
}

// Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y as the keyboard sends them (the key down, then its control
// character): each step is one change.
TEST_P(MemoTest, UndoAndRedoKeysStepThroughTheEditsOneChangeEach) {
  memo->SetText("notes\r\nkept");
  memo->SetSelStart(5);
  Type("!!");
  backend->TypeText(form, "\x01");  // Ctrl+A, then a key over all of it
  Type("x");
  auto ctrlKey = [&](int K, bool Shift = false) {
    backend->HoldKey(VK_CONTROL, true);
    if (Shift) backend->HoldKey(VK_SHIFT, true);
    backend->KeyDown(form, K);
    backend->TypeText(form, std::string(1, char(K - 'A' + 1)));
    backend->KeyUp(form, K);
    backend->HoldKey(VK_SHIFT, false);
    backend->HoldKey(VK_CONTROL, false);
  };
  changes = 0;
  ctrlKey('Z');
  EXPECT_EQ(memo->Text(), "notes!!\r\nkept");
  EXPECT_EQ(memo->SelLength(), Utf8Length(memo->Text()));  // the selection as it was
  EXPECT_EQ(changes, 1);
  ctrlKey('Z');
  EXPECT_EQ(memo->Text(), "notes\r\nkept");
  EXPECT_EQ(memo->SelStart(), 5);
  ctrlKey('Z');  // nothing left: no change
  EXPECT_EQ(changes, 2);
  ctrlKey('Z', true);
  EXPECT_EQ(memo->Text(), "notes!!\r\nkept");
  ctrlKey('Y');
  EXPECT_EQ(memo->Text(), "x");
  EXPECT_EQ(changes, 4);
  memo->SetReadOnly(true);
  ctrlKey('Z');
  EXPECT_EQ(memo->Text(), "x");
  // The lines follow the text undone.
  memo->SetReadOnly(false);
  ctrlKey('Z');
  EXPECT_EQ(memo->LineCount(), 2);
}

// A change handler that puts other text in (as an editor refusing a stale edit does) leaves that
// text for the next keystroke to edit.
TEST_P(MemoTest, AChangeHandlerMayReplaceTheText) {
  memo->SetText("old");
  memo->SetSelStart(3);
  memo->OnChange = [this](TObject*) {
    if (memo->Text() == "old!") memo->SetText("new");
  };
  Type("!");
  EXPECT_EQ(memo->Text(), "new");
  memo->SetSelStart(3);
  Type("?");
  EXPECT_EQ(memo->Text(), "new?");
}

// Notes shown in two memos share one text: handing it out keeps the layout on it, typing into
// one copies it for itself (the layout follows the copy, also once the other lets go of the text),
// and the other keeps showing the text as it was.
TEST_P(MemoTest, MemosSharingATextEditTheirOwnCopy) {
  const std::string notes = Lines(0, 30000);  // blocks in the middle not laid out yet
  memo->SetText(notes);
  TBitmap picture;
  form.PaintToBitmap(picture);
  TMemo* other = new TMemo(&form);
  other->SetParent(&form);
  other->SetBounds(0, 0, 100, 60);
  other->SetText(memo->SharedText());
  EXPECT_EQ(&other->Text(), &memo->Text());
  const int middle = Utf8Length(notes) / 2;
  memo->SetSelStart(middle);
  memo->ScrollCaret();  // lays out the middle, from where the text is now
  form.PaintToBitmap(picture);
  changes = 0;
  Type("!");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(other->Text(), notes);
  other->SetText(std::string());
  memo->SetSelStart(middle + 20000);
  memo->ScrollCaret();
  form.PaintToBitmap(picture);
  EXPECT_EQ(memo->Text(), notes.substr(0, size_t(middle)) + "!" + notes.substr(size_t(middle)));
  EXPECT_EQ(memo->CharFromPos(memo->PosFromChar(middle + 20000)), middle + 20000);
  // The same text again, shared or not, is no change.
  memo->SetText(std::make_shared<const std::string>(memo->Text()));
  memo->SetText(memo->SharedText());
  EXPECT_EQ(changes, 1);
}

TEST_P(MemoTest, LongLinesWrapWithinTheTextAreaAndHitTestingFindsEachCharacter) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "word" + std::to_string(i) + " ";
  text += "\r\n\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C";  // a second paragraph in Cyrillic
  memo->SetText(text);
  TTextLines& lines = memo->Layout();
  ASSERT_GT(lines.LineCount(), 3);
  const int lineHeight = lines.LineHeight(0);
  for (int l = 0; l < lines.LineCount(); ++l) {
    size_t b = 0, e = 0;
    lines.LineRange(l, b, e);
    // Every wrapped line starts at a word and fits.
    if (l > 0 && b < text.find('\r')) {
      EXPECT_EQ(text[b - 1], ' ') << l;
    }
    EXPECT_LE(lines.CursorRect(e).Left, memo->TextRect().Width()) << l;
  }
  const int len = Utf8Length(text);
  for (int i = 0; i <= len; ++i) {
    if (i == len - 6) continue;  // between CR and LF: no stop of its own
    const TPoint p = memo->PosFromChar(i);
    EXPECT_EQ(memo->CharFromPos(Point(p.X + 1, p.Y + lineHeight / 2)), i) << i;
  }
  // A click puts the caret on the character under the pointer.
  const TPoint at = memo->PosFromChar(20);
  backend->Click(form, memo->Left() + at.X + 1, memo->Top() + at.Y + lineHeight / 2);
  EXPECT_EQ(memo->SelStart(), 20);
  EXPECT_EQ(memo->SelLength(), 0);
  // Without word wrap the first paragraph is one line.
  memo->SetWordWrap(false);
  EXPECT_EQ(memo->LineCount(), 2);
}

TEST_P(MemoTest, ScrollingKeepsWithinTheTextAndFollowsTheCaret) {
  memo->SetText(Lines(0, 40));
  const int count = memo->LineCount();
  ASSERT_EQ(count, 40);
  memo->LineScroll(5);
  EXPECT_EQ(memo->FirstVisibleLine(), 5);
  memo->LineScroll(-100);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
  memo->LineScroll(1000);
  const int maxTop = memo->FirstVisibleLine();
  const int visible = memo->TextRect().Height() / memo->Layout().LineHeight(0);
  EXPECT_EQ(maxTop, count - visible);
  Key(VK_HOME, TShiftState() | ssCtrl);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
  // Page Down moves the caret by a page and keeps it in view.
  Key(VK_NEXT);
  EXPECT_EQ(memo->Layout().LineOfOffset(Utf8Offset(memo->Text(), memo->SelStart())), visible);
  Key(VK_END, TShiftState() | ssCtrl);
  EXPECT_EQ(memo->FirstVisibleLine(), maxTop);
  // The caret scrolls into view only when asked.
  memo->SetSelStart(0);
  EXPECT_EQ(memo->FirstVisibleLine(), maxTop);
  memo->ScrollCaret();
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
  // The wheel scrolls three lines a notch.
  backend->Wheel(form, memo->Left() + 20, memo->Top() + 20, -120);
  EXPECT_EQ(memo->FirstVisibleLine(), 3);
}

TEST_P(MemoTest, KeyboardStepsByCharacterWordAndLineAndShiftSelects) {
  memo->SetText("alpha beta\r\nxy\r\ngamma delta");
  memo->SetSelStart(8);  // "be|ta"
  Key(VK_DOWN);          // the short line: its end
  EXPECT_EQ(memo->SelStart(), 14);
  Key(VK_DOWN);  // the goal column comes back on a long line
  EXPECT_EQ(memo->SelStart(), 24);
  Key(VK_UP, TShiftState() | ssShift);
  EXPECT_EQ(memo->SelStart(), 14);
  EXPECT_EQ(memo->SelLength(), 10);
  Key(VK_LEFT);  // collapses to the selection's start
  EXPECT_EQ(memo->SelStart(), 14);
  EXPECT_EQ(memo->SelLength(), 0);
  Key(VK_HOME);
  EXPECT_EQ(memo->SelStart(), 12);
  Key(VK_RIGHT, TShiftState() | ssCtrl | ssShift);
  EXPECT_EQ(memo->SelText(), "xy");
  Key(VK_LEFT, TShiftState() | ssCtrl);
  Key(VK_LEFT, TShiftState() | ssCtrl);  // over the line break
  EXPECT_EQ(memo->SelStart(), 10);
  Key(VK_LEFT, TShiftState() | ssCtrl);
  EXPECT_EQ(memo->SelStart(), 6);
  Key(VK_END);
  EXPECT_EQ(memo->SelStart(), 10);
  Key(VK_DELETE);  // joins the lines
  EXPECT_EQ(memo->Text(), "alpha betaxy\r\ngamma delta");
}

TEST_P(MemoTest, ClipboardCarriesPlainTextWithLfBreaks) {
  memo->SetText("one\r\ntwo");
  memo->SelectAll();
  memo->CopyToClipboard();
  EXPECT_EQ(Clipboard().AsText(), "one\ntwo");
  Clipboard().SetAsText(std::string("a\nb\r\nc\rd\0e", 11));
  memo->SetSelStart(3);
  memo->PasteFromClipboard();
  EXPECT_EQ(memo->Text(), "onea\r\nb\r\nc\r\nde\r\ntwo");
  memo->SetReadOnly(true);
  memo->SelectAll();
  memo->CutToClipboard();
  memo->PasteFromClipboard();
  EXPECT_EQ(memo->Text(), "onea\r\nb\r\nc\r\nde\r\ntwo");
  memo->SetReadOnly(false);
  backend->TypeText(form, "\x18");  // Ctrl+X
  EXPECT_EQ(memo->Text(), "");
  EXPECT_EQ(Clipboard().AsText(), "onea\nb\nc\nde\ntwo");
}

TEST_P(MemoTest, AContextRequestComesBeforeTheRightButtonsReleaseAndOnlyOnce) {
  std::vector<std::string> events;
  memo->OnContextPopup = [&](TObject*, TPoint, bool& Handled) {
    events.push_back("context");
    Handled = true;
  };
  memo->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
  backend->Click(form, memo->Left() + 20, memo->Top() + 20, mbRight);
  EXPECT_EQ(events, (std::vector<std::string>{"context", "up"}));
}

TEST_P(MemoTest, PictureOfWrappedTextWithASelection) {
  memo->SetText("The notes travel with the project: \xCE\xB1\xCE\xB2\xCE\xB3, \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C.\r\n" + Lines(1, 12));
  memo->SetSelStart(4);
  memo->SetSelLength(40);
  ASSERT_TRUE(form.SaveToPngFile((ScratchFolder() / ("memo_" + std::to_string(GetParam()) + ".png")).string()));
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, MemoTest, ::testing::Values(96, 144));

// The lines an edit leaves must be those of laying the edited text out afresh.
TEST(TextLines, EditsLayOutTheSameLinesAsTheWholeText) {
  TFont font;
  font.SetName("DejaVu Sans");
  std::mt19937 rng(7);
  const std::vector<std::string> pieces = {"a", " ", "word ", "\r", "\n", "\r\n", "\xCE\xB1\xCE\xB2", "long wrapping words here "};
  TTextModel model;
  TTextLines lines;
  lines.Reset(font, 120, "");
  for (int step = 0; step < 600; ++step) {
    const size_t a = std::uniform_int_distribution<size_t>(0, model.Text().size())(rng);
    const size_t b = std::uniform_int_distribution<size_t>(0, model.Text().size())(rng);
    model.Select(a, step % 3 == 0 ? b : a);
    if (step % 4 == 3) model.DeleteBackward();
    else model.ReplaceSelection(pieces[rng() % pieces.size()]);
    lines.ApplyEdit(model.Text(), model.LastEdit());
    TTextLines fresh;
    fresh.Reset(font, 120, model.Text());
    ASSERT_EQ(lines.LineCount(), fresh.LineCount()) << step;
    ASSERT_EQ(lines.Height(), fresh.Height()) << step;
    for (int l = 0; l < fresh.LineCount(); ++l) {
      size_t b1 = 0, e1 = 0, b2 = 0, e2 = 0;
      lines.LineRange(l, b1, e1);
      fresh.LineRange(l, b2, e2);
      ASSERT_EQ(b1, b2) << step << " line " << l;
      ASSERT_EQ(e1, e2) << step << " line " << l;
    }
  }
}

// Long notes: the lines laid out where they are looked at are those of laying out everything.
TEST(TextLines, LongNotesLaidOutWhereLookedAtMatchAFullLayout) {
  TFont font;
  font.SetName("DejaVu Sans Mono");
  std::string text;
  std::mt19937 rng(11);
  std::vector<size_t> offsets;
  for (int i = 0; text.size() < (size_t(10) << 20); ++i) {
    const unsigned kind = rng() % 4000;
    if (kind == 0) {
      // A word longer than a block (it is laid out in pieces): a point inside it is looked at.
      offsets.push_back(text.size() + 4700);
      text += std::string(5000 + rng() % 3000, 'w') + "\r\n";
    } else if (kind < 600) text += "\r\n";  // an empty line
    else if (kind < 1000) text += "\xCE\xB1\xCE\xB2 \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C\n";
    else text += "line " + std::to_string(i) + " with words that wrap at the edge of a narrow view\r\n";
  }
  text += "the end";
  TTextLines lazy, full;
  lazy.Reset(font, 300, text);
  full.Reset(font, 300, text);
  full.LayOutAll();
  ASSERT_FALSE(offsets.empty());
  offsets.insert(offsets.end(), {0, text.size() / 2, text.size()});
  for (int i = 0; i < 12; ++i) offsets.push_back(std::uniform_int_distribution<size_t>(0, text.size())(rng));
  for (size_t o : offsets) {
    SCOPED_TRACE(o);
    // Lines counted from one laid out near the offset, in both.
    lazy.Prepare(o, 400, 400);
    const int l1 = lazy.LineOfOffset(o), l2 = full.LineOfOffset(o);
    const int top1 = lazy.LineTop(l1), top2 = full.LineTop(l2);
    const TRect c1 = lazy.CursorRect(o), c2 = full.CursorRect(o);
    EXPECT_EQ(c1.Left, c2.Left);
    EXPECT_EQ(c1.Top - top1, c2.Top - top2);
    EXPECT_EQ(c1.Height(), c2.Height());
    for (int k = -5; k <= 5; ++k) {
      if (l2 + k < 0 || l2 + k >= full.LineCount()) continue;
      size_t b1 = 0, e1 = 0, b2 = 0, e2 = 0;
      lazy.LineRange(l1 + k, b1, e1);
      full.LineRange(l2 + k, b2, e2);
      ASSERT_EQ(b1, b2) << k;
      ASSERT_EQ(e1, e2) << k;
      ASSERT_EQ(lazy.LineTop(l1 + k) - top1, full.LineTop(l2 + k) - top2) << k;
      for (int x : {0, 37, 150, 299, 400}) {
        ASSERT_EQ(lazy.OffsetAt(x, lazy.LineTop(l1 + k) + 3), full.OffsetAt(x, full.LineTop(l2 + k) + 3)) << k << " " << x;
        ASSERT_EQ(lazy.OffsetOnLine(l1 + k, x), full.OffsetOnLine(l2 + k, x)) << k << " " << x;
      }
    }
  }
  // The estimate is of the right size for a scroll bar.
  EXPECT_GT(lazy.LineCount(), full.LineCount() / 2);
  EXPECT_LT(lazy.LineCount(), full.LineCount() * 2);
}

// Edits that cross blocks, paste over many of them or empty them leave the lines of laying out
// the edited text afresh.
TEST(TextLines, EditsAcrossBlocksLayOutTheSameLinesAsTheWholeText) {
  TFont font;
  font.SetName("DejaVu Sans");
  std::mt19937 rng(5);
  TTextModel model;
  std::string start;
  for (int i = 0; i < 600; ++i) start += "paragraph " + std::to_string(i) + (i % 7 ? " a few words\r\n" : "\n");
  model.SetText(start);
  TTextLines lines;
  lines.Reset(font, 150, model.Text());
  const std::string paste = start.substr(0, 9000);
  for (int step = 0; step < 120; ++step) {
    const size_t n = model.Text().size();
    const size_t a = std::uniform_int_distribution<size_t>(0, n)(rng);
    const size_t len = std::min(n - a, size_t(rng() % (step % 10 == 0 ? 12000 : 40)));
    model.Select(a, a + len);
    model.ReplaceSelection(step % 5 == 0 ? paste : step % 3 == 0 ? "" : "x\r\ny");
    lines.ApplyEdit(model.Text(), model.LastEdit());
    if (step % 10 != 9) continue;
    lines.LayOutAll();
    TTextLines fresh;
    fresh.Reset(font, 150, model.Text());
    fresh.LayOutAll();
    ASSERT_EQ(lines.LineCount(), fresh.LineCount()) << step;
    ASSERT_EQ(lines.Height(), fresh.Height()) << step;
    for (int l = 0; l < fresh.LineCount(); l += 7) {
      size_t b1 = 0, e1 = 0, b2 = 0, e2 = 0;
      lines.LineRange(l, b1, e1);
      fresh.LineRange(l, b2, e2);
      ASSERT_EQ(b1, b2) << step << " line " << l;
      ASSERT_EQ(e1, e2) << step << " line " << l;
    }
  }
  // Everything deleted: one empty line.
  model.SelectAll();
  model.ReplaceSelection("");
  lines.ApplyEdit(model.Text(), model.LastEdit());
  EXPECT_EQ(lines.LineCount(), 1);
}

// A word longer than the line breaks where it must, with nothing drawn that the text does not
// have: the picture is the one of each line's own characters drawn alone.
TEST(TextLines, AWordLongerThanTheLineBreaksWithoutAHyphen) {
  TFont font;
  font.SetName("DejaVu Sans Mono");
  const std::string text = "a supercalifragilisticexpialidocious_end word";
  TTextLines lines;
  lines.Reset(font, 90, text);
  ASSERT_GE(lines.LineCount(), 3);
  const int w = 160, h = lines.Height();
  auto picture = [&](auto Draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    Draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    std::string pixels(reinterpret_cast<const char*>(d), size_t(cairo_image_surface_get_stride(s) * h));
    cairo_surface_destroy(s);
    return pixels;
  };
  const std::string drawn = picture([&](cairo_t* cr) { lines.Draw(cr, 0, 0, 0, h, clBlack, 0, 0, clBlack, clWhite); });
  const std::string alone = picture([&](cairo_t* cr) {
    for (int l = 0; l < lines.LineCount(); ++l) {
      size_t b = 0, e = 0;
      lines.LineRange(l, b, e);
      TCanvas canvas(cr);
      canvas.Font() = font;
      canvas.Brush().Style = bsClear;
      canvas.TextOut(0, lines.LineTop(l), text.substr(b, e - b));
    }
  });
  EXPECT_TRUE(drawn == alone);
}

}  // namespace
