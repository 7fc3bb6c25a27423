#pragma once
// A step that runs when the scope ends, however it ends: the closing half of a bracket (an update
// count, a flag) stands beside its opening half instead of on every way out. A guard that undoes a
// half-done step is dismissed once the step has succeeded, and then runs nothing.

#include <exception>
#include <utility>

template <typename TStep>
class TScopeExit {
 public:
  explicit TScopeExit(TStep Step) : FStep(std::move(Step)) {}
  // On the normal way out a failing step raises as it would have in place. While an exception
  // leaves the scope, that exception is the one the caller hears of: a step failing as well is
  // dropped, since raising a second one would end the process.
  ~TScopeExit() noexcept(false) {
    if (!FActive) return;
    if (std::uncaught_exceptions() == FUncaught) {
      FStep();
      return;
    }
    try {
      FStep();
    } catch (...) {
    }
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

  void Dismiss() { FActive = false; }

 private:
  TStep FStep;
  int FUncaught = std::uncaught_exceptions();
  bool FActive = true;
};
