/*
 * Checks the note list through its public calls: text output, adding, removing, lookup,
 * comparison, change reports and item reuse. Each test builds its own lists, so the one thing
 * shared between tests is the global LowestOctaveOffset, which a scope guard sets and puts back to
 * 0. Item pointers returned by Add are compared to tell an existing note from a new one.
 */
#include "arpeggiator/bkMidiNoteList.h"

#include <gtest/gtest.h>

#include "core/bkMidiCommon.h"

namespace {
struct TOffsetGuard {
  explicit TOffsetGuard(int8_t Offset) { LowestOctaveOffset = Offset; }
  // Resets to 0, not to the earlier value, so nested guards would lose the outer offset.
  ~TOffsetGuard() { LowestOctaveOffset = 0; }
};
}  // namespace

TEST(bkMidiNoteList, TextFollowsListOrderAndOctaveOffset) {
  struct TCase {
    std::vector<int> Notes;
    int8_t Offset;
    std::string Text;
  };
  // The octave is the note divided by 12 plus the offset: 60 gives 5, shown as 3 with offset -2.
  const TCase Cases[] = {
      {{60, 64, 67}, -2, "C3 - E3 - G3"},
      {{60, 64, 67}, 0, "C5 - E5 - G5"},
      {{63}, -2, "D#3"},
      {{0}, -2, "C\xE2\x88\x92" "2"},  // U+2212, not a hyphen
      {{67, 60}, -2, "G3 - C3"},
      {{}, -2, ""},
  };
  for (const TCase& C : Cases) {
    TOffsetGuard Guard(C.Offset);
    TMidiNoteList L;
    for (int N : C.Notes) L.Add(N);
    EXPECT_EQ(L.Text(), C.Text);
  }
}

TEST(bkMidiNoteList, KeyedAddsAndDuplicates) {
  TMidiNoteList L;
  TMidiNoteItem* A = L.Add(0, 60, 100);
  EXPECT_EQ(L.Add(0, 60, 90), A);  // same channel and note: nothing added
  EXPECT_EQ(A->Velocity(), 100);
  EXPECT_EQ(L.Count(), 1);
  TMidiNoteItem* B = L.Add(1, 60, 100);  // other channel
  EXPECT_NE(B, A);
  EXPECT_EQ(L.Add(60), A);  // any channel
  EXPECT_EQ(L.Count(), 2);

  TMidiNoteItem* C = L.Add(1000.0, 2, 62, 80, 512.0);
  EXPECT_EQ(C->SamplePos(), 1000.0);
  EXPECT_EQ(C->Length(), 512.0);
  EXPECT_EQ(C->BaseChannel(), 1);  // creation value

  // With duplicates on, both forms of Add append even for a note already present: 3 + 2 = 5.
  L.SetDuplicates(true);
  L.Add(0, 60, 100);
  L.Add(60);
  EXPECT_EQ(L.Count(), 5);
}

TEST(bkMidiNoteList, RemoveFindContainsEqual) {
  TMidiNoteList L;
  L.SetDuplicates(true);
  L.Add(0, 60, 100);
  L.Add(1, 60, 100);
  L.Add(0, 64, 100)->SetBaseNoteNo(60);
  L.Items(1)->SetBaseNoteNo(60);
  EXPECT_EQ(L.FindNote(1, 60), 1);
  // Item 0 plays note 60 but is skipped: adding a note does not make it its own base note.
  EXPECT_EQ(L.FindBaseNote(60), 1);
  EXPECT_TRUE(L.Remove(60));  // only the first
  EXPECT_EQ(L.Count(), 2);
  EXPECT_EQ(L.Items(0)->Channel(), 1);
  EXPECT_FALSE(L.Remove(61));
  // Both remaining items have base note 60, and one call removes them both, unlike Remove.
  EXPECT_TRUE(L.RemoveByBaseNote(60));
  EXPECT_EQ(L.Count(), 0);
  EXPECT_FALSE(L.RemoveByBaseNote(60));

  TMidiNoteList Empty1, Empty2;
  EXPECT_FALSE(Empty1.Contains(Empty2));
  EXPECT_FALSE(Empty1.EqualTo(Empty2));
  TMidiNoteList X, Y;
  X.Add(0, 60, 1);
  X.Add(0, 64, 1);
  Y.Add(5, 64, 1);
  Y.Add(5, 60, 1);
  EXPECT_TRUE(X.Contains(Y));  // channels ignored
  EXPECT_TRUE(X.EqualTo(Y));
  Y.Add(5, 67, 1);
  // True although Y has an extra 67: the question is whether X's notes are all in Y.
  EXPECT_TRUE(X.Contains(Y));
  EXPECT_FALSE(X.EqualTo(Y));

  X.SetValueCustom1(7);
  X.Reset();
  EXPECT_EQ(X.Count(), 0);
  EXPECT_EQ(X.ValueCustom1(), 0);
}

TEST(bkMidiNoteList, UpdateReportsAfterFieldsAreSetAndOncePerBracket) {
  TMidiNoteList L;
  std::vector<int> Seen;  // velocity of the last item at each report, -1 when empty
  L.SetOnUpdate([&](TMidiNoteItem*) { Seen.push_back(L.Count() ? L.Items(L.Count() - 1)->Velocity() : -1); });

  L.Add(0, 60, 100);
  ASSERT_EQ(Seen, std::vector<int>{100});  // the handler sees the new note's velocity

  Seen.clear();
  // Brackets nest: the inner EndUpdate stays silent, and the outer one reports once, when the last
  // velocity is 80.
  L.BeginUpdate();
  L.Add(0, 62, 90);
  L.BeginUpdate();
  L.Add(0, 64, 80);
  L.EndUpdate();
  EXPECT_TRUE(Seen.empty());
  L.EndUpdate();
  EXPECT_EQ(Seen, std::vector<int>{80});

  Seen.clear();
  L.Add(0, 60, 1);  // already there: no change, no report
  L.Remove(62);
  L.Clear();
  L.Clear();        // clearing an empty list is no change
  // Removing 62 leaves 64 last, hence 80; the first Clear gives -1.
  EXPECT_EQ(Seen, (std::vector<int>{80, -1}));
}

TEST(bkMidiNoteList, ReusedItemsStartAtCreationValues) {
  TMidiNoteList L;
  TMidiNoteItem* A = L.Add(3, 60, 100, 10.0, 5);
  // Channel 3 and tag 9 differ from the creation values, so anything left over would show in B.
  A->SetTag1(9);
  L.Remove(60);
  TMidiNoteItem* B = L.Add(61);
  EXPECT_EQ(B->Channel(), 0);
  EXPECT_EQ(B->Tag1(), 0);
  EXPECT_EQ(B->Offset(), 0);
  EXPECT_EQ(B->BaseChannel(), 1);
}
