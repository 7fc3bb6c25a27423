// The scripted transport of the test host: tempo, meter, play state, position and loop, and the
// time-info record a plug-in gets from it.
#pragma once

#include <cstdint>

#include "platform/vst/VstInterface.h"

namespace vsthost {

class Transport {
 public:
  explicit Transport(double sampleRate = 44100.0) : sampleRate_(sampleRate) {}

  void SetSampleRate(double rate);
  void SetTempo(double bpm);
  void SetMeter(int numerator, int denominator);
  void Play();
  void Stop();
  // Moves to a position in quarters; the sample position follows at the current tempo.
  void Locate(double ppq);
  void LocateSamples(double samplePos);
  void SetLoop(double startPpq, double endPpq);
  void ClearLoop();

  double SampleRate() const { return sampleRate_; }
  double Tempo() const { return tempo_; }
  bool IsPlaying() const { return playing_; }
  bool LoopActive() const { return loopActive_; }
  double LoopStart() const { return loopStart_; }
  double LoopEnd() const { return loopEnd_; }
  int MeterNumerator() const { return meterNum_; }
  int MeterDenominator() const { return meterDen_; }

  double PpqPos() const;
  double SamplePos() const { return anchorSample_ + double(sinceAnchor_); }
  double BarStart() const;
  double SamplesPerQuarter() const { return sampleRate_ * 60.0 / tempo_; }

  // How many of the next `wanted` samples one block may take: a playing loop cuts the block at
  // its end, so the plug-in sees the jump back at a block boundary as hosts do.
  int64_t BlockLength(int64_t wanted) const;
  // Call after each block of `frames` samples; wraps to the loop start when the block reached
  // the loop end.
  void Advance(int64_t frames);

  // The time info for the current block; `filter` is the word the plug-in passed. Valid bits
  // follow the filter; with `strict`, fields it did not ask for stay zero.
  vst::VstTimeInfo TimeInfo(int32_t filter, bool strict) const;
  // The "changed" flag is reported once after play, stop, locate or a loop change.
  void ClearChanged() { changed_ = false; }

 private:
  void Reanchor();
  // Samples from the current position to a playing loop's end; 0 when no loop end lies ahead.
  int64_t SamplesToLoopEnd() const;

  double sampleRate_;
  double tempo_ = 120.0;
  int meterNum_ = 4;
  int meterDen_ = 4;
  double meterAnchorPpq_ = 0.0;  // a bar line of the current meter
  bool playing_ = false;
  bool changed_ = false;
  bool loopActive_ = false;
  double loopStart_ = 0.0;
  double loopEnd_ = 0.0;
  // Positions are counted from an anchor set at every tempo change or jump, so that ppq is exact
  // for whole samples at a constant tempo rather than summed block by block.
  double anchorPpq_ = 0.0;
  double anchorSample_ = 0.0;
  int64_t sinceAnchor_ = 0;
};

}  // namespace vsthost
