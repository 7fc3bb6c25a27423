/*
 * Checks the musical arithmetic that the rest of the program builds on: note durations and meters
 * turned into beats, beats into samples and seconds, note numbers into names and octaves, CC
 * values into group labels, and the order of the rate menu. Most tests are tables of inputs and
 * exact results. The displayed octave depends on a process-wide offset, which the test that
 * changes it restores afterwards.
 */
#include "core/bkMidiCommon.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Reads the shared offset when constructed and puts it back when the scope ends, also after a
// failed check, so that later tests do not inherit the last value set.
struct OffsetGuard {
  int8_t saved = LowestOctaveOffset.load();
  ~OffsetGuard() { LowestOctaveOffset = saved; }
};

TEST(bkMidiCommon, DurationFollowsTheBarFromTheWholeNoteUp) {
  struct Case {
    TNoteDuration duration;
    int numerator, denominator;
    double beats;
  };
  // From ndu1_1 up a duration counts bars: 5/8 is 5 * 4 / 8 = 2.5 beats, so ndu2_1 gives 5.
  // Shorter notes ignore the meter, and nduFree is one beat scaled by the bar, 0.75 in 3/4.
  const Case cases[] = {
      {ndu1_2, 3, 4, 2},      {ndu1_1, 3, 4, 3},      {ndu1_1, 6, 8, 3},     {ndu1_1, 5, 8, 2.5},
      {ndu2_1, 5, 8, 5},      {ndu4_1, 4, 4, 16},     {nduFree, 3, 4, 0.75}, {nduFree, 4, 4, 1},
      {ndu1_256, 7, 8, 0.015625}, {ndu32_1, 4, 4, 128}, {ndu1_8, 6, 8, 0.5},
      // An ordinal past the table counts as one beat, and the meter rule still applies.
      {static_cast<TNoteDuration>(20), 3, 4, 0.75},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DurationBeats(c.duration, c.numerator, c.denominator), c.beats)
        << int(c.duration) << " at " << c.numerator << "/" << c.denominator;
}

TEST(bkMidiCommon, UnusableMeterIsTakenAsFourFour) {
  EXPECT_EQ(DurationBeats(ndu1_1, 3, 0), 4);
  EXPECT_EQ(DurationBeats(ndu2_1, 0, 4), 8);
  EXPECT_EQ(DurationBeats(ndu1_1, -3, 4), 4);
  EXPECT_EQ(StepBeats(nduFree, ntyDotted, 7, 0), 1.5);
}

TEST(bkMidiCommon, NoteTypeFactorsAndStepBeats) {
  EXPECT_EQ(NoteTypeFactor(ntyTriplet), 0.6666666666666666);
  EXPECT_EQ(NoteTypeFactor(ntyNormal), 1);
  EXPECT_EQ(NoteTypeFactor(ntyDotted), 1.5);
  EXPECT_EQ(NoteTypeFactor(static_cast<TNoteType>(9)), 1);

  EXPECT_EQ(StepBeats(ndu1_256, ntyNormal, 4, 4), 0.015625);
  EXPECT_EQ(StepBeats(ndu1_256, ntyDotted, 4, 4), 0.0234375);
  EXPECT_EQ(StepBeats(ndu1_8, ntyDotted, 4, 4), 0.75);
  EXPECT_EQ(StepBeats(ndu1_4, ntyTriplet, 4, 4), 0.6666666666666666);
  // The bar of 3/4 gives 3 beats before the triplet factor of 2/3 makes it 2.
  EXPECT_DOUBLE_EQ(StepBeats(ndu1_1, ntyTriplet, 3, 4), 2);
}

TEST(bkMidiCommon, BeatSampleAndSecondConversions) {
  EXPECT_EQ(BeatsToSamples(1, 120, 44100), 22050);
  EXPECT_EQ(SamplesToBeats(22050, 120, 44100), 1);
  EXPECT_EQ(BeatsToSeconds(120, 1), 0.5);
  EXPECT_EQ(SecondsPerBeat(90), 60.0 / 90);
  // Evaluated as tempo / 60 first, then the rate divided by it: the order fixes the rounding.
  EXPECT_EQ(BeatsToSamples(0.1, 133, 48000), 0.1 * (48000 / (133 / 60.0)));
}

