// Runs a voice (a function of time giving one sample) at the oversampled
// rate and filters the result down to the file's rate.
#pragma once

#include <cstddef>
#include <utility>

#include "assetgen/synth.h"

namespace voq::assetgen::synth {

// voice(t, fs) is called once per oversampled sample in time order, so it may
// keep state (oscillator phases, filter memories) between calls.
template <typename Voice>
Signal RenderMono(size_t frames, int rate, Voice&& voice) {
  const double fs = static_cast<double>(rate) * kOversample;
  Signal s(frames * kOversample);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = voice(static_cast<double>(i) / fs, fs);
  return Downsample(s);
}

// voice(t, fs) returns a std::pair of left and right samples.
template <typename Voice>
std::pair<Signal, Signal> RenderStereo(size_t frames, int rate, Voice&& voice) {
  const double fs = static_cast<double>(rate) * kOversample;
  Signal left(frames * kOversample), right(frames * kOversample);
  for (size_t i = 0; i < left.size(); ++i) {
    const auto [l, r] = voice(static_cast<double>(i) / fs, fs);
    left[i] = l;
    right[i] = r;
  }
  return {Downsample(left), Downsample(right)};
}

}  // namespace voq::assetgen::synth
