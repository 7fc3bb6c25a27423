#include "platform/ui/TextModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TTextModel Model(const std::string& Text, size_t Caret = 0) {
  TTextModel m;
  m.SetText(Text);
  m.MoveTo(Caret, false);
  return m;
}

TEST(TextModel, CharactersCountCodePointsAndALineBreakAsTwo) {
  // "a", CR, LF, U+00E9 (2 bytes), U+1F600 (4 bytes, beyond the basic plane), "b"
  TTextModel m = Model("a\r\n\xC3\xA9\xF0\x9F\x98\x80" "b");
  EXPECT_EQ(m.Length(), 6);
  m.SetSelStart(4);
  EXPECT_EQ(m.Caret(), 5u);
  m.SetSelLength(1);
  EXPECT_EQ(m.SelText(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(m.SelStart(), 4);
  EXPECT_EQ(m.SelLength(), 1);
  // A position between CR and LF is no stop: the caret goes before the break.
  m.SetSelStart(2);
  EXPECT_EQ(m.CaretPos(), 1);
  // Out of range: clamped.
  m.SetSelStart(99);
  EXPECT_EQ(m.CaretPos(), 6);
  m.SetSelStart(-3);
  EXPECT_EQ(m.CaretPos(), 0);
  m.SetSelLength(99);
  EXPECT_EQ(m.SelLength(), 6);
}

// Long ASCII runs are counted several bytes at a time: every position agrees with a walk code point
// by code point, next to multi-byte characters and broken sequences and at the text's end.
TEST(TextModel, CharacterPositionsInLongTextAgreeWithAWalkByCodePoint) {
  std::string text;
  for (const int run : {0, 7, 8, 9, 16, 17, 3, 25})
    text += std::string(size_t(run), 'a') + "\xC3\xA9" + std::string(size_t(run), 'b') + "\xE4\xB8" + "\r\n";
  text += "\x80\xF0\x9F\x98\x80" + std::string(13, 'z');
  TTextModel m = Model(text);
  std::vector<size_t> starts;  // of each code point, then the end
  for (size_t i = 0; i < text.size(); i = Utf8NextOffset(text, i)) starts.push_back(i);
  starts.push_back(text.size());
  EXPECT_EQ(m.Length(), int(starts.size()) - 1);
  for (size_t o = 0, k = 0; o <= text.size(); ++o) {
    while (starts[k] < o) ++k;
    ASSERT_EQ(m.CharIndexOfOffset(o), int(k)) << o;
  }
  for (size_t k = 0; k < starts.size(); ++k) ASSERT_EQ(m.OffsetOfCharIndex(int(k)), starts[k]) << k;
  EXPECT_EQ(m.OffsetOfCharIndex(int(starts.size()) + 5), text.size());
}

TEST(TextModel, CharacterStepsNeverSplitACodePointOrALineBreak) {
  const std::string t = "a\r\n\xF0\x9F\x98\x80z";
  const TTextModel m = Model(t);
  struct Step { size_t From, Next, Prev; };
  for (const Step s : {Step{0, 1, 0}, Step{1, 3, 0}, Step{3, 7, 1}, Step{7, 8, 3}, Step{8, 8, 7},
                       Step{5, 7, 1} /* inside the emoji: from its start */}) {
    EXPECT_EQ(m.NextChar(s.From), s.Next) << s.From;
    EXPECT_EQ(m.PrevChar(s.From), s.Prev) << s.From;
  }
  // A truncated sequence counts as one step up to where it breaks.
  const TTextModel broken = Model("x\xE2\x82y");
  EXPECT_EQ(broken.Length(), 3);
  EXPECT_EQ(broken.NextChar(1), 3u);
  EXPECT_EQ(broken.PrevChar(3), 1u);
}

TEST(TextModel, WordStepsStopAtWordStartsAndLineBreaks) {
  //                    0123456789012345678
  const std::string t = "one  two,, three\r\nfour";
  const TTextModel m = Model(t);
  struct Step { size_t From, Next, Prev; };
  for (const Step s : {Step{0, 5, 0}, Step{2, 5, 0}, Step{5, 8, 0}, Step{8, 11, 5}, Step{11, 16, 8},
                       Step{16, 18, 11}, Step{18, 22, 16}, Step{20, 22, 18}, Step{22, 22, 18}}) {
    EXPECT_EQ(m.NextWord(s.From), s.Next) << s.From;
    EXPECT_EQ(m.PrevWord(s.From), s.Prev) << s.From;
  }
  // Letters of any script make words.
  const TTextModel greek = Model("\xCE\xB1\xCE\xB2 \xCE\xB3");
  EXPECT_EQ(greek.NextWord(0), 5u);
  size_t b = 0, e = 0;
  greek.WordAt(2, b, e);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(e, 4u);
}

TEST(TextModel, ReplacingAndDeletingEditTheSelectionAndReportTheRange) {
  TTextModel m = Model("ab\r\ncd", 4);
  EXPECT_TRUE(m.DeleteBackward());  // the whole line break goes
  EXPECT_EQ(m.Text(), "abcd");
  EXPECT_EQ(m.CaretPos(), 2);
  EXPECT_EQ(m.LastEdit().Start, 2u);
  EXPECT_EQ(m.LastEdit().OldLength, 2u);
  m.Select(1, 3);
  m.ReplaceSelection("\xF0\x9F\x98\x80");
  EXPECT_EQ(m.Text(), "a\xF0\x9F\x98\x80" "d");
  EXPECT_EQ(m.CaretPos(), 2);
  EXPECT_FALSE(m.HasSelection());
  EXPECT_EQ(m.LastEdit().NewLength, 4u);
  EXPECT_TRUE(m.DeleteBackward());
  EXPECT_EQ(m.Text(), "ad");
  m.MoveTo(2, false);
  EXPECT_FALSE(m.DeleteForward());
  m.MoveTo(0, false);
  EXPECT_FALSE(m.DeleteBackward());
  EXPECT_TRUE(m.DeleteForward());
  EXPECT_EQ(m.Text(), "d");
}

TEST(TextModel, NewTextKeepsTheCaretCharacterWhereItStillExists) {
  TTextModel m = Model("\xC3\xA9\xC3\xA9\xC3\xA9", 4);
  m.SetText("abcdef");
  EXPECT_EQ(m.CaretPos(), 2);
  m.SetText("a");
  EXPECT_EQ(m.CaretPos(), 1);
  EXPECT_EQ(m.LastEdit().OldLength, 6u);
}

// A script of edits, then undo and redo stepping back through what the history kept: each step
// gives back the text and the selection as they were.
TEST(TextModel, UndoAndRedoStepThroughTypedRunsAndWholeReplacements) {
  struct TCase {
    const char* Name;
    std::function<void(TTextModel&)> Edits;
    std::vector<std::string> Back;  // the text after each undo, the last one the starting text
  };
  auto typed = [](TTextModel& m, const std::string& s) {
    for (const std::string& c : Utf8Split(s)) m.ReplaceSelection(c, TTextModel::ekTyping);
  };
  const std::vector<TCase> cases = {
      {"a typed run is one step", [&](TTextModel& m) { typed(m, "xyz"); }, {"start"}},
      {"a caret move ends the run",
       [&](TTextModel& m) {
         typed(m, "ab");
         m.MoveTo(0, false);
         typed(m, "c");
       },
       {"startab", "start"}},
      {"select all and a key is one step",
       [&](TTextModel& m) {
         m.SelectAll();
         typed(m, "qw");
       },
       {"start"}},
      {"a paste after typing is a step of its own",
       [&](TTextModel& m) {
         typed(m, "ab");
         m.ReplaceSelection("PASTE");
         typed(m, "c");
       },
       {"startabPASTE", "startab", "start"}},
      {"backspaces and deletes at one caret make a run, typing ends it",
       [&](TTextModel& m) {
         m.MoveTo(3, false);
         m.DeleteBackward();
         m.DeleteBackward();
         m.DeleteForward();
         typed(m, "Z");
         m.DeleteBackward();
       },
       {"sZt", "st", "start"}},
      {"a line break and characters beyond the basic plane undo whole",
       [&](TTextModel& m) {
         m.MoveTo(5, false);
         m.ReplaceSelection("\r\n");
         typed(m, "\xF0\x9F\x98\x80\xC3\xA9");
         m.DeleteBackward();
         m.DeleteBackward();
         m.DeleteBackward();
       },
       {"start\r\n\xF0\x9F\x98\x80\xC3\xA9", "start\r\n", "start"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTextModel m = Model("start", 5);
    c.Edits(m);
    const std::string end = m.Text();
    const size_t endCaret = m.Caret();
    std::vector<std::string> back;
    while (m.Undo()) back.push_back(m.Text());
    EXPECT_EQ(back, c.Back);
    EXPECT_EQ(m.Text(), "start");
    EXPECT_FALSE(m.CanUndo());
    while (m.Redo()) {
    }
    EXPECT_EQ(m.Text(), end);
    EXPECT_EQ(m.Caret(), endCaret);
    EXPECT_EQ(m.LastEdit().Start + m.LastEdit().NewLength <= m.Text().size(), true);
  }
}

TEST(TextModel, UndoRestoresTheSelectionAndANewEditDropsWhatWasUndone) {
  TTextModel m = Model("one two three");
  m.Select(8, 4);  // "two " selected backwards
  m.ReplaceSelection("2 ", TTextModel::ekTyping);
  ASSERT_TRUE(m.Undo());
  EXPECT_EQ(m.Text(), "one two three");
  EXPECT_EQ(m.Anchor(), 8u);
  EXPECT_EQ(m.Caret(), 4u);
  EXPECT_EQ(m.LastEdit().Start, 4u);
  EXPECT_EQ(m.LastEdit().OldLength, 2u);
  EXPECT_EQ(m.LastEdit().NewLength, 4u);
  ASSERT_TRUE(m.Redo());
  EXPECT_EQ(m.Text(), "one 2 three");
  EXPECT_EQ(m.Caret(), 6u);
  ASSERT_TRUE(m.Undo());
  m.MoveTo(0, false);
  m.ReplaceSelection("0 ");
  EXPECT_FALSE(m.CanRedo());
  // Text from outside starts a new history.
  m.SetText("other");
  EXPECT_FALSE(m.CanUndo());
  EXPECT_FALSE(m.Undo());
}

// A text handed in shared is shown where it is and never changed: the first edit works on a copy,
// and undo comes back to the text as it was; the text handed out shared is the model's own.
TEST(TextModel, ASharedTextIsCopiedOnlyAtTheFirstEdit) {
  auto notes = std::make_shared<const std::string>("one two");
  TTextModel m;
  m.SetText(notes);
  EXPECT_EQ(&m.Text(), notes.get());
  m.MoveTo(3, false);
  m.ReplaceSelection("!", TTextModel::ekTyping);
  EXPECT_EQ(*notes, "one two");
  EXPECT_EQ(m.Text(), "one! two");
  ASSERT_TRUE(m.Undo());
  EXPECT_EQ(m.Text(), "one two");
  EXPECT_EQ(m.Caret(), 3u);

  const std::shared_ptr<const std::string> out = m.SharedText();
  EXPECT_EQ(&m.Text(), out.get());
  EXPECT_EQ(m.SharedText(), out);
  ASSERT_TRUE(m.Redo());
  EXPECT_EQ(*out, "one two");
  EXPECT_EQ(m.Text(), "one! two");
  m.SetText(std::shared_ptr<const std::string>());
  EXPECT_EQ(m.Text(), "");
}

}  // namespace
