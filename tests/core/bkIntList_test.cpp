#include "core/bkIntList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/bkRandom.h"

namespace {

using TPairs = std::vector<std::pair<int, int>>;  // (value, tag)

TPairs Pairs(const TbkIntList& L) {
  TPairs R;
  for (int I = 0; I < L.Count(); ++I) R.emplace_back(L.Items(I), L.GetItemTag(I));
  return R;
}

TbkIntList Make(const TPairs& P) {
  TbkIntList L;
  for (auto [V, T] : P) L.Add(V, T);
  return L;
}

}  // namespace

TEST(bkIntList, AddAppendInsertFind) {
  TbkIntList L;
  EXPECT_EQ(L.Tag(), 0);
  EXPECT_EQ(L.Add(7), 0);
  EXPECT_EQ(L.Add(7, 3), 1);
  L.Add({1, 2});
  TbkIntList Other = Make({{9, 90}, {8, 80}});
  L.Append(Other);
  L.Insert(0, 5);
  L.Insert(L.Count(), 6);
  EXPECT_EQ(Pairs(L), (TPairs{{5, 0}, {7, 0}, {7, 3}, {1, 0}, {2, 0}, {9, 90}, {8, 80}, {6, 0}}));
  EXPECT_EQ(L.Find(7), 1);
  EXPECT_EQ(L.IndexOf(8), 6);
  EXPECT_EQ(L.Find(4), -1);
  EXPECT_FALSE(L.InList(4));
  EXPECT_TRUE(L.InList(6));
  L.Exchange(0, 7);
  EXPECT_EQ(L.Items(0), 6);
  EXPECT_EQ(L.ItemTag(7), 0);
  L.Append(L);
  EXPECT_EQ(L.Count(), 16);
  EXPECT_THROW(L.Items(16), EListError);
  EXPECT_THROW(L.GetItemTag(-1), EListError);
  EXPECT_THROW(L.Insert(17, 0), EListError);
  EXPECT_THROW(L.Exchange(0, 16), EListError);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

TEST(bkIntList, SortOrdersEqualValuesAsTheQuicksortLeavesThem) {
  // Tags a..d as 1..4. A stable sort would give the 3s as a, c; the quicksort leaves c, a.
  TPairs Input{{3, 1}, {1, 2}, {3, 3}, {2, 4}};
  TbkIntList Up = Make(Input);
  Up.Sort();
  EXPECT_EQ(Pairs(Up), (TPairs{{1, 2}, {2, 4}, {3, 3}, {3, 1}}));
  TbkIntList Down = Make(Input);
  Down.SortDesc();
  EXPECT_EQ(Pairs(Down), (TPairs{{3, 3}, {3, 1}, {2, 4}, {1, 2}}));
  // The list does not stay sorted.
  Up.Add(0, 9);
  EXPECT_EQ(Up.Items(4), 0);
}

TEST(bkIntList, SortOfNotesHeldTwice) {
  // Notes 60, 64, 60, 67, 64 from input slots 0..4 (orders worked through by hand): the tag order of
  // equal notes is part of the sequence the arpeggiator plays, and the descending sort of a sorted
  // list is not its reverse.
  TbkIntList L = Make({{60, 0}, {64, 1}, {60, 2}, {67, 3}, {64, 4}});
  L.Sort();
  EXPECT_EQ(Pairs(L), (TPairs{{60, 2}, {60, 0}, {64, 4}, {64, 1}, {67, 3}}));
  L.SortDesc();
  EXPECT_EQ(Pairs(L), (TPairs{{67, 3}, {64, 1}, {64, 4}, {60, 2}, {60, 0}}));
}

TEST(bkIntList, SortLeavesShortListsAlone) {
  for (const TPairs& P : {TPairs{}, TPairs{{5, 1}}}) {
    TbkIntList L = Make(P);
    L.Sort();
    EXPECT_EQ(Pairs(L), P);
    L.SortDesc();
    EXPECT_EQ(Pairs(L), P);
    L.Shuffle();
    EXPECT_EQ(Pairs(L), P);
  }
}

TEST(bkIntList, SortsLargerListsCorrectly) {
  SetRandSeed(7);
  TbkIntList L;
  for (int I = 0; I < 500; ++I) L.Add(Random(40), I);
  L.Sort();
  for (int I = 1; I < L.Count(); ++I) ASSERT_LE(L.Items(I - 1), L.Items(I));
  L.SortDesc();
  for (int I = 1; I < L.Count(); ++I) ASSERT_GE(L.Items(I - 1), L.Items(I));
}

TEST(bkIntList, ShuffleExchangesEachPositionWithOneDrawnFromTheWholeList) {
  TbkIntList L = Make({{10, 0}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}});
  SetRandSeed(12345);
  std::vector<int> Draws;
  for (int I = 0; I < L.Count(); ++I) Draws.push_back(Random(L.Count()));
  TPairs Expected = Pairs(L);
  for (int I = 0; I < L.Count(); ++I) std::swap(Expected[I], Expected[Draws[I]]);
  SetRandSeed(12345);
  L.Shuffle();
  EXPECT_EQ(Pairs(L), Expected);
}

TEST(bkIntList, ShuffleOrdersAreNotAllEquallyLikely) {
  // With three items the 27 draw triples map onto six orders unevenly (5, 5, 4, 4, 5, 4 of them):
  // the identity comes out 4 times in 27, (1, 0, 2) 5 times.
  SetRandSeed(99);
  int Identity = 0, Swapped = 0;
  const int Runs = 270000;
  for (int R = 0; R < Runs; ++R) {
    TbkIntList L;
    L.Add({0, 1, 2});
    L.Shuffle();
    if (L.Items(0) == 0 && L.Items(1) == 1) ++Identity;
    if (L.Items(0) == 1 && L.Items(1) == 0) ++Swapped;
  }
  EXPECT_NEAR(Identity, Runs * 4 / 27, 1500);
  EXPECT_NEAR(Swapped, Runs * 5 / 27, 1500);
}
