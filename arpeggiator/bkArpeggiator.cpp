#include "arpeggiator/bkArpeggiator.h"

#include <cmath>
#include <cstdlib>

#include "core/bkCommon.h"

void TCurrentNote::Init() {
  FPPQEnd = -1;
  FPPQLength = -1;
  FPPQStart = -1;
}

void TFreeMode::Init() {
  FNextPPQPos = -1;
  FPrevSpeed = 0;
  FTotalPPQ = 0;
}

void TGeneratedNote::Init() {
  FBaseNoteNo = 0;
  FChannel = 0;
  FLength = 0;
  FNoteNo = -1;
  FOffset = 0;
  FVelocity = 0;
}

namespace {
// The longest sequence the lists must hold without growing, over every pair of note and octave
// order: the octave orders that go up and down again play each of the five octaves twice, and the
// orders that go up and down within each octave play every reserved input note twice there (all
// but one), and then the rests.
constexpr int LongestOctaveList = 2 * TArpeggiator::MaxOctaves;
constexpr int SequenceCapacity =
    LongestOctaveList * 2 * static_cast<int>(TMidiNoteList::ReservedNotes) + TArpeggiator::MaxRest;
}  // namespace

TArpeggiator::TArpeggiator()
    : FCurrentNote(std::make_unique<TCurrentNote>()),
      FFreeMode(std::make_unique<TFreeMode>()),
      FGeneratedNote(std::make_unique<TGeneratedNote>()),
      FInputNoteList(std::make_unique<TMidiNoteList>()),
      FSysOctaveOrders(std::make_unique<TMidiArpOctaveOrderList>(true)),
      FSysRates(std::make_unique<TMidiNoteRateList>(true)),
      FSysVelocityModes(std::make_unique<TMidiArpVelocityModeList>(true)),
      FSysNoteOrders(std::make_unique<TMidiArpNoteOrderList>(true)),
      FSysRateTypes(std::make_unique<TMidiNoteTypeList>(true)) {
  FInputNoteList->SetDuplicates(true);
  FInputNoteList->SetOnUpdate([this](TMidiNoteItem* Item) { InputNoteListUpdate(Item); });
  FSysRates->Remove(ndu32_1);
  FSysRates->Remove(ndu16_1);
  NoteIndexList.SetCapacity(SequenceCapacity);
  NoteIndexListTmp.SetCapacity(SequenceCapacity);
  FOctaveList.SetCapacity(LongestOctaveList);
}

// ---- transport ----

void TArpeggiator::Start() {
  ResetSequence(true);
  FFreeMode->Init();
}

void TArpeggiator::Stop() {
  FInputNoteList->Clear();
  ResetSequence(true);
  FFreeMode->Init();
}

void TArpeggiator::LoopStart() {
  ResetSequence(true);
  FFreeMode->Init();
}

void TArpeggiator::ResetSequence(bool Full) {
  FGeneratedNote->Init();
  AdjustLength = 0;
  DoReset = false;
  NextNotePPQPos = -1;
  NoteIndex = -1;
  StepNo = -1;
  SyncToLoopStart = false;
  if (Full) {
    FCurrentNote->Init();
    FPrevPPQPos = 0;
  }
}

void TArpeggiator::InputNoteListUpdate(TMidiNoteItem* Item) {
  (void)Item;
  if (FInputNoteList->Count() == 0) {
    ResetSequence(false);
    NoteIndexList.Clear();
  } else {
    CalcVelocities();
    BuildNoteIndexList(FRestart);
  }
}

void TArpeggiator::CalcVelocities() {
  const TMidiNoteList& Notes = *FInputNoteList;
  if (Notes.Count() == 0) return;
  switch (FVelocityMode) {
    case avmHigh:
      VelocityHigh = -1;
      for (int i = 0; i < Notes.Count(); ++i)
        if (Notes.Items(i)->Velocity() > VelocityHigh) VelocityHigh = Notes.Items(i)->Velocity();
      break;
    case avmLow:
      VelocityLow = 128;
      for (int i = 0; i < Notes.Count(); ++i)
        if (Notes.Items(i)->Velocity() < VelocityLow) VelocityLow = Notes.Items(i)->Velocity();
      break;
    case avmAverage: {
      long long Sum = 0;
      for (int i = 0; i < Notes.Count(); ++i) Sum += Notes.Items(i)->Velocity();
      VelocityAverage = static_cast<int>(Sum / Notes.Count());
      break;
    }
    default:
      break;
  }
}

// ---- setters ----

void TArpeggiator::SetArpNoteOrder(TArpNoteOrder Value) {
  if (Value == FArpNoteOrder) return;
  FArpNoteOrder = Value;
  BuildNoteIndexList(true);
}

void TArpeggiator::SetArpOctaveOrder(TArpOctaveOrder Value) {
  if (Value == FArpOctaveOrder) return;
  FArpOctaveOrder = Value;
  BuildNoteIndexList(true);
}

void TArpeggiator::SetLatch(bool Value) {
  if (Value == FLatch) return;
  FLatch = Value;
  if (!Value) FInputNoteList->Clear();
}

void TArpeggiator::SetOctaves(int Value) {
  if (Value == FOctaves) return;
  FOctaves = Value;
  BuildNoteIndexList(FRestart);
}

void TArpeggiator::SetOctavesRandom(int Value) {
  if (Value == FOctavesRandom) return;
  FOctavesRandom = Value;
  // A new spread takes effect at the next rebuild; the end of a pass re-rolls while it is set.
  if (Value == 0) BuildNoteIndexList(true);
}

