#pragma once
// A step that runs when the scope ends, however it ends: the closing half of a bracket (an update
// count, a flag) stands beside its opening half instead of on every way out.

#include <utility>

template <typename TStep>
class TScopeExit {
 public:
  explicit TScopeExit(TStep Step) : FStep(std::move(Step)) {}
  ~TScopeExit() { FStep(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  TStep FStep;
};
