// The building blocks of our sounds: band-limited oscillators, noise,
// filters, envelopes, and the finishing steps that turn a signal computed at
// four times the target rate into clean 8-bit PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace voq::assetgen::synth {

inline constexpr double kPi = 3.14159265358979323846;
// Everything is computed at this multiple of the file's rate and filtered
// down, which keeps sweeps, noise and distortion free of aliasing.
inline constexpr int kOversample = 4;

using Signal = std::vector<double>;

// Deterministic white noise in -1..1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
  double Next();
  // 0..1, for random choices.
  double Uniform();

 private:
  uint32_t state_;
};

// A phase accumulator with polyBLEP-corrected saw and square waves. Every
// waveform is centred on zero over a cycle, whatever its pulse width.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  // freq in Hz, rate in samples per second; each call advances one sample.
  double Sine(double freq, double rate);
  double Saw(double freq, double rate);
  double Square(double freq, double rate, double pulseWidth = 0.5);
  double Triangle(double freq, double rate);
  double Phase() const { return phase_; }

 private:
  double Advance(double freq, double rate);
  double phase_;
};

// Zero-delay-feedback state-variable filter: low, band and high pass at once.
class Svf {
 public:
  struct Out {
    double Low, Band, High;
  };
  // cutoff in Hz, resonance 0 (none) .. 0.98 (ringing).
  Out Process(double x, double cutoff, double resonance, double rate);
  double Low(double x, double cutoff, double resonance, double rate) {
    return Process(x, cutoff, resonance, rate).Low;
  }
  double Band(double x, double cutoff, double resonance, double rate) {
    return Process(x, cutoff, resonance, rate).Band;
  }
  double High(double x, double cutoff, double resonance, double rate) {
    return Process(x, cutoff, resonance, rate).High;
  }

 private:
  double s1_ = 0.0, s2_ = 0.0;
};

// One-pole smoothing filter.
class OnePole {
 public:
  double Low(double x, double cutoff, double rate);
  double High(double x, double cutoff, double rate) { return x - Low(x, cutoff, rate); }

 private:
  double y_ = 0.0;
};

// Piecewise envelope through (time in seconds, level) points, each segment
// bent by its curve: 0 straight, positive fast-then-slow (like a decay).
struct Breakpoint {
  double Time, Level, Curve;
};
double Envelope(const std::vector<Breakpoint>& points, double t);

// Exponential decay from 1 with the given time to fall to 1/e.
double Decay(double t, double tau);
// 0 before t0, rising to 1 over `attack` seconds.
double Attack(double t, double t0, double attack);

// Soft saturation keeping small signals linear.
double SoftClip(double x);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(double midi);

// Filters a signal computed at kOversample times the rate down to the rate.
Signal Downsample(const Signal& in);

// Rate-independent finishing: removes DC, fades the first and last moments
// to silence (no clicks), scales the loudest sample to `peak`.
void Finish(Signal& s, double rate, double fadeIn, double fadeOut, double peak);
void FinishStereo(Signal& left, Signal& right, double rate, double fadeIn, double fadeOut,
                  double peak);
void RemoveDc(Signal& s, double rate);
void Normalize(Signal& s, double peak);
double PeakOf(const Signal& s);

// 8-bit unsigned PCM with triangular dither; near silence is exactly 128.
std::vector<uint8_t> ToPcm8(const Signal& mono, uint32_t ditherSeed);
std::vector<uint8_t> ToPcm8Stereo(const Signal& left, const Signal& right, uint32_t ditherSeed);

}  // namespace voq::assetgen::synth
