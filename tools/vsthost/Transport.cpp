/*
 * Keeps the position as an anchor plus a count of whole samples, and works out quarters, bar lines
 * and the distance to the loop end from these on demand. Tempo and rate changes first move the
 * anchor to the current position, while jumps replace it. For a block, BlockLength trims the size
 * at the loop end, TimeInfo describes the position, and Advance moves it afterwards.
 */
#include "tools/vsthost/Transport.h"

#include <cmath>

namespace vsthost {

namespace {
// Positions computed from whole samples land a hair off a bar line or loop end; this much of a
// quarter counts as being on it.
constexpr double kEpsilon = 1e-9;
}  // namespace

// Both positions are read before the count is cleared, since each still adds it to its anchor.
void Transport::Reanchor() {
  anchorPpq_ = PpqPos();
  anchorSample_ = SamplePos();
  sinceAnchor_ = 0;
}

void Transport::SetSampleRate(double rate) {
  Reanchor();
  sampleRate_ = rate;
}

// The anchor moves while the old tempo still holds. At 44100 Hz and 120 bpm, 22050 samples make
// one quarter; without the new anchor, a change to 60 bpm would turn them into half a quarter.
void Transport::SetTempo(double bpm) {
  Reanchor();
  tempo_ = bpm;
}

void Transport::SetMeter(int numerator, int denominator) {
  // Must run under the old meter: at quarter 5 in 4/4 the bar began at 4, so after a change to 3/4
  // the next bar lines are 7 and 10.
  meterAnchorPpq_ = BarStart();
  meterNum_ = numerator;
  meterDen_ = denominator;
}

void Transport::Play() {
  if (!playing_) changed_ = true;
  playing_ = true;
}

void Transport::Stop() {
  if (playing_) changed_ = true;
  playing_ = false;
}

void Transport::Locate(double ppq) {
  anchorPpq_ = ppq;
  anchorSample_ = ppq * SamplesPerQuarter();
  sinceAnchor_ = 0;
  changed_ = true;
}

void Transport::LocateSamples(double samplePos) {
  anchorSample_ = samplePos;
  anchorPpq_ = samplePos / SamplesPerQuarter();
  sinceAnchor_ = 0;
  changed_ = true;
}

void Transport::SetLoop(double startPpq, double endPpq) {
  loopActive_ = true;
  loopStart_ = startPpq;
  loopEnd_ = endPpq;
  changed_ = true;
}

void Transport::ClearLoop() {
  if (loopActive_) changed_ = true;
  loopActive_ = false;
}

double Transport::PpqPos() const {
  return anchorPpq_ + double(sinceAnchor_) / SamplesPerQuarter();
}

double Transport::BarStart() const {
  const double barLength = meterNum_ * 4.0 / meterDen_;
  const double bars = std::floor((PpqPos() - meterAnchorPpq_) / barLength + kEpsilon);
  return meterAnchorPpq_ + bars * barLength;
}

int64_t Transport::SamplesToLoopEnd() const {
  if (!playing_ || !loopActive_ || loopEnd_ <= loopStart_) return 0;
  const double ppq = PpqPos();
  // A position at or past the loop end (located there) plays on, as hosts do.
  if (ppq >= loopEnd_ - kEpsilon) return 0;
  // Rounds up to a whole sample: at 44100 Hz and 130 bpm, one quarter is about 20353.85 samples
  // and gives 20354.
  const auto toEnd = int64_t(std::ceil((loopEnd_ - ppq) * SamplesPerQuarter() - kEpsilon));
  return toEnd < 1 ? 1 : toEnd;
}

int64_t Transport::BlockLength(int64_t wanted) const {
  const int64_t toEnd = SamplesToLoopEnd();
  return toEnd > 0 && toEnd < wanted ? toEnd : wanted;
}

void Transport::Advance(int64_t frames) {
  if (!playing_) return;
  // Measured before the count grows, because it depends on the current position. Frames past the
  // loop end are dropped by the wrap.
  const int64_t toEnd = SamplesToLoopEnd();
  sinceAnchor_ += frames;
  if (toEnd > 0 && frames >= toEnd) {
    anchorPpq_ = loopStart_;
    anchorSample_ = loopStart_ * SamplesPerQuarter();
    sinceAnchor_ = 0;
  }
}

vst::VstTimeInfo Transport::TimeInfo(int32_t filter, bool strict) const {
  vst::VstTimeInfo info{};
  const int32_t askedFor = filter;
  auto give = [&](int32_t bit) { return !strict || (askedFor & bit) != 0; };
  info.samplePos = SamplePos();
  info.sampleRate = sampleRate_;
  if (give(vst::kVstNanosValid)) info.nanoSeconds = SamplePos() / sampleRate_ * 1e9;
  if (give(vst::kVstPpqPosValid)) info.ppqPos = PpqPos();
  if (give(vst::kVstTempoValid)) info.tempo = tempo_;
  if (give(vst::kVstBarsValid)) info.barStartPos = BarStart();
  if (give(vst::kVstCyclePosValid)) {
    info.cycleStartPos = loopStart_;
    info.cycleEndPos = loopEnd_;
  }
  if (give(vst::kVstTimeSigValid)) {
    info.timeSigNumerator = meterNum_;
    info.timeSigDenominator = meterDen_;
  }
  // Requests outside this set are not marked valid, as no field is filled for them.
  constexpr int32_t kAnswered = vst::kVstNanosValid | vst::kVstPpqPosValid | vst::kVstTempoValid |
                                vst::kVstBarsValid | vst::kVstCyclePosValid |
                                vst::kVstTimeSigValid;
  info.flags = askedFor & kAnswered;
  if (playing_) info.flags |= vst::kVstTransportPlaying;
  if (loopActive_) info.flags |= vst::kVstTransportCycleActive;
  if (changed_) info.flags |= vst::kVstTransportChanged;
  return info;
}

}  // namespace vsthost
