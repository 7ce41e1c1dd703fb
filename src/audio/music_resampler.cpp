#include "audio/music_resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "audio/wave_format.h"

namespace voq::audio {

namespace {

constexpr int32_t kHalfTaps = kResamplerTaps / 2;
// More phases than this (rates with no small common fraction) would make the
// table larger than the music; such a device plays the waves as they are.
constexpr uint32_t kMaxPhases = 4096;
// The pass band ends at 7/8 of the track's highest frequency and the stop
// band starts at it: with 96 taps the Kaiser window's stop band lies about
// 95 dB down, and the taps' rounding to 16 bits leaves the images more than
// 85 dB under the music.
constexpr double kCutoff = 0.46875;  // of the source rate
constexpr double kKaiserBeta = 9.5;
constexpr int32_t kTapOne = 1 << 15;  // taps are Q15
// Q15 taps times samples of 8 bits give 16-bit output at this shift.
constexpr int32_t kOutputShift = 15 - 8;

// The modified Bessel function of order zero, by its series.
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// The low-pass kernel at a distance of d source samples from its centre.
double Kernel(double d) {
  const double ratio = d / kHalfTaps;
  if (ratio <= -1.0 || ratio >= 1.0) return 0.0;
  const double window =
      BesselI0(kKaiserBeta * std::sqrt(1.0 - ratio * ratio)) / BesselI0(kKaiserBeta);
  const double x = 2.0 * kCutoff * d;
  const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
  return 2.0 * kCutoff * sinc * window;
}

// One phase's taps, rounded to Q15 with their sum exactly one, so a steady
// level passes unchanged whatever the phase.
void MakePhase(double fraction, int16_t* taps) {
  double exact[kResamplerTaps];
  double sum = 0.0;
  for (int32_t k = 0; k < kResamplerTaps; ++k) {
    exact[k] = Kernel(fraction + (kHalfTaps - 1) - k);
    sum += exact[k];
  }
  int32_t total = 0;
  int32_t largest = 0;
  for (int32_t k = 0; k < kResamplerTaps; ++k) {
    taps[k] = static_cast<int16_t>(std::lround(exact[k] / sum * kTapOne));
    total += taps[k];
    if (taps[k] > taps[largest]) largest = k;
  }
  taps[largest] = static_cast<int16_t>(taps[largest] + (kTapOne - total));
}

// A fixed count the compiler turns into wide multiply-adds.
int32_t Dot(const int16_t* taps, const int16_t* samples) {
  int32_t sum = 0;
  for (int32_t k = 0; k < kResamplerTaps; ++k)
    sum += int32_t{taps[k]} * samples[k];
  return sum;
}

int16_t ToOutput(int32_t sum) {
  const int32_t rounded = (sum + (1 << (kOutputShift - 1))) >> kOutputShift;
  return static_cast<int16_t>(std::clamp(rounded, -32768, 32767));
}

}  // namespace

bool MusicTrack::Load(const uint8_t* wave, size_t size, uint32_t outRate) {
  WaveFormat format;
  if (!ParseWave(wave, size, format) || format.FormatTag != kWaveFormatPcm ||
      format.BitsPerSample != 8 || format.Channels < 1 || format.Channels > 2 ||
      outRate < format.Rate) {
    return false;
  }
  const uint32_t common = std::gcd(outRate, format.Rate);
  const uint32_t up = outRate / common;
  if (up > kMaxPhases) return false;
  up_ = up;
  down_ = format.Rate / common;
  channels_ = format.Channels;
  sourceFrames_ = static_cast<int64_t>(format.DataBytes / format.BlockAlign);
  frames_ = (static_cast<uint64_t>(sourceFrames_) * up_ + down_ - 1) / down_;
  const uint8_t* data = wave + format.DataOffset;
  samples_.assign(static_cast<size_t>(channels_),
                  std::vector<int16_t>(static_cast<size_t>(sourceFrames_)));
  for (int64_t i = 0; i < sourceFrames_; ++i) {
    for (int32_t c = 0; c < channels_; ++c) {
      samples_[static_cast<size_t>(c)][static_cast<size_t>(i)] =
          static_cast<int16_t>(data[i * channels_ + c] - 128);
    }
  }
  taps_.resize(static_cast<size_t>(up_) * kResamplerTaps);
  for (uint32_t p = 0; p < up_; ++p) {
    MakePhase(static_cast<double>(p) / up_, taps_.data() + static_cast<size_t>(p) * kResamplerTaps);
  }
  return true;
}

int32_t MusicTrack::SourceAt(int32_t channel, int64_t index, bool loop) const {
  if (loop) {
    index %= sourceFrames_;
    if (index < 0) index += sourceFrames_;
  } else if (index < 0 || index >= sourceFrames_) {
    return 0;
  }
  return samples_[static_cast<size_t>(channel)][static_cast<size_t>(index)];
}

int16_t MusicTrack::SampleAt(int32_t channel, uint64_t frame, bool loop) const {
  const uint64_t position = frame * down_;
  const auto first = static_cast<int64_t>(position / up_) - (kHalfTaps - 1);
  const int16_t* taps = taps_.data() + static_cast<size_t>(position % up_) * kResamplerTaps;
  if (first >= 0 && first + kResamplerTaps <= sourceFrames_) {
    return ToOutput(Dot(taps, samples_[static_cast<size_t>(channel)].data() + first));
  }
  // The few samples whose taps reach past an end.
  int32_t sum = 0;
  for (int32_t k = 0; k < kResamplerTaps; ++k)
    sum += int32_t{taps[k]} * SourceAt(channel, first + k, loop);
  return ToOutput(sum);
}

void RenderMusic(MusicCursor& cursor, int32_t volume, int16_t* stereo, size_t frames) {
  for (size_t i = 0; i < frames; ++i, stereo += 2) {
    if (cursor.Loop && cursor.Track != nullptr && cursor.Frame >= cursor.Track->Frames()) {
      cursor.Frame = 0;
    }
    if (cursor.Finished()) {
      stereo[0] = stereo[1] = 0;
      continue;
    }
    const MusicTrack& track = *cursor.Track;
    const int32_t left = track.SampleAt(0, cursor.Frame, cursor.Loop);
    const int32_t right =
        track.Channels() == 2 ? track.SampleAt(1, cursor.Frame, cursor.Loop) : left;
    // As the mixer scales its music: truncating towards zero.
    stereo[0] = static_cast<int16_t>(left * volume / 128);
    stereo[1] = static_cast<int16_t>(right * volume / 128);
    ++cursor.Frame;
  }
}

}  // namespace voq::audio