void TArpeggiator::SetRate(TNoteDuration Value) {
  if (Value == FRate) return;
  FRate = Value;
  if (CutCurrentStep()) DoReset = true;
}

void TArpeggiator::SetRateType(TNoteType Value) {
  if (Value == FRateType) return;
  FRateType = Value;
  if (CutCurrentStep()) DoReset = true;
}

void TArpeggiator::SetRest(int Value) {
  if (Value == FRest) return;
  FRest = Value;
  BuildNoteIndexList(FRestart);
}

void TArpeggiator::SetSpeed(int Value) {
  if (Value == FSpeed) return;
  bool WasFreeMode = IsFreeMode();
  if (Value == 0) FFreeMode->SetPrevSpeed(FSpeed);
  FSpeed = Value;
  // The free clock's step counter means nothing on the host's grid: plan the grid again, so that
  // the arpeggio goes on at the next grid step instead of where the free count would put it.
  if (WasFreeMode && !IsFreeMode()) StepNo = -1;
}

void TArpeggiator::SetTempo(double Value) {
  if (Value == FTempo) return;
  FTempo = Value;
  RestartForNewTiming();
}

void TArpeggiator::SetTimeSigDenominator(int Value) {
  if (Value == FTimeSigDenominator) return;
  FTimeSigDenominator = Value;
  RestartForNewTiming();
}

void TArpeggiator::SetTimeSigNumerator(int Value) {
  if (Value == FTimeSigNumerator) return;
  FTimeSigNumerator = Value;
  RestartForNewTiming();
}

// Any real change of tempo or meter, however small, ends the current step at the block position
// and starts the sequence again on the new grid.
void TArpeggiator::RestartForNewTiming() {
  if (DoReset) return;
  FCurrentNote->SetPPQEnd(FPPQPos);
  if (FOnAdjustNoteEnd) FOnAdjustNoteEnd(FSamplePos);
  DoReset = true;
}

void TArpeggiator::SetVelocityMode(TArpVelocityMode Value) {
  if (Value == FVelocityMode) return;
  FVelocityMode = Value;
  CalcVelocities();
}

// ---- the current step ----

bool TArpeggiator::CutCurrentStep() {
  if (NoteIndexList.Count() == 0) return false;
  if (IsFreeMode()) {
    double Len = FCurrentNote->PPQLength();
    double Half = StepLength(ndu1_2, true);
    if (Len > Half && FSpeed >= FFreeMode->PrevSpeed()) Len = Half;
    double End = FCurrentNote->PPQStart() + Len;
    FCurrentNote->SetPPQEnd(End > FPPQPos ? End : FPPQPos);
    FFreeMode->SetNextPPQPos(FCurrentNote->PPQEnd());
  } else {
    double Q = StepLength(ndu1_4, false);
    FCurrentNote->SetPPQEnd(std::ceil(FPPQPos / Q) * Q);
  }
  // The host's sample position of that point, reached from where it stands now: a position in
  // quarters turned into samples from the song's start would hold only if the tempo never changed.
  double EndSamplePos = FSamplePos + ToSamples(FCurrentNote->PPQEnd() - FPPQPos);
  // Without a usable tempo there is no sample position to end the notes at.
  if (FOnAdjustNoteEnd && std::isfinite(EndSamplePos)) FOnAdjustNoteEnd(EndSamplePos);
  return true;
}

// ---- speed and step length ----

float TArpeggiator::SpeedFactor(double Value) const {
  if (!IsFreeMode()) return 1.0f;
  // Beyond the parameter's range the factor would reach 0 or turn negative.
  if (std::isnan(Value)) Value = 0;
  if (Value < -MaxSpeed) Value = -MaxSpeed;
  if (Value > MaxSpeed) Value = MaxSpeed;
  double Factor = Value < 0 ? (400.0 - std::abs(Value)) / 400.0 : Value / 100.0 + 1.0;
  return static_cast<float>(Factor);
}

double TArpeggiator::StepLength(TNoteDuration StepRate, bool IgnoreFreeRate) const {
  int Numerator = FTimeSigNumerator;
  int Denominator = FTimeSigDenominator;
  if (Numerator < 1 || Denominator < 1) {
    Numerator = 4;
    Denominator = 4;
  }
  double L = StepBeats(StepRate, FRateType, Numerator, Denominator);
  if (IsFreeMode() && !IgnoreFreeRate) L = L / SpeedFactor(FSpeed);
  return L;
}

std::string TArpeggiator::SpeedDisplayValue(float Value) const {
  if (!IsFreeMode()) return "1x";
  return FormatFixed(SpeedFactor(Value), 2) + "x";
}

int TArpeggiator::SpeedValueToVSTParameterValue(float Factor) const {
  float A = Factor - 1.0f;
  return A < 0 ? RoundToInt(static_cast<double>(A) * 400) : RoundToInt(static_cast<double>(A) * 100);
}

bool TArpeggiator::IsSamplePosInLoop() const {
  return FLoopActive && FLoopStartPos <= FSamplePos && FSamplePos <= FLoopEndPos;
}

bool TArpeggiator::IsTimingUsable() const {
  return std::isfinite(FTempo) && FTempo > 0 && std::isfinite(FSampleRate) && FSampleRate > 0 &&
         std::isfinite(FPPQPos) && std::isfinite(FSamplePos);
}

double TArpeggiator::ToSamples(double Beats) const { return BeatsToSamples(Beats, FTempo, FSampleRate); }

double TArpeggiator::ToBeats(double Samples) const { return SamplesToBeats(Samples, FTempo, FSampleRate); }
