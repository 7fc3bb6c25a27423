#include "core/bkMidiCommon.h"

#include <stdexcept>

#include "core/bkCommon.h"

namespace {

const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Quarter notes of each TNoteDuration, indexed by ordinal (nduFree last).
const double kDurationBeats[15] = {0.015625, 0.03125, 0.0625, 0.125, 0.25, 0.5, 1, 2,
                                   4,        8,       16,     32,    64,   128, 1};

// The double nearest 2/3, written out so that every build uses the same constant.
constexpr double kTripletFactor = 0.6666666666666666;

// Floored division and remainder by 12, without overflow for any int.
int FloorDiv12(int Note) { return Note / 12 - (Note % 12 < 0 ? 1 : 0); }

}  // namespace

int NotePitchClass(int Note) { return Note % 12 < 0 ? Note % 12 + 12 : Note % 12; }

std::string NoteName(int Note) { return kNoteNames[NotePitchClass(Note)]; }

int NoteOctave(int Note) { return FloorDiv12(Note); }

int NoteOctaveDisplay(int Note) { return NoteOctave(Note) + LowestOctaveOffset.load(std::memory_order_relaxed); }

double DurationBeats(TNoteDuration Duration, int Numerator, int Denominator) {
  const double beats = Duration <= nduFree ? kDurationBeats[Duration] : 1.0;
  if ((Numerator == 4 && Denominator == 4) || Duration < ndu1_1) return beats;
  // A host that reports no usable meter (0 or negative) is taken as 4/4 rather than giving a
  // step of zero, negative or infinite length.
  if (Numerator <= 0 || Denominator <= 0) return beats;
  return beats * ((Numerator / 4.0) / (Denominator / 4.0));
}

double NoteTypeFactor(TNoteType NoteType) {
  switch (NoteType) {
    case ntyTriplet: return kTripletFactor;
    case ntyDotted: return 1.5;
    default: return 1.0;
  }
}

double StepBeats(TNoteDuration Duration, TNoteType NoteType, int Numerator, int Denominator) {
  return DurationBeats(Duration, Numerator, Denominator) * NoteTypeFactor(NoteType);
}

double BeatsToSamples(double Beats, double Tempo, double SampleRate) {
  return Beats * (SampleRate / (Tempo / 60));
}

double SamplesToBeats(double Samples, double Tempo, double SampleRate) {
  return Samples / (SampleRate / (Tempo / 60));
}

double SecondsPerBeat(double Tempo) { return 60 / Tempo; }

double BeatsToSeconds(double Tempo, double Beats) { return SecondsPerBeat(Tempo) * Beats; }

std::string CCGroupText(int Value) {
  int high = 10;
  int low = 0;
  if (Value > 10) {
    high = RoundDoubleToInt(CeilToStep(Value, 10));
    if (high > 127) high = 127;
    low = RoundDoubleToInt(FloorToStep(Value - 1, 10)) + 1;
  }
  // Every missing digit costs two spaces, so the groups line up in a menu.
  return PadLeftWith(IntToStrSigned(high, false), "  ", 3) + " - " + PadLeftWith(IntToStrSigned(low, false), "  ", 3);
}

TRateList::TRateList() { AddRates(); }

TRateListItem* TRateList::Add(const std::string& Text, TClockRate Rate) {
  FItems.push_back(std::make_unique<TRateListItem>(Text, Rate));
  return FItems.back().get();
}

int TRateList::Find(TClockRate Rate) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Rate() == Rate) return static_cast<int>(i);
  return -1;
}

void TRateList::Remove(TClockRate Rate) {
  const int index = Find(Rate);
  if (index >= 0) FItems.erase(FItems.begin() + index);
}

TRateListItem* TRateList::GetItem(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[Index].get();
}

void TRateList::AddRates() {
  // The 1/256 members have no entry: no rate runs that fast.
  static const char* const kTexts[13] = {"32/1", "16/1", "8/1",  "4/1",  "2/1",  "1/1",  "1/2",
                                         "1/4",  "1/8",  "1/16", "1/32", "1/64", "1/128"};
  static const char* const kSuffixes[3] = {"", "d", "t"};
  for (int run = 0; run < 3; ++run)
    for (int i = 0; i < 13; ++i)
      Add(std::string(kTexts[i]) + kSuffixes[run], static_cast<TClockRate>(run * 14 + i));
}
