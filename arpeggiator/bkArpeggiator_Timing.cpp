// Step timing: where on the host's grid (or the free clock) the next step starts, and the note it
// plays. Positions and lengths are in quarter notes unless they say samples.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "arpeggiator/bkArpeggiator.h"
#include "core/bkCommon.h"
#include "core/bkRandom.h"

namespace {
// A step number from a position on the grid; positions so far out that the count leaves 32 bits
// stay at its ends instead of wrapping.
int CeilToStepNo(double X) {
  double C = std::ceil(X);
  if (!(C > INT_MIN / 2)) return INT_MIN / 2;
  if (C > INT_MAX / 2) return INT_MAX / 2;
  return static_cast<int>(C);
}

bool IsLongRate(TNoteDuration Rate) { return Rate >= ndu1_2 && Rate <= ndu32_1; }
}  // namespace

long long TArpeggiator::AddSpread(int Value, int Spread, int Max) {
  long long R = Spread;
  if (static_cast<long long>(Value) + R > Max) R = static_cast<long long>(Max) - Value;
  // A value already beyond Max gets no spread; the draw still happens, as for any spread step.
  R = std::clamp(R, 0LL, static_cast<long long>(INT_MAX - 1));
  return Value + static_cast<long long>(Random(static_cast<int>(R) + 1));
}

bool TArpeggiator::NextNote(uint32_t SampleFrames) { return DoNextNote(SampleFrames, 0, false); }

bool TArpeggiator::NextNote(uint32_t SampleFrames, int32_t StartOffset) {
  return DoNextNote(SampleFrames, StartOffset, true);
}

bool TArpeggiator::DoNextNote(uint32_t SampleFrames, int32_t StartOffset, bool Continued) {
  TGeneratedNote& Note = *FGeneratedNote;
  Note.Init();
  FStepTaken = false;
  if (PlanStepInWindow(SampleFrames, StartOffset, Continued)) TakeStep();
  // Also where no step was taken: PrevPPQPos takes the block position.
  FPrevPPQPos = FPPQPos;
  return Note.NoteNo() >= 0;
}

bool TArpeggiator::PlanStepInWindow(uint32_t SampleFrames, int32_t StartOffset, bool Continued) {
  if (NoteIndexList.Count() == 0) return false;
  // A tempo or sample rate of 0 (or not a number) gives no grid to play on.
  if (!IsTimingUsable()) return false;

  SampleFramesPPQ = ToBeats(SampleFrames);
  const double BlockEnd = FPPQPos + SampleFramesPPQ;
  return Continued ? PlanFurtherStep(SampleFrames, StartOffset, BlockEnd) : PlanFirstStep(BlockEnd);
}

bool TArpeggiator::PlanFurtherStep(uint32_t SampleFrames, int32_t StartOffset, double BlockEnd) {
  // A further call in the same block takes the step already planned when it starts in the
  // rest of the block; with steps longer than the block it therefore changes nothing. The
  // window starts after the steps already taken and never looks back: steps reach the owner
  // in time order. A grid left behind the window (the first call's look one block back with
  // steps shorter than that, or a random shift that put the next step at or before the last
  // one) is planned again from the window on: a missed step sounds once, not every step that
  // was missed.
  if (static_cast<long long>(StartOffset) > static_cast<long long>(SampleFrames)) return false;
  // The loop's wrap is a matter of the block's first call.
  if (SyncToLoopStart) return false;
  if (FCurrentNote->PPQEnd() > BlockEnd) return false;
  const double WindowStart = FPPQPos + ToBeats(std::max(StartOffset, 0));
  // A reset waiting for the end of a cut step starts the sequence there, on the grid from the
  // window on.
  if (DoReset) ResetSequence(true);
  if (StepNo == -1) {
    PlanGrid(WindowStart, WindowStart);
  } else if (NextNotePPQPos < WindowStart) {
    FFreeMode->Init();
    PlanGrid(WindowStart, WindowStart);
  }
  return !(NextNotePPQPos < WindowStart || NextNotePPQPos > BlockEnd);
}

bool TArpeggiator::PlanFirstStep(double BlockEnd) {
  if (SyncToLoopStart) {
    // Wait until the host goes back to the loop start.
    if (FPPQPos > FPrevPPQPos) return false;
    SyncToLoopStart = false;
    ResetSequence(true);
    BuildNoteIndexList(true);
  }
  if (FCurrentNote->PPQEnd() > BlockEnd) return false;
  if (DoReset) ResetSequence(true);
  if (StepNo == -1) CalcNextNotePPQPos();
  if (FPPQPos > NextNotePPQPos) {
    FFreeMode->Init();
    CalcNextNotePPQPos();
  }
  return !(NextNotePPQPos > BlockEnd);
}

