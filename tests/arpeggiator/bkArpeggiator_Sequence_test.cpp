// Building the note sequence from the input notes, the note order and the octave order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "core/bkRandom.h"
#include "tests/support/ArpTestSupport.h"

namespace {
using TSeq = std::vector<int>;

// Each call starts from a new arpeggiator, so no case inherits held notes or settings from
// another. The random generator is shared, so the random orders depend on the last SetRandSeed and
// on what was drawn since.
TSeq Build(TArpNoteOrder Order, const TSeq& Notes, int Octaves, TArpOctaveOrder OctaveOrder = aooUp) {
  TTestArpeggiator A;
  A.SetOctaves(Octaves);
  A.SetArpNoteOrder(Order);
  A.SetArpOctaveOrder(OctaveOrder);
  A.Hold(Notes);
  return A.Sequence();
}

TSeq Sorted(TSeq S) {
  std::sort(S.begin(), S.end());
  return S;
}
}  // namespace

TEST(bkArpeggiatorSequence, EveryNoteOrderOverTwoOctaves) {
  const TSeq CEG = {60, 64, 67};
  // The second octave adds 12 to each held note. anoUpDown plays each end once (6 notes up, 4
  // back), while anoUpDown2 repeats both ends (12 notes). The circle orders alternate between the
  // lowest and highest notes left: 60, 79, 64, 76, 67, 72. The Oct orders finish their pattern in
  // one octave before they move to the next.
  const std::pair<TArpNoteOrder, TSeq> Cases[] = {
      {anoUp, {60, 64, 67, 72, 76, 79}},
      {anoDown, {67, 64, 60, 79, 76, 72}},
      {anoUpDown, {60, 64, 67, 72, 76, 79, 76, 72, 67, 64}},
      {anoUpDown2, {60, 64, 67, 72, 76, 79, 79, 76, 72, 67, 64, 60}},
      {anoUpDownOct, {60, 64, 67, 64, 60, 72, 76, 79, 76, 72}},
      {anoUpDownCircle, {60, 79, 64, 76, 67, 72}},
      {anoUpDownCircleOct, {60, 67, 64, 72, 79, 76}},
      {anoDownUp, {79, 76, 72, 67, 64, 60, 64, 67, 72, 76}},
      {anoDownUp2, {79, 76, 72, 67, 64, 60, 60, 64, 67, 72, 76, 79}},
      {anoDownUpOct, {67, 64, 60, 64, 67, 79, 76, 72, 76, 79}},
      {anoDownUpCircle, {79, 60, 76, 64, 72, 67}},
      {anoDownUpCircleOct, {67, 60, 64, 79, 72, 76}},
      {anoAsPlayed, {60, 64, 67, 72, 76, 79}},
      {anoXross, {60, 79, 64, 76, 67, 72, 64, 76, 60, 79}},
  };
  for (const auto& [Order, Expected] : Cases) {
    EXPECT_EQ(Build(Order, CEG, 2), Expected) << "order " << int(Order);
    // Entered as E, C, G: the same, except the played order.
    if (Order != anoAsPlayed) {
      EXPECT_EQ(Build(Order, {64, 60, 67}, 2), Expected) << "order " << int(Order);
    }
  }
  // The second octave keeps the order of playing: 64, 60, 67 plus 12 is 76, 72, 79.
  EXPECT_EQ(Build(anoAsPlayed, {64, 60, 67}, 2), (TSeq{64, 60, 67, 76, 72, 79}));
}

TEST(bkArpeggiatorSequence, RandomOrdersAreSeededPermutations) {
  const TSeq All = {60, 64, 67, 72, 76, 79};
  for (TArpNoteOrder Order : {anoRandom, anoRandomOnce}) {
    SetRandSeed(7);
    TSeq First = Build(Order, {60, 64, 67}, 2);
    EXPECT_EQ(Sorted(First), All);
    SetRandSeed(7);
    EXPECT_EQ(Build(Order, {60, 64, 67}, 2), First);  // the seed makes it repeatable
  }
  for (TArpNoteOrder Order : {anoRandomOct, anoRandomOctOnce}) {
    // Several seeds, since a single shuffle could keep the octaves apart by luck.
    for (uint64_t Seed = 1; Seed < 20; ++Seed) {
      SetRandSeed(Seed);
      TSeq S = Build(Order, {60, 64, 67}, 2);
      // An assert, because the slices at begin() + 3 below would run past the end of a shorter
      // sequence.
      ASSERT_EQ(S.size(), 6u);
      EXPECT_EQ(Sorted(TSeq(S.begin(), S.begin() + 3)), (TSeq{60, 64, 67}));
      EXPECT_EQ(Sorted(TSeq(S.begin() + 3, S.end())), (TSeq{72, 76, 79}));
    }
  }
}

