#include "assetgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace voq::assetgen::synth {

namespace {

// Correction around a discontinuity of a naive waveform (t: phase, dt: step).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

constexpr int kDecimatorTaps = 95;  // odd: symmetric around one centre tap

std::vector<double> MakeDecimator() {
  // Windowed sinc, cut off a little below the target's Nyquist frequency.
  constexpr double kCutoff = 0.45 / kOversample;  // in cycles per input sample
  std::vector<double> h(kDecimatorTaps);
  const int mid = kDecimatorTaps / 2;
  double sum = 0.0;
  for (int i = 0; i < kDecimatorTaps; ++i) {
    const double n = i - mid;
    const double sinc = n == 0 ? 2.0 * kCutoff : std::sin(2.0 * kPi * kCutoff * n) / (kPi * n);
    const double w = 0.42 - 0.5 * std::cos(2.0 * kPi * i / (kDecimatorTaps - 1)) +
                     0.08 * std::cos(4.0 * kPi * i / (kDecimatorTaps - 1));  // Blackman
    h[static_cast<size_t>(i)] = sinc * w;
    sum += sinc * w;
  }
  for (double& v : h)
    v /= sum;
  return h;
}

}  // namespace

double Noise::Next() {
  return Uniform() * 2.0 - 1.0;
}

double Noise::Uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 4294967295.0;
}

double Oscillator::Advance(double freq, double rate) {
  const double dt = std::clamp(freq / rate, 0.0, 0.5);
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  return dt;
}

double Oscillator::Sine(double freq, double rate) {
  const double v = std::sin(2.0 * kPi * phase_);
  Advance(freq, rate);
  return v;
}

double Oscillator::Saw(double freq, double rate) {
  const double dt = std::clamp(freq / rate, 1e-9, 0.5);
  const double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
  Advance(freq, rate);
  return v;
}

double Oscillator::Square(double freq, double rate, double pulseWidth) {
  const double dt = std::clamp(freq / rate, 1e-9, 0.5);
  double v = phase_ < pulseWidth ? 1.0 : -1.0;
  v += PolyBlep(phase_, dt);
  double shifted = phase_ + 1.0 - pulseWidth;
  shifted -= std::floor(shifted);
  v -= PolyBlep(shifted, dt);
  Advance(freq, rate);
  // A pulse spends pulseWidth of its cycle high: its mean is 2 pulseWidth - 1.
  // Taken off here, a thin pulse adds tone and no offset to whatever it feeds.
  return v - (2.0 * pulseWidth - 1.0);
}

double Oscillator::Triangle(double freq, double rate) {
  const double v = 1.0 - 4.0 * std::abs(phase_ - 0.5);
  Advance(freq, rate);
  return v;
}

namespace {

// tan(x) by a Pade approximant: within 0.2% up to x = 0.8 (a quarter of the
// sample rate), which is all the filters ask of it, at a fraction of the cost.
double FastTan(double x) {
  const double x2 = x * x;
  return x * (15.0 - x2) / (15.0 - 6.0 * x2);
}

}  // namespace

Svf::Out Svf::Process(double x, double cutoff, double resonance, double rate) {
  const double g = FastTan(kPi * std::clamp(cutoff, 10.0, rate * 0.25) / rate);
  const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double v1 = a1 * (s1_ + g * (x - s2_));
  const double v2 = s2_ + g * v1;
  s1_ = 2.0 * v1 - s1_;
  s2_ = 2.0 * v2 - s2_;
  return {v2, v1, x - k * v1 - v2};
}

double OnePole::Low(double x, double cutoff, double rate) {
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / rate);
  y_ += a * (x - y_);
  return y_;
}

double Envelope(const std::vector<Breakpoint>& points, double t) {
  if (points.empty()) return 0.0;
  if (t <= points.front().Time) return points.front().Level;
  for (size_t i = 1; i < points.size(); ++i) {
    const Breakpoint& a = points[i - 1];
    const Breakpoint& b = points[i];
    if (t > b.Time) continue;
    double u = (t - a.Time) / std::max(1e-9, b.Time - a.Time);
    if (b.Curve != 0.0) u = (1.0 - std::exp(-b.Curve * u)) / (1.0 - std::exp(-b.Curve));
    return a.Level + (b.Level - a.Level) * u;
  }
  return points.back().Level;
}

double Decay(double t, double tau) {
  return t < 0 ? 0.0 : std::exp(-t / tau);
}