void TArpeggiator::TakeStep() {
  TGeneratedNote& Note = *FGeneratedNote;
  const double L = StepLength(FRate, false);
  const double SamplesPerQuarter = 60.0 / FTempo * FSampleRate;
  const int StepOffset = RoundToInt(ToSamples(NextNotePPQPos - FPPQPos));

  ++NoteIndex;
  if (NoteIndex >= NoteIndexList.Count()) {
    // The random orders draw anew for every pass; the "Once" orders keep theirs.
    if (FArpNoteOrder == anoRandom || FArpNoteOrder == anoRandomOct || FArpOctaveOrder == aooRandom ||
        FOctavesRandom > 0)
      BuildNoteIndexList(true);
    NoteIndex = 0;
  }

  const int Entry = NoteIndexList.Items(NoteIndex);
  const int InputIndex = NoteIndexList.ItemTag(NoteIndex);
  const bool IsRest = Entry == -1 || InputIndex < 0 || InputIndex >= FInputNoteList->Count();
  int Gate = 0;
  if (IsRest) {
    // A rest leaves the current step as it is.
    Note.Init();
  } else {
    const TMidiNoteList& Inputs = *FInputNoteList;
    const TMidiNoteItem& Input = *Inputs.Items(InputIndex);
    Note.SetChannel(Input.Channel());
    Note.SetBaseNoteNo(Input.NoteNo());
    long long NoteNo = static_cast<long long>(Entry) + FTranspose;
    if (NoteNo >= 0 && NoteNo <= 127)
      Note.SetNoteNo(static_cast<int>(NoteNo));
    else
      Note.Init();  // silent, but its timing still counts as the current step

    Note.SetVelocity(StepVelocity(Input));

    long long G = FGate;
    if (FGateRandom > 0) G = AddSpread(FGate, FGateRandom, 200);
    Gate = static_cast<int>(std::clamp(G, 0LL, 200LL));

    Note.SetOffset(StepOffset);
    int Length = RoundToInt(ToSamples((L - SwingPPQ) * Gate / 100 + AdjustLength));
    double End = NextNotePPQPos + L - SwingPPQ + AdjustLength;
    if (End > FCurrentNote->PPQEnd()) FCurrentNote->SetPPQEnd(End);
    // No note is shorter than a 1/256 of the current type, and each ends one sample early.
    double MinLength = SamplesPerQuarter * StepBeats(ndu1_256, FRateType, 4, 4);
    if (MinLength > Length) Length = RoundToInt(MinLength);
    Length -= 1;
    Note.SetLength(Length);
    FCurrentNote->SetPPQStart(NextNotePPQPos);
    FCurrentNote->SetPPQLength(ToBeats(Length));
  }

  // A step that reaches the loop end is cut there, and nothing plays until the host wraps.
  if (IsSamplePosInLoop() &&
      FSamplePos + Note.Offset() + ToSamples(L - SwingPPQ + AdjustLength) >= FLoopEndPos) {
    double Room = FLoopEndPos - Note.Offset() - FSamplePos;
    if (Note.Length() > Room) Note.SetLength(RoundToInt(Room));
    if (SamplesPerQuarter * StepBeats(ndu1_128, FRateType, 4, 4) > Note.Length()) Note.Init();
    SyncToLoopStart = true;
  }
  if (!IsRest && Gate == 0) Note.Init();
  if (Random(100) >= FNoteProbability) Note.Init();

  PlanNextStep(L);
  FStepTaken = true;
  FContinueOffset = StepOffset < INT_MAX ? StepOffset + 1 : INT_MAX;
}

void TArpeggiator::PlanNextStep(double L) {
  if (StepNo < INT_MAX) ++StepNo;
  CalcNoteShift();
  CalcSwing();
  if (IsFreeMode()) {
    FFreeMode->SetTotalPPQ(FFreeMode->TotalPPQ() + L);
    NextNotePPQPos = FFreeMode->TotalPPQ() + SwingPPQ;
  } else {
    NextNotePPQPos = L * StepNo + L * NoteShiftValue / 100 + SwingPPQ;
  }
  if (IsSamplePosInLoop() && FSamplePos + ToSamples(NextNotePPQPos - FPPQPos) > FLoopEndPos) SyncToLoopStart = true;
  AdjustLength = 0;
}

