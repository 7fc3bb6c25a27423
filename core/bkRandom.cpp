#include "core/bkRandom.h"

#include <atomic>
#include <chrono>
#include <utility>

namespace {

// SplitMix64: the state advances by a fixed odd constant and each step is mixed into the output.
// fetch_add makes advancing the state one atomic step, so concurrent callers never collide.
constexpr std::uint64_t Gamma = 0x9E3779B97F4A7C15ULL;

std::atomic<std::uint64_t> State{0x853C49E6748FEA9BULL};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

std::uint64_t Mix(std::uint64_t Z) {
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBULL;
  return Z ^ (Z >> 31);
}

std::uint64_t Next() { return Mix(State.fetch_add(Gamma, std::memory_order_relaxed) + Gamma); }

}  // namespace

void RandomizeFromClock() {
  auto Now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  SetRandSeed(Mix(static_cast<std::uint64_t>(Now)));
}

void SetRandSeed(std::uint64_t Seed) { State.store(Seed, std::memory_order_relaxed); }

std::uint64_t RandSeed() { return State.load(std::memory_order_relaxed); }

int Random(int Range) {
  if (Range <= 0) return 0;
  // The high 32 bits scaled into the range: uniform enough for ranges this small, and never Range.
  return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(Range)) >> 32);
}

double Random() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int RandomRange(int From, int To) {
  if (From > To) std::swap(From, To);
  // The span may exceed the int range (INT_MIN to INT_MAX); it still fits the 64-bit product.
  auto Span = static_cast<std::uint64_t>(static_cast<std::int64_t>(To) - From);
  return static_cast<int>(From + static_cast<std::int64_t>(((Next() >> 32) * Span) >> 32));
}
