// The hand-off from host threads to the editor: order, duplicates, collapse, a learned CC, CC time, and
// several writers against one reader.
#include "core/bkEditorHandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(EditorHandOffTest, IndexesComeOutInTheOrderQueuedWithDuplicates) {
  TEditorHandOff handOff;
  handOff.AddValueControl(3);
  handOff.AddValueControl(1);
  handOff.AddValueControl(3);
  // Refused because 1 is still waiting, whereas the plain AddValueControl accepted 3 twice.
  EXPECT_FALSE(handOff.AddValueControlOnce(1));
  EXPECT_TRUE(handOff.AddValueControlOnce(7));
  EXPECT_TRUE(handOff.HasValueControl(7));
  TEditorHandOff::TWork work;
  handOff.Take(work);
  EXPECT_EQ(work.Indexes, (std::vector<int>{3, 1, 3, 7}));
  EXPECT_FALSE(work.UpdateAll);
  // The same work object is passed again, so Take must also clear what the previous call left in
  // it.
  handOff.Take(work);
  EXPECT_TRUE(work.Empty());
}

TEST(EditorHandOffTest, AFullQueueCollapsesIntoAFullRefresh) {
  TEditorHandOff handOff;
  // Adds MaxQueued + 1 entries but only five different indexes: the collapse depends on the number
  // of entries, not on distinct values.
  for (int i = 0; i <= TEditorHandOff::MaxQueued; ++i) handOff.AddValueControl(i % 5);
  EXPECT_TRUE(handOff.ValueControlAll());
  EXPECT_EQ(handOff.ValueControlCount(), 0);
  handOff.AddValueControl(2);  // covered by the full refresh
  // Answers true although nothing is queued, as the empty Indexes below show.
  EXPECT_TRUE(handOff.AddValueControlOnce(4));
  TEditorHandOff::TWork work;
  handOff.Take(work);
  EXPECT_TRUE(work.UpdateAll);
  EXPECT_TRUE(work.Indexes.empty());
}

TEST(EditorHandOffTest, ALearnedCCReplacesOneStillWaiting) {
  TEditorHandOff handOff;
  handOff.SetLearnedCC(2, 20);
  handOff.SetLearnedCC(0, 74);
  TEditorHandOff::TWork work;
  handOff.Take(work);
  EXPECT_EQ(work.LearnedParameter, 0);
  EXPECT_EQ(work.LearnedCC, 74);
  handOff.Take(work);
  // Parameter 0 is a valid index, so -1 stands for none; a learned CC is handed out once.
  EXPECT_EQ(work.LearnedParameter, -1);
}

TEST(EditorHandOffTest, CCTimeTurnsIntoARefreshOnlyOnceItHasPassed) {
  TEditorHandOff handOff;
  EXPECT_FALSE(handOff.TurnDueCCTimeIntoRefresh(100.0));  // none pending
  handOff.SetCCTime(10.0);
  // The comparison is strict: at exactly 10.0 the time has not passed yet.
  EXPECT_FALSE(handOff.TurnDueCCTimeIntoRefresh(10.0));
  EXPECT_TRUE(handOff.TurnDueCCTimeIntoRefresh(10.5));
  EXPECT_EQ(handOff.CCTime(), 0.0);
  EXPECT_TRUE(handOff.ValueControlAll());
  // The first refresh reset the time to 0, which means none pending, so the same time can't
  // trigger twice.
  EXPECT_FALSE(handOff.TurnDueCCTimeIntoRefresh(11.0));
}

TEST(EditorHandOffTest, ClearDropsEverything) {
  TEditorHandOff handOff;
  handOff.AddValueControl(1);
  handOff.SetValueControlAll();
  handOff.SetLearnedCC(1, 7);
  handOff.SetPresetNameChanged();
  handOff.SetCCTime(5.0);
  handOff.Clear();
  TEditorHandOff::TWork work;
  handOff.Take(work);
  EXPECT_TRUE(work.Empty());
  EXPECT_EQ(handOff.CCTime(), 0.0);
}

TEST(EditorHandOffTest, SeveralWriterThreadsAndOneReaderLoseNothingAndKeepEachWritersOrder) {
  TEditorHandOff handOff;
  constexpr int Writers = 3, PerWriter = 300;  // together below the queue's size
  std::vector<std::thread> writers;
  for (int w = 0; w < Writers; ++w)
    writers.emplace_back([&handOff, w] {
      // Each value carries its writer: 20299 is entry 299 of writer 2.
      for (int i = 0; i < PerWriter; ++i) handOff.AddValueControl(w * 10000 + i);
    });
  std::vector<int> seen;
  TEditorHandOff::TWork work;
  auto drain = [&] {
    handOff.Take(work);
    // A fatal assertion only leaves this lambda. The loop below therefore also tests
    // HasFatalFailure, as it would otherwise wait forever for entries that never reach seen.
    ASSERT_FALSE(work.UpdateAll);
    seen.insert(seen.end(), work.Indexes.begin(), work.Indexes.end());
  };
  while (seen.size() < size_t(Writers * PerWriter) && !HasFatalFailure()) drain();
  for (auto& t : writers) t.join();
  // Picks up any surplus entries, which the size check then reports.
  drain();
  ASSERT_EQ(seen.size(), size_t(Writers * PerWriter));
  // Holds the next number expected from each writer, so a gap, a repeat or a swap within one
  // writer shows up, while writers may interleave freely.
  std::vector<int> next(Writers, 0);
  for (int v : seen) {
    const int w = v / 10000;
    EXPECT_EQ(v % 10000, next[w]++) << "writer " << w;
  }
}

// Writers that fill the queue faster than the idle takes it: every index either comes out or is
// covered by a full refresh taken with or after it, and what comes out keeps each writer's order.
TEST(EditorHandOffTest, WriterThreadsThatOverfillTheQueueLoseNothingUncovered) {
  TEditorHandOff handOff;
  constexpr int Writers = 4, PerWriter = 5000;
  std::atomic<int> running{Writers};
  std::vector<std::thread> writers;
  for (int w = 0; w < Writers; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < PerWriter; ++i) {
        // Writer 0 repeats the indexes 0 to 6, so its entries have no order to check and the
        // reader skips them.
        if (w == 0) handOff.AddValueControlOnce(i % 7);
        else handOff.AddValueControl(w * 10000 + i);
      }
      --running;
    });
  std::vector<int> last(Writers, -1), taken(Writers, 0);
  bool refreshed = false;
  TEditorHandOff::TWork work;
  for (bool more = true; more;) {
    // Read before Take on purpose: once it is 0, every add has finished and the Take that follows
    // gets all that is left. Reading it afterwards could miss entries added in between.
    more = running.load() > 0;
    handOff.Take(work);
    refreshed |= work.UpdateAll;
    for (int v : work.Indexes) {
      const int w = v / 10000;
      if (w == 0) continue;
      // Greater, not exactly one more: a collapse may drop entries, and gaps are allowed as long
      // as nothing goes backwards.
      EXPECT_GT(v % 10000, last[w]) << "writer " << w;
      last[w] = v % 10000;
      ++taken[w];
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // an idle is slower than writers
  }
  for (auto& t : writers) t.join();
  handOff.Take(work);
  EXPECT_TRUE(work.Empty());
  // Full counts are required only if no collapse occurred; otherwise the refresh covers the
  // missing entries.
  if (!refreshed)
    for (int w = 1; w < Writers; ++w) EXPECT_EQ(taken[w], PerWriter) << "writer " << w;
  // An index still reported as waiting here would make AddValueControlOnce turn down later changes
  // to it.
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(handOff.HasValueControl(i));
}

}  // namespace