int TArpeggiator::StepVelocity(const TMidiNoteItem& Input) {
  const TMidiNoteList& Inputs = *FInputNoteList;
  int Velocity;
  switch (FVelocityMode) {
    case avmFirst: Velocity = Inputs.Items(0)->Velocity(); break;
    case avmLast: Velocity = Inputs.Items(Inputs.Count() - 1)->Velocity(); break;
    case avmHigh: Velocity = VelocityHigh; break;
    case avmLow: Velocity = VelocityLow; break;
    case avmAverage: Velocity = VelocityAverage; break;
    case avmFixed: Velocity = FVelocityFixed; break;
    default: Velocity = Input.Velocity(); break;
  }
  // Scaling works on a MIDI velocity; a fixed velocity fed beyond 0..127 is one at its bound.
  Velocity = std::clamp(Velocity, 0, 127);
  long long Scale = FVelocityScale;
  if (FVelocityRandom > 0) Scale = std::min(AddSpread(FVelocityScale, FVelocityRandom, 200), 100LL);
  Scale = std::clamp(Scale, -100LL, 100LL);
  if (Scale < 0)
    Velocity -= RoundToInt(Velocity * static_cast<double>(-Scale) / 100);
  else if (Scale > 0)
    Velocity += RoundToInt((127 - Velocity) * static_cast<double>(Scale) / 100);
  return std::clamp(Velocity, 0, 127);
}

// The first grid point at or after one block before the block start: a step missed by less than
// a block (a note pressed just after the grid point) still sounds, at the block start.
void TArpeggiator::CalcNextNotePPQPos() { PlanGrid(FPPQPos - SampleFramesPPQ, FPPQPos); }

// Plans the next step from the grid point at or after PlanFrom; WindowStart is where the steps
// of this call may begin (the block start for the first call of a block).
void TArpeggiator::PlanGrid(double PlanFrom, double WindowStart) {
  // Whatever an earlier plan of the same step corrected is replaced by this plan.
  AdjustLength = 0;
  if (IsFreeMode()) {
    StepNo = 0;
    SwingPPQ = 0;
    if (FFreeMode->NextPPQPos() > -1) {
      NextNotePPQPos = FFreeMode->NextPPQPos();
    } else {
      double G = StepLength(ndu1_64, true);
      NextNotePPQPos = std::ceil(WindowStart / G) * G;
    }
    FFreeMode->SetTotalPPQ(NextNotePPQPos);
    FFreeMode->SetNextPPQPos(-1);
    return;
  }

  const double L = StepLength(FRate, false);
  StepNo = CeilToStepNo(PlanFrom / L);
  NextNotePPQPos = StepNo * L;

  if (FFreeMode->PrevSpeed() != 0) {
    FFreeMode->SetPrevSpeed(0);
    // Back from free mode: when a cut free step left its end point, the first grid step starts
    // there and lasts up to the grid point, where the next step follows. Without one, the grid
    // alone decides.
    if (FFreeMode->NextPPQPos() > -1) {
      --StepNo;
      AdjustLength = NextNotePPQPos - FFreeMode->NextPPQPos() - L;
      NextNotePPQPos = FFreeMode->NextPPQPos();
      FFreeMode->SetNextPPQPos(-1);
      return;
    }
  }

  // A long step starts on the next quarter and ends on its own grid point, instead of waiting.
  if (IsLongRate(FRate)) {
    double Q = StepLength(ndu1_4, false);
    double GridQuarter = std::ceil(PlanFrom / Q) * Q;
    if (NextNotePPQPos > GridQuarter) {
      NextNotePPQPos = GridQuarter;
      --StepNo;
      AdjustLength = StepNo * L - NextNotePPQPos;
    }
  }

  CalcNoteShift();
  if (NoteShiftValue < 0) {
    double S = L * NoteShiftValue / 100;
    // When the earlier start has passed, the step keeps its place and its note is shorter.
    if (WindowStart > NextNotePPQPos + S)
      AdjustLength += S;
    else
      NextNotePPQPos += S;
  } else if (NoteShiftValue > 0) {
    if (NextNotePPQPos > WindowStart) --StepNo;
    NextNotePPQPos = StepNo * L + L * NoteShiftValue / 100;
  }
  CalcSwing();
  NextNotePPQPos += SwingPPQ;
  FFreeMode->SetNextPPQPos(-1);
}

void TArpeggiator::CalcNoteShift() {
  if (IsFreeMode()) {
    NoteShiftValue = 0;
    return;
  }
  long long V = FShift;
  if (FShiftRandom > 0) V = AddSpread(FShift, FShiftRandom, 50);
  NoteShiftValue = static_cast<int>(std::clamp(V, -50LL, 50LL));
}

void TArpeggiator::CalcSwing() {
  if (StepNo % 2 == 0) {
    SwingPPQ = 0;
    return;
  }
  long long W = FSwing;
  if (FSwingRandom > 0) W = AddSpread(FSwing, FSwingRandom, 100);
  W = std::clamp(W, 0LL, 100LL);
  SwingPPQ = StepLength(FRate, false) * static_cast<double>(W) / 200;
}