TEST(bkArpeggiatorSequence, OctaveOrders) {
  // One note played over three octaves shows the octave list itself.
  const std::pair<TArpOctaveOrder, TSeq> Three[] = {
      {aooUp, {0, 1, 2}},         {aooDown, {2, 1, 0}},         {aooUpDown, {0, 1, 2, 1}},
      {aooUpDown2, {0, 1, 2, 2, 1, 0}}, {aooDownUp, {2, 1, 0, 1}}, {aooDownUp2, {2, 1, 0, 0, 1, 2}},
  };
  for (const auto& [Order, Octaves] : Three) {
    TSeq Expected;
    // The octave list {2, 1, 0} becomes 84, 72, 60.
    for (int O : Octaves) Expected.push_back(60 + 12 * O);
    EXPECT_EQ(Build(anoAsPlayed, {60}, 3, Order), Expected) << "octave order " << int(Order);
  }
  // The order drawn is left open; sorted, each octave must occur exactly once.
  for (TArpOctaveOrder Order : {aooRandom, aooRandomOnce})
    EXPECT_EQ(Sorted(Build(anoAsPlayed, {60}, 3, Order)), (TSeq{60, 72, 84}));

  // One octave: the turning orders give the block once, the "2" orders twice.
  EXPECT_EQ(Build(anoUp, {60, 64, 67}, 1, aooUpDown), (TSeq{60, 64, 67}));
  EXPECT_EQ(Build(anoUp, {60, 64, 67}, 1, aooDownUp), (TSeq{60, 64, 67}));
  EXPECT_EQ(Build(anoUp, {60, 64, 67}, 1, aooUpDown2), (TSeq{60, 64, 67, 60, 64, 67}));

  // Down octaves; the orders that walk the octaves themselves ignore the octave order.
  EXPECT_EQ(Build(anoUp, {60, 64, 67}, 2, aooDown), (TSeq{72, 76, 79, 60, 64, 67}));
  // Notes and octaves both descend, so the whole run falls from 79 to 60. With the octaves going
  // up, the same note order gives 67, 64, 60, 79, 76, 72.
  EXPECT_EQ(Build(anoDown, {60, 64, 67}, 2, aooDown), (TSeq{79, 76, 72, 67, 64, 60}));
  EXPECT_EQ(Build(anoUpDownOct, {60, 64, 67}, 2, aooDown), (TSeq{72, 76, 79, 76, 72, 60, 64, 67, 64, 60}));
  EXPECT_EQ(Build(anoUpDown, {60, 64, 67}, 2, aooDown), (TSeq{60, 64, 67, 72, 76, 79, 76, 72, 67, 64}));
  EXPECT_EQ(Build(anoXross, {60, 64, 67}, 2, aooDownUp2), Build(anoXross, {60, 64, 67}, 2));
}

TEST(bkArpeggiatorSequence, OneOctaveAndOneNote) {
  // anoUpDown leaves out the closing 60 and anoUpDownOct keeps it, over a single octave as well.
  const std::pair<TArpNoteOrder, TSeq> CEG[] = {
      {anoUpDown, {60, 64, 67, 64}},
      {anoDownUp, {67, 64, 60, 64}},
      {anoUpDownOct, {60, 64, 67, 64, 60}},
      {anoUpDownCircle, {60, 67, 64}},
      {anoXross, {60, 67, 64}},
  };
  for (const auto& [Order, Expected] : CEG) EXPECT_EQ(Build(Order, {60, 64, 67}, 1), Expected) << int(Order);

  // Walks the enum by value, so an order added after anoRandomOctOnce would not be covered. With
  // one note both ends are the same note, which occurs once except in the "2" orders.
  for (int Order = anoUp; Order <= anoRandomOctOnce; ++Order) {
    bool Twice = Order == anoUpDown2 || Order == anoDownUp2;
    TSeq Expected = Twice ? TSeq{60, 60} : TSeq{60};
    EXPECT_EQ(Build(TArpNoteOrder(Order), {60}, 1), Expected) << Order;
  }
}

TEST(bkArpeggiatorSequence, XrossForThreeToSixNotes) {
  // Pairs run inward from the outer notes, then back outward without the middle: 1 4, 2 3, then 1
  // 4 again. With five notes the middle is the single 3, and both pairs return after it. Three
  // notes have no way back.
  const std::pair<TSeq, TSeq> Cases[] = {
      {{1, 2, 3}, {1, 3, 2}},
      {{1, 2, 3, 4}, {1, 4, 2, 3, 1, 4}},
      {{1, 2, 3, 4, 5}, {1, 5, 2, 4, 3, 2, 4, 1, 5}},
      {{1, 2, 3, 4, 5, 6}, {1, 6, 2, 5, 3, 4, 2, 5, 1, 6}},
  };
  for (const auto& [Notes, Expected] : Cases) EXPECT_EQ(Build(anoXross, Notes, 1), Expected);
}

