/*
 * Checks a guard that runs its step when the scope ends, normally or through an exception, unless
 * Dismiss was called first.
 */
#include "platform/os/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ScopeExit, TheStepRunsOnEveryWayOutUnlessDismissed) {
  int runs = 0;
  { const TScopeExit guard([&] { ++runs; }); }
  EXPECT_EQ(runs, 1);

  EXPECT_THROW(
      {
        const TScopeExit guard([&] { ++runs; });
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 2);

  {
    TScopeExit guard([&] { ++runs; });
    guard.Dismiss();
  }
  EXPECT_EQ(runs, 2);
}

TEST(ScopeExit, AFailingStepRaisesOnTheNormalWayOutAndYieldsToAnExceptionAlreadyLeaving) {
  auto failingStep = [] { throw std::logic_error("step"); };
  // The exception leaves a destructor, which works only if that is declared noexcept(false);
  // otherwise the program would terminate.
  EXPECT_THROW({ const TScopeExit guard(failingStep); }, std::logic_error);
  // The body's exception is already unwinding the stack, so the step's logic_error has to be held
  // back: a second one leaving the destructor would end the program.
  EXPECT_THROW(
      {
        const TScopeExit guard(failingStep);
        throw std::runtime_error("body");
      },
      std::runtime_error);
}