TEST(bkMidiCommon, NoteNamesAndOctaves) {
  OffsetGuard guard;
  EXPECT_EQ(NoteName(60), "C");
  EXPECT_EQ(NoteOctave(60), 5);
  EXPECT_EQ(NoteName(61), "C#");
  EXPECT_EQ(NoteOctave(61), 5);
  EXPECT_EQ(NoteName(127), "G");
  EXPECT_EQ(NoteName(0), "C");
  EXPECT_EQ(NoteName(11), "B");

  const int offsets[] = {-2, -1, 0};
  const int shown[] = {3, 4, 5};
  for (int i = 0; i < 3; ++i) {
    LowestOctaveOffset = static_cast<int8_t>(offsets[i]);
    // The shown octave is the note's octave plus the offset: 60 / 12 = 5, and 5 - 2 = 3.
    EXPECT_EQ(NoteOctaveDisplay(60), shown[i]);
  }
  LowestOctaveOffset = -2;
  EXPECT_EQ(NoteOctaveDisplay(61), 3);
}

TEST(bkMidiCommon, NotesOutsideTheMidiRangeStillGetANameAndOctave) {
  EXPECT_EQ(NotePitchClass(-1), 11);
  EXPECT_EQ(NoteName(-1), "B");
  EXPECT_EQ(NoteOctave(-1), -1);
  EXPECT_EQ(NoteName(-12), "C");
  EXPECT_EQ(NoteOctave(-12), -1);
  EXPECT_EQ(NoteName(-13), "B");
  // Octaves round down, not towards zero: -13 lies in octave -2 with pitch class 11, where plain
  // integer division would give -1.
  EXPECT_EQ(NoteOctave(-13), -2);
  EXPECT_EQ(NoteName(128), "G#");
  EXPECT_EQ(NoteOctave(128), 10);
  // INT32_MIN % 12 is -8, and adding 12 gives pitch class 4. Taking the remainder first avoids any
  // overflow.
  EXPECT_EQ(NoteName(INT32_MIN), NoteName(INT32_MIN % 12 + 12));
}

// Groups are ten wide and end on a multiple of ten, so 20 still belongs to 11..20 and 21 starts
// the next. The lowest also takes in 0, and the highest stops at 127.
TEST(bkMidiCommon, CCGroupTextNamesTheGroupHighestFirst) {
  struct Case {
    int value;
    const char* text;
  };
  // Every missing digit costs two spaces.
  const Case cases[] = {
      {0, "  10 -     0"},  {5, "  10 -     0"},  {10, "  10 -     0"}, {11, "  20 -   11"},
      {20, "  20 -   11"}, {25, "  30 -   21"},  {100, "100 -   91"},  {101, "110 - 101"},
      {121, "127 - 121"},  {127, "127 - 121"},
  };
  for (const Case& c : cases) EXPECT_EQ(CCGroupText(c.value), c.text) << c.value;
}

TEST(bkMidiCommon, RateListHoldsThirtyNineRatesInMenuOrder) {
  TRateList rates;
  ASSERT_EQ(rates.Count(), 39);
  EXPECT_EQ(rates.Items(0)->Text(), "32/1");
  EXPECT_EQ(rates.Items(12)->Text(), "1/128");
  EXPECT_EQ(rates.Items(12)->Rate(), clock1_128);
  EXPECT_EQ(rates.Items(13)->Text(), "32/1d");
  EXPECT_EQ(rates.Items(13)->Rate(), clock32_1d);
  EXPECT_EQ(rates.Items(25)->Text(), "1/128d");
  EXPECT_EQ(rates.Items(26)->Text(), "32/1t");
  EXPECT_EQ(rates.Items(26)->Rate(), clock32_1t);
  EXPECT_EQ(rates.Items(38)->Text(), "1/128t");
  EXPECT_EQ(rates.Items(38)->Rate(), clock1_128t);

  EXPECT_EQ(rates.Find(clock1_256), -1);
  EXPECT_EQ(rates.Find(clock1_256d), -1);
  // The list is three runs of 13: plain from 0, dotted from 13, triplet from 26. The quarter is
  // entry 7 of its run, hence 26 + 7 = 33.
  EXPECT_EQ(rates.Find(clock1_4t), 33);
  EXPECT_EQ(rates.Find(clock1_8), 8);
  // Removing a rate that is not in the list changes nothing.
  rates.Remove(clock1_256);
  EXPECT_EQ(rates.Count(), 39);
  rates.Remove(clock32_1);
  EXPECT_EQ(rates.Count(), 38);
  EXPECT_EQ(rates.Items(0)->Text(), "16/1");

  EXPECT_THROW(rates.GetItem(38), std::out_of_range);
  EXPECT_THROW(rates.GetItem(-1), std::out_of_range);
  TRateListItem* added = rates.Add("1/256", clock1_256);
  EXPECT_EQ(rates.Find(clock1_256), 38);
  EXPECT_EQ(rates.GetItem(38), added);
}

}  // namespace
