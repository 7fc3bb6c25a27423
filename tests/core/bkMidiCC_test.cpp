#include "core/bkMidiCC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(bkMidiCC, OneCCPerParameterInTheOrderFirstAssigned) {
  TMidiCCList list;
  list.Add(3, "Gate", 74);
  const TMidiCCItem* again = list.Add(3, "renamed", 20);
  list.Add(5, "Swing", 74);

  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(again, list.Items(0));
  EXPECT_EQ(list.Items(0)->CC(), 20);
  EXPECT_EQ(list.Items(0)->ParameterName(), "Gate");  // the first name stays
  EXPECT_EQ(list.Items(1)->ParameterIndex(), 5);

  EXPECT_EQ(list.Find(5), 1);
  EXPECT_EQ(list.Find(4), -1);
  EXPECT_EQ(list.FindCC(74), 1);
  EXPECT_EQ(list.FindCC(20), 0);
  EXPECT_EQ(list.FindCC(1), -1);

  list.SetItems(1, TMidiCCItem(7, "Rate", 1));
  EXPECT_EQ(list.Items(1)->ParameterName(), "Rate");
  EXPECT_EQ(list.Find(7), 1);

  list.Delete(0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->ParameterName(), "Rate");
  EXPECT_THROW(list.Items(1), std::out_of_range);
  EXPECT_THROW(list.Delete(-1), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// The audio thread's view: the parameters a CC drives, in the order it drives them.
std::vector<int> Driven(const TMidiCCList& List, int CC) {
  std::vector<int> result;
  List.ForEachAssigned(CC, [&](int Index) { result.push_back(Index); });
  return result;
}

std::string NameOf(int Index) { return "P" + std::to_string(Index); }

TEST(bkMidiCC, ALearnedCCDrivesAtOnceAndJoinsTheItemsAtTheNextGuard) {
  TMidiCCList list;
  list.SetParameterNames(NameOf);
  list.Add(3, "Gate", 74);
  list.Add(4, "Rate", 74);
  EXPECT_EQ(Driven(list, 74), (std::vector<int>{3, 4}));

  // Learned on the audio thread, not yet taken by the other side.
  ASSERT_TRUE(list.Learn(5, 74));
  ASSERT_TRUE(list.Learn(3, 20));  // an item's CC changes, it keeps its place
  ASSERT_TRUE(list.Learn(6, 20));
  ASSERT_TRUE(list.Learn(5, 21));  // the newer learn of a parameter counts
  EXPECT_EQ(Driven(list, 74), (std::vector<int>{4}));
  EXPECT_EQ(Driven(list, 20), (std::vector<int>{3, 6}));
  EXPECT_EQ(Driven(list, 21), (std::vector<int>{5}));
  EXPECT_TRUE(Driven(list, 1).empty());
  EXPECT_FALSE(list.ForEachAssigned(1, [](int) {}));

  // Taken: the same assignments, now items in the order first learned, with their names.
  ASSERT_EQ(list.Count(), 4);
  const char* names[] = {"Gate", "Rate", "P5", "P6"};
  const int ccs[] = {20, 74, 21, 20};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.Items(i)->ParameterName(), names[i]);
    EXPECT_EQ(list.Items(i)->CC(), ccs[i]);
  }
  EXPECT_EQ(Driven(list, 20), (std::vector<int>{3, 6}));
  EXPECT_EQ(Driven(list, 21), (std::vector<int>{5}));

  // A reset drops what was learned before it, taken or not.
  ASSERT_TRUE(list.Learn(7, 30));
  list.Clear();
  EXPECT_TRUE(Driven(list, 30).empty());
  EXPECT_TRUE(Driven(list, 20).empty());
  EXPECT_EQ(list.Count(), 0);
}

TEST(bkMidiCC, LearnedCCsWaitUpToTheQueuesSize) {
  TMidiCCList list;
  for (int i = 0; i < TMidiCCList::MaxLearned; ++i) ASSERT_TRUE(list.Learn(i, i % 128));
  EXPECT_FALSE(list.Learn(99, 1));  // refused whole: the learn does not happen
  EXPECT_EQ(Driven(list, 1), (std::vector<int>{1}));
  list.Collect();
  EXPECT_EQ(list.Count(), TMidiCCList::MaxLearned);
  EXPECT_TRUE(list.Learn(99, 1));
  EXPECT_EQ(Driven(list, 1), (std::vector<int>{1, 99}));
}

// The audio thread drives and learns while the editor's side adds, removes and clears: it only ever
// sees whole tables (each CC drives only its own parameters, each once), and under the sanitizers
// no table is read after it was freed.
TEST(bkMidiCC, TheAudioThreadReadsWholeTablesWhileTheEditorThreadChangesThem) {
  TMidiCCList list;
  list.SetParameterNames(NameOf);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, drives{0};
  std::thread audio([&] {
    for (int i = 0; i < 20000; ++i) {
      const int cc = i % 4;
      bool seen[200] = {};
      list.ForEachAssigned(cc, [&](int Index) {
        if (Index < 0 || Index >= 200 || Index % 4 != cc || seen[Index]) ++torn;
        else seen[Index] = true;
        ++drives;
      });
      if (i % 97 == 0) list.Learn(100 + 4 * (i % 7), 0);
    }
    done = true;
  });
  for (int round = 0; !done; ++round) {
    {
      TMidiCCList::TGuard guard = list.Lock();
      for (int p = 0; p < 12; ++p) list.Add(p, NameOf(p), p % 4);
    }
    if (round % 3 == 0) list.Delete(0);
    if (round % 5 == 0) list.Clear();
  }
  audio.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(drives, 0);
  list.Collect();
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list.Items(i)->ParameterName(), NameOf(list.Items(i)->ParameterIndex()));
}

}  // namespace