double Attack(double t, double t0, double attack) {
  if (t < t0) return 0.0;
  return attack <= 0 ? 1.0 : std::min(1.0, (t - t0) / attack);
}

double SoftClip(double x) {
  return std::tanh(x);
}

double NoteFrequency(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Signal Downsample(const Signal& in) {
  static const std::vector<double> h = MakeDecimator();
  const int mid = kDecimatorTaps / 2;
  Signal out(in.size() / kOversample);
  for (size_t o = 0; o < out.size(); ++o) {
    const ptrdiff_t centre = static_cast<ptrdiff_t>(o) * kOversample;
    double acc = 0.0;
    for (int k = 0; k < kDecimatorTaps; ++k) {
      const ptrdiff_t i = centre + k - mid;
      if (i >= 0 && i < static_cast<ptrdiff_t>(in.size())) {
        acc += h[static_cast<size_t>(k)] * in[static_cast<size_t>(i)];
      }
    }
    out[o] = acc;
  }
  return out;
}

void RemoveDc(Signal& s, double rate) {
  // A gentle 20 Hz high pass, run forward and then backward so it adds no
  // phase shift and no start-up thump.
  OnePole forward, backward;
  for (double& v : s)
    v = forward.High(v, 20.0, rate);
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    *it = backward.High(*it, 20.0, rate);
}

double PeakOf(const Signal& s) {
  double peak = 0.0;
  for (double v : s)
    peak = std::max(peak, std::abs(v));
  return peak;
}

void Normalize(Signal& s, double peak) {
  const double p = PeakOf(s);
  if (p <= 0.0) return;
  for (double& v : s)
    v *= peak / p;
}

namespace {

void ApplyFades(Signal& s, double rate, double fadeIn, double fadeOut) {
  const auto in = static_cast<size_t>(fadeIn * rate);
  const auto out = static_cast<size_t>(fadeOut * rate);
  for (size_t i = 0; i < in && i < s.size(); ++i) {
    s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
  }
  for (size_t i = 0; i < out && i < s.size(); ++i) {
    // Reaches exactly zero on the last sample.
    s[s.size() - 1 - i] *=
        0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
  }
  if (!s.empty()) {
    s.front() = 0.0;
    s.back() = 0.0;
  }
}

}  // namespace

void Finish(Signal& s, double rate, double fadeIn, double fadeOut, double peak) {
  RemoveDc(s, rate);
  ApplyFades(s, rate, fadeIn, fadeOut);
  Normalize(s, peak);
}

void FinishStereo(Signal& left, Signal& right, double rate, double fadeIn, double fadeOut,
                  double peak) {
  RemoveDc(left, rate);
  RemoveDc(right, rate);
  ApplyFades(left, rate, fadeIn, fadeOut);
  ApplyFades(right, rate, fadeIn, fadeOut);
  const double p = std::max(PeakOf(left), PeakOf(right));
  if (p <= 0.0) return;
  for (double& v : left)
    v *= peak / p;
  for (double& v : right)
    v *= peak / p;
}

namespace {

uint8_t Quantize(double v, Noise& dither) {
  // Below a quarter step the sound has ended: keep it exactly silent.
  if (std::abs(v) * 127.0 < 0.25) return 128;
  // Triangular dither of one step keeps quiet tails smooth instead of gritty.
  const double d = (dither.Uniform() - dither.Uniform());
  const double q = std::round(v * 127.0 + d) + 128.0;
  return static_cast<uint8_t>(std::clamp(q, 0.0, 255.0));
}

}  // namespace

std::vector<uint8_t> ToPcm8(const Signal& mono, uint32_t ditherSeed) {
  Noise dither(ditherSeed);
  std::vector<uint8_t> out(mono.size());
  for (size_t i = 0; i < mono.size(); ++i)
    out[i] = Quantize(mono[i], dither);
  return out;
}

std::vector<uint8_t> ToPcm8Stereo(const Signal& left, const Signal& right, uint32_t ditherSeed) {
  Noise dither(ditherSeed);
  std::vector<uint8_t> out(2 * std::min(left.size(), right.size()));
  for (size_t i = 0; i < out.size() / 2; ++i) {
    out[2 * i] = Quantize(left[i], dither);
    out[2 * i + 1] = Quantize(right[i], dither);
  }
  return out;
}

}  // namespace voq::assetgen::synth
