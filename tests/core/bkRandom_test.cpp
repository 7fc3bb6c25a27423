/*
 * Checks the random sequence that the whole process shares: the same seed gives the same draws,
 * draws keep to half-open ranges, and concurrent draws neither lose nor repeat a step. Each test
 * sets the seed before it draws, since the state is global and outlives the test before it.
 */
#include "core/bkRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <thread>
#include <vector>

TEST(bkRandom, SeedMakesTheSequenceRepeatable) {
  SetRandSeed(42);
  std::vector<int> A;
  for (int I = 0; I < 50; ++I) A.push_back(Random(1000));
  SetRandSeed(42);
  EXPECT_EQ(RandSeed(), 42u);
  for (int I = 0; I < 50; ++I) EXPECT_EQ(Random(1000), A[I]);
  RandomizeFromClock();
  EXPECT_NE(RandSeed(), 42u);
}

TEST(bkRandom, DrawsStayInTheirRanges) {
  SetRandSeed(1);
  std::vector<int> Seen(7, 0);
  for (int I = 0; I < 7000; ++I) {
    int V = Random(7);
    ASSERT_GE(V, 0);
    ASSERT_LT(V, 7);
    ++Seen[V];
    double D = Random();
    ASSERT_GE(D, 0.0);
    ASSERT_LT(D, 1.0);
  }
  // The seed is fixed, so these counts are the same on each run and the bound cannot fail by
  // chance.
  for (int S : Seen) EXPECT_GT(S, 800);  // each face near 1000
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(Random(1), 0);
  for (int I = 0; I < 1000; ++I) {
    int R = RandomRange(-3, 4);
    ASSERT_GE(R, -3);
    ASSERT_LT(R, 4);
    // Swapped bounds mean the same range, and the larger one stays excluded.
    R = RandomRange(4, -3);
    ASSERT_GE(R, -3);
    ASSERT_LT(R, 4);
    ASSERT_NE(RandomRange(INT_MIN, INT_MAX), INT_MAX);
  }
  EXPECT_EQ(RandomRange(5, 5), 5);
}

TEST(bkRandom, ThreadsShareOneSequenceWithoutLosingOrRepeatingDraws) {
  // Every draw claims its own step of the sequence, so draws made from several threads at once are
  // exactly the draws one thread would have made, in some order.
  const int Threads = 8, PerThread = 20000;
  SetRandSeed(2024);
  std::vector<int> Alone;
  for (int I = 0; I < Threads * PerThread; ++I) Alone.push_back(Random(INT_MAX));
  SetRandSeed(2024);
  // One vector per thread, all made before the threads start, so no two threads touch the same
  // one.
  std::vector<std::vector<int>> Parts(Threads);
  std::vector<std::thread> Workers;
  for (int T = 0; T < Threads; ++T)
    Workers.emplace_back([&Parts, T] {
      for (int I = 0; I < PerThread; ++I) Parts[T].push_back(Random(INT_MAX));
    });
  for (std::thread& W : Workers) W.join();
  std::vector<int> Together;
  for (const auto& P : Parts) Together.insert(Together.end(), P.begin(), P.end());
  std::sort(Alone.begin(), Alone.end());
  std::sort(Together.begin(), Together.end());
  EXPECT_EQ(Together, Alone);
}
