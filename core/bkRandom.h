#pragma once
// The process-wide pseudo-random generator that the arpeggiator and the integer list's shuffle draw
// from. Every module creation reseeds it from the clock; nothing stores a seed. Safe to call from
// any thread, the audio thread included: the state is one lock-free atomic word, and each draw
// claims its own step of the sequence, so no two threads ever get the same draw.

#include <cstdint>

// Seeds from a high-resolution clock (the module base calls it whenever a module is created).
void RandomizeFromClock();
// Makes the sequence repeatable (tests, benchmarks).
void SetRandSeed(std::uint64_t Seed);
std::uint64_t RandSeed();

// Uniform integer 0..Range-1; 0 when Range is 0 or less.
int Random(int Range);
// Uniform real number in [0, 1).
double Random();
// Uniform integer from the smaller bound up to, not including, the larger one; the bound itself
// when both are equal.
int RandomRange(int From, int To);
