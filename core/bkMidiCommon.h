#pragma once
// Shared MIDI and musical-time vocabulary: learn states, note values and clock rates, note names,
// note lengths in beats and the beat/sample/second conversions. Everything here is stateless except
// the process-wide lowest-octave offset and the rate list objects.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every enumeration keeps its ordinal in one byte, as the engine fields and preset streams hold them.

enum TMidiLearnStatus : uint8_t {
  mlsNone = 0,
  mlsLearnCC = 1,
  mlsSetCC = 2,
  mlsTeachCC = 3,
  mlsNote = 4,
  mlsOctave = 5,
  mlsCustom1 = 6,
  mlsCustom2 = 7,
  mlsCustom3 = 8
};

enum TNoteDuration : uint8_t {
  ndu1_256 = 0,
  ndu1_128 = 1,
  ndu1_64 = 2,
  ndu1_32 = 3,
  ndu1_16 = 4,
  ndu1_8 = 5,
  ndu1_4 = 6,
  ndu1_2 = 7,
  ndu1_1 = 8,
  ndu2_1 = 9,
  ndu4_1 = 10,
  ndu8_1 = 11,
  ndu16_1 = 12,
  ndu32_1 = 13,
  nduFree = 14
};

enum TNoteType : uint8_t { ntyTriplet = 0, ntyNormal = 1, ntyDotted = 2 };

// Three runs of 14: plain, dotted ("d") and triplet ("t").
enum TClockRate : uint8_t {
  clock32_1 = 0, clock16_1, clock8_1, clock4_1, clock2_1, clock1_1, clock1_2,
  clock1_4, clock1_8, clock1_16, clock1_32, clock1_64, clock1_128, clock1_256,
  clock32_1d = 14, clock16_1d, clock8_1d, clock4_1d, clock2_1d, clock1_1d, clock1_2d,
  clock1_4d, clock1_8d, clock1_16d, clock1_32d, clock1_64d, clock1_128d, clock1_256d,
  clock32_1t = 28, clock16_1t, clock8_1t, clock4_1t, clock2_1t, clock1_1t, clock1_2t,
  clock1_4t, clock1_8t, clock1_16t, clock1_32t, clock1_64t, clock1_128t, clock1_256t
};

enum TArpNoteOrder : uint8_t {
  anoUp = 0,
  anoDown = 1,
  anoUpDown = 2,
  anoUpDown2 = 3,
  anoUpDownOct = 4,
  anoUpDownCircle = 5,
  anoUpDownCircleOct = 6,
  anoDownUp = 7,
  anoDownUp2 = 8,
  anoDownUpOct = 9,
  anoDownUpCircle = 10,
  anoDownUpCircleOct = 11,
  anoRandom = 12,
  anoRandomOct = 13,
  anoAsPlayed = 14,
  anoXross = 15,
  anoRandomOnce = 16,
  anoRandomOctOnce = 17
};

enum TArpOctaveOrder : uint8_t {
  aooUp = 0,
  aooDown = 1,
  aooUpDown = 2,
  aooUpDown2 = 3,
  aooDownUp = 4,
  aooDownUp2 = 5,
  aooRandom = 6,
  aooRandomOnce = 7
};

enum TArpVelocityMode : uint8_t {
  avmAsPlayed = 0,
  avmFirst = 1,
  avmLast = 2,
  avmHigh = 3,
  avmLow = 4,
  avmAverage = 5,
  avmFixed = 6
};

// Octave shift of the shown note names (the user's "LowestOctave": -2, -1 or 0). One value for the
// whole loaded library; the last writer wins.
inline std::atomic<int8_t> LowestOctaveOffset{0};

// Note texts. A note outside 0..127 still gets a name: pitch class and octave are taken with floored
// division, so -1 is "B" of octave -1 and no index ever leaves the name table.
int NotePitchClass(int Note);
std::string NoteName(int Note);
int NoteOctave(int Note);
int NoteOctaveDisplay(int Note);

// Length of a note value in quarter notes. From the whole note up (and for nduFree) the length
// follows the bar: a whole note lasts one bar of Numerator/Denominator.
double DurationBeats(TNoteDuration Duration, int Numerator, int Denominator);
double NoteTypeFactor(TNoteType NoteType);
double StepBeats(TNoteDuration Duration, TNoteType NoteType, int Numerator, int Denominator);

// Tempo in beats per minute, sample rate in samples per second; both must be positive.
double BeatsToSamples(double Beats, double Tempo, double SampleRate);
double SamplesToBeats(double Samples, double Tempo, double SampleRate);
double SecondsPerBeat(double Tempo);
double BeatsToSeconds(double Tempo, double Beats);

// Name of the group of about ten CC values that Value falls in, highest first: "  30 -   21".
std::string CCGroupText(int Value);

class TRateListItem {
 public:
  TRateListItem(const std::string& Text, TClockRate Rate) : FRate(Rate), FText(Text) {}

  TClockRate Rate() const { return FRate; }
  void SetRate(TClockRate Value) { FRate = Value; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value) { FText = Value; }

 private:
  TClockRate FRate;
  std::string FText;
};

// The clock rates with their display texts, "32/1" to "1/128" in plain, dotted and triplet runs.
class TRateList {
 public:
  TRateList();

  TRateListItem* Add(const std::string& Text, TClockRate Rate);
  int Find(TClockRate Rate) const;
  void Remove(TClockRate Rate);
  // Throws std::out_of_range for an index outside 0..Count()-1.
  TRateListItem* GetItem(int Index) const;
  TRateListItem* Items(int Index) const { return GetItem(Index); }
  int Count() const { return static_cast<int>(FItems.size()); }

 private:
  void AddRates();
  std::vector<std::unique_ptr<TRateListItem>> FItems;
};