TEST(bkArpeggiatorSequence, SameNoteOnTwoChannelsOccursTwiceWithItsOwnTag) {
  for (int Order = anoUp; Order <= anoRandomOctOnce; ++Order) {
    TTestArpeggiator A;
    A.SetOctaves(1);
    A.SetArpNoteOrder(TArpNoteOrder(Order));
    // One update around the three notes, so the list reports them as a single change.
    A.InputNoteList().BeginUpdate();
    A.InputNoteList().Add(0, 60, 100);
    A.InputNoteList().Add(1, 60, 90);
    A.InputNoteList().Add(0, 64, 80);
    A.InputNoteList().EndUpdate();
    std::map<int, int> CountByTag;  // entries of note 60 per input position
    TSeq S = A.Sequence(), T = A.Tags();
    for (size_t i = 0; i < S.size(); ++i) {
      if (S[i] == 60) ++CountByTag[T[i]];
      EXPECT_EQ(A.InputNoteList().Items(T[i])->NoteNo(), S[i]);  // each entry tagged with its own note
    }
    // Checked before the lines below, whose operator[] would add a missing tag to the map and hide
    // it.
    EXPECT_EQ(CountByTag.size(), 2u) << Order;  // both input notes sound
    // Only the turning orders drop one end copy, so the two counts differ by at most one.
    EXPECT_LE(std::abs(CountByTag[0] - CountByTag[1]), 1) << Order;
  }
}

TEST(bkArpeggiatorSequence, RestsAndNotesAboveTheRange) {
  TTestArpeggiator A;
  A.SetOctaves(1);
  A.SetRest(2);
  A.Hold({60, 64, 67});
  EXPECT_EQ(A.Sequence(), (TSeq{60, 64, 67, -1, -1}));
  // Rests carry tag 0, the same as the first input note, so a tag means something only where the
  // note is not -1.
  EXPECT_EQ(A.Tags(), (TSeq{0, 1, 2, 0, 0}));
  EXPECT_EQ(Build(anoUp, {120}, 2), (TSeq{120, 132}));  // left for the step to silence
}

TEST(bkArpeggiatorSequence, RandomOctaveSpreadStaysWithinFiveOctaves) {
  std::set<size_t> Seen4, Seen5;
  // With one held note the sequence length is the number of octaves. Forty seeds give both draws a
  // chance to turn up, as Seen4 must contain 4 and 5.
  for (uint64_t Seed = 1; Seed <= 40; ++Seed) {
    SetRandSeed(Seed);
    TTestArpeggiator A;
    A.SetOctaves(4);
    A.SetOctavesRandom(3);  // only 0..1 extra
    A.Hold({60});
    Seen4.insert(A.Sequence().size());
    // This has to rebuild the sequence of the note already held; otherwise a length of 4 would end
    // up in Seen5.
    A.SetOctaves(5);
    Seen5.insert(A.Sequence().size());
  }
  EXPECT_EQ(Seen4, (std::set<size_t>{4, 5}));
  EXPECT_EQ(Seen5, (std::set<size_t>{5}));
}

TEST(bkArpeggiatorSequence, RestartOffResumesAfterTheLastNote) {
  struct TCase {
    bool Restart;
    int LastIndex;   // position of the step that sounded last
    int Rest;
    int Added;
    int Expected;    // NoteIndex after the change
  };
  // Over two octaves 67 stands at index 2. Adding 62 gives 60, 62, 64, 67, 72 and so on, which
  // moves 67 to index 3, and the position follows it. A result of -1 means no position was kept.
  // In the third case index 6 is the rest behind the six notes.
  const TCase Cases[] = {
      {false, 2, 0, 62, 3},   // after 67 comes 72
      {true, 2, 0, 62, -1},
      {false, 6, 1, 62, -1},  // the last step was a rest
      {false, -1, 0, 62, -1}, // nothing played yet
  };
  for (const TCase& C : Cases) {
    TTestArpeggiator A;
    A.SetRestart(C.Restart);
    A.SetRest(C.Rest);
    A.Hold({60, 64, 67});
    // Set by hand instead of playing up to this step; the Add below causes the rebuild that moves
    // it.
    A.NoteIndex = C.LastIndex;
    A.InputNoteList().Add(0, C.Added, 100);
    EXPECT_EQ(A.NoteIndex, C.Expected);
  }
  TTestArpeggiator A;
  A.Hold({60, 64, 67});
  A.NoteIndex = 2;
  A.InputNoteList().Add(0, 62, 100);
  EXPECT_EQ(A.Sequence(), (TSeq{60, 62, 64, 67, 72, 74, 76, 79}));
  A.NoteIndex = 1;  // 62, which goes away
  A.InputNoteList().Remove(62);
  // The position belongs to the note and not to the index: index 1 still exists and now holds 64,
  // but with 62 gone there is nothing to resume after.
  EXPECT_EQ(A.NoteIndex, -1);
}

TEST(bkArpeggiatorSequence, EmptyInputLeavesTheSequenceToTheInputReaction) {
  TTestArpeggiator A;
  A.Hold({60});
  A.InputNoteList().BeginUpdate();  // no report yet
  A.InputNoteList().Clear();
  // Even a direct rebuild keeps the old sequence while the list is empty. The 60 and 72 stay until
  // EndUpdate reports the change, and the reaction to that report clears them.
  A.BuildNoteIndexList(true);
  EXPECT_EQ(A.Sequence(), (TSeq{60, 72}));
  A.InputNoteList().EndUpdate();
  EXPECT_TRUE(A.Sequence().empty());
}
