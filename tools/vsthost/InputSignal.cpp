/*
 * Computes test audio sample by sample. Ramp and sine follow from the clock alone, so block sizes
 * don't change them; noise ignores the clock and continues from its last state, so its blocks must
 * be asked for in order.
 */
#include "tools/vsthost/InputSignal.h"

#include <cmath>
#include <numbers>

namespace vsthost {

void InputSignal::Set(Kind kind, double setting, double sampleRate) {
  kind_ = kind;
  setting_ = setting;
  sampleRate_ = sampleRate;
  noiseState_.clear();
}

void InputSignal::Fill(int channel, int64_t clock, float* samples, int frames) {
  for (int i = 0; i < frames; ++i) {
    const int64_t n = clock + i;
    float v = 0.0f;
    switch (kind_) {
      case Kind::Silence:
        break;
      case Kind::Ramp:
        // Rises from -1 to just under 1 in 4096 samples; at clock 0, channel 0 gives -1 and
        // channel 1 about -0.953.
        v = float(double((n + 97 * channel) % 4096) / 2048.0 - 1.0);
        break;
      case Kind::Noise: {
        if (noiseState_.size() <= size_t(channel)) {
          // The final | 1 keeps the seed from being zero, where xorshift would stay for good.
          for (size_t c = noiseState_.size(); c <= size_t(channel); ++c)
            noiseState_.push_back((uint64_t(int64_t(setting_)) + c) * 0x9E3779B97F4A7C15ull | 1);
        }
        uint64_t& x = noiseState_[size_t(channel)];  // xorshift64
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        v = float(double(x >> 11) / double(1ull << 53) * 2.0 - 1.0);
        break;
      }
      case Kind::Sine:
        v = float(0.5 * std::sin(2.0 * std::numbers::pi * setting_ * double(n) / sampleRate_ +
                                 0.5 * channel));
        break;
      case Kind::DC:
        v = float(setting_);
        break;
    }
    samples[i] = v;
  }
}

}  // namespace vsthost
