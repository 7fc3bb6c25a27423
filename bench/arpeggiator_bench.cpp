// The engine's audio-thread work: NextNote over blocks while a chord plays, and a sequence
// rebuild with 10 held notes over 5 octaves in every note order.

#include <benchmark/benchmark.h>

#include "arpeggiator/bkArpeggiator.h"
#include "core/bkRandom.h"

namespace {
class TBenchArpeggiator : public TArpeggiator {
 public:
  using TArpeggiator::BuildNoteIndexList;
};

void HoldTenNotes(TArpeggiator& A) {
  static const int Notes[] = {48, 52, 55, 59, 60, 62, 64, 67, 71, 74};
  A.InputNoteList().BeginUpdate();
  for (int N : Notes) A.InputNoteList().Add(0, N, 100);
  A.InputNoteList().EndUpdate();
}

// One block of Frames samples per iteration, with every step the block holds.
void BM_NextNoteBlock(benchmark::State& State) {
  const auto Frames = static_cast<uint32_t>(State.range(0));
  const auto Rate = static_cast<TNoteDuration>(State.range(1));
  SetRandSeed(1);
  TArpeggiator A;
  A.SetRate(Rate);
  A.SetOctaves(3);
  A.SetArpNoteOrder(anoRandom);
  A.SetSwing(20);
  A.SetGateRandom(40);
  A.SetVelocityRandom(30);
  HoldTenNotes(A);
  A.Start();
  double SamplePos = 0;
  long long Notes = 0;
  for (auto _ : State) {
    A.SetSamplePos(SamplePos);
    A.SetPPQPos(SamplesToBeats(SamplePos, A.Tempo(), A.SampleRate()));
    bool Sounding = A.NextNote(Frames);
    while (true) {
      Notes += Sounding;
      if (!A.StepTaken()) break;
      Sounding = A.NextNote(Frames, A.ContinueOffset());
    }
    SamplePos += Frames;
  }
  benchmark::DoNotOptimize(Notes);
  State.counters["notes"] = static_cast<double>(Notes);
}
BENCHMARK(BM_NextNoteBlock)->Args({512, ndu1_16})->Args({64, ndu1_16})->Args({4096, ndu1_128});

void BM_BuildTenNotesFiveOctaves(benchmark::State& State) {
  const auto Order = static_cast<TArpNoteOrder>(State.range(0));
  SetRandSeed(1);
  TBenchArpeggiator A;
  A.SetOctaves(5);
  A.SetArpNoteOrder(Order);
  HoldTenNotes(A);
  for (auto _ : State) A.BuildNoteIndexList(true);
}
BENCHMARK(BM_BuildTenNotesFiveOctaves)->DenseRange(anoUp, anoRandomOctOnce);
}  // namespace
