// Audio the test host feeds to a plug-in's inputs. Every kind is reproducible from its settings,
// and channels differ where the kind allows, so a swapped or copied channel shows.
#pragma once

#include <cstdint>
#include <vector>

namespace vsthost {

class InputSignal {
 public:
  enum class Kind { Silence, Ramp, Noise, Sine, DC };

  void Set(Kind kind, double setting, double sampleRate);
  // Fills `frames` samples of `channel`, the first of which is host clock `clock`.
  void Fill(int channel, int64_t clock, float* samples, int frames);

 private:
  Kind kind_ = Kind::Silence;
  double setting_ = 0.0;
  double sampleRate_ = 44100.0;
  std::vector<uint64_t> noiseState_;  // one generator per channel, advanced sample by sample
};

}  // namespace vsthost
