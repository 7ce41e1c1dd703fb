// The sound effects, synthesised. Levels are set so that the ones the game
// plays together (a shot, its hit, up to five explosions at once) layer
// without drowning each other or clipping.
#include "assetgen/sound_effects.h"

#include <algorithm>
#include <cmath>

#include "assetgen/render_voice.h"
#include "assetgen/synth.h"

namespace voq::assetgen {

namespace {

using namespace synth;

// The two sides stay apart until FinishStereo scales them by one common factor, which keeps the
// balance between them.
struct Stereo {
  Signal Left, Right;
};

// A struck metal part: a few inharmonic partials, each dying at its own pace.
struct Partial {
  // Freq is in hertz, Gain is linear and Tau is the seconds a partial takes to fall to 1/e.
  double Freq, Gain, Tau;
};

// Needs one oscillator per partial, since phases carry over from call to call, and one call per
// sample in time order, since each call moves every oscillator on by a sample. The gains are not
// normalised; Finish sets the level later.
double Ring(const Partial* partials, int count, Oscillator* oscs, double t, double fs) {
  double v = 0.0;
  for (int i = 0; i < count; ++i) {
    v += partials[i].Gain * Decay(t, partials[i].Tau) * oscs[i].Sine(partials[i].Freq, fs);
  }
  return v;
}

// A falling sine: the body of every explosion and impact.
struct Thump {
  Oscillator Osc;
  // The pitch slides from `from` toward `to` with time constant sweepTau while the loudness dies
  // with tau. With 150 to 34 Hz and a sweepTau of 0.045, the pitch after 45 ms is 34 + 116 *
  // 0.368, about 77 Hz. The oscillator accumulates phase, so the slide causes no jumps.
  double Sample(double t, double fs, double from, double to, double sweepTau, double tau) {
    return Osc.Sine(to + (from - to) * Decay(t, sweepTau), fs) * Decay(t, tau);
  }
};

// Sparse random clicks through a resonant band: crackle and debris.
struct Crackle {
  Noise Rng;
  Svf Band;
  double Hold = 0.0;
  explicit Crackle(uint32_t seed) : Rng(seed) {}
  double Sample(double density, double freq, double fs) {
    // A click is a short tail rather than a single sample: after ten samples about 3% of it is
    // left.
    Hold *= 0.7;
    // Dividing by fs turns clicks per second into a chance per sample: 900 at fs = 32000 gives
    // 0.028. A new click replaces what is left of the old one. The extra draw happens on a click
    // alone, so changing the density also changes the later random sequence.
    if (Rng.Uniform() < density / fs) Hold = Rng.Next() * 6.0;
    return Band.Band(Hold, freq, 0.85, fs);
  }
};

// Oscillators and filters live outside the lambda because they carry state from sample to sample.
// The fixed noise seed makes the result repeatable.
Signal MakeShot(size_t frames, int rate) {
  Oscillator square, saw, body;
  Svf tone, spitFilter;
  Noise noise(11);
  return RenderMono(frames, rate, [&](double t, double fs) {
    // Drops from 2620 Hz toward 320 Hz; after 32 ms it is near 1166 Hz.
    const double f = 320.0 + 2300.0 * Decay(t, 0.032);
    const double raw =
        square.Square(f, fs, 0.3) + 0.45 * saw.Saw(f * 1.5, fs) + 0.5 * body.Sine(f * 0.5, fs);
    // The low pass closes from 4100 toward 700 Hz along with the falling pitch, so the zap gets
    // duller as it drops.
    const double zap = tone.Low(raw, 700.0 + 3400.0 * Decay(t, 0.05), 0.55, fs);
    const double spit = spitFilter.High(noise.Next(), 2500.0, 0.2, fs) * Decay(t, 0.005) * 0.5;
    // The 1.5 ms rise keeps the start from being a bare step, yet is short enough to leave the 5
    // ms noise burst audible.
    return (zap + spit) * Attack(t, 0.0, 0.0015) * Decay(t, 0.055);
  });
}

Signal MakeShotHit(size_t frames, int rate) {
  // Higher partials get shorter decays, so the tick starts bright and ends on its lowest tone.
  constexpr Partial kTick[] = {
      {1310, 1.0, 0.030}, {1947, 0.75, 0.024}, {2783, 0.55, 0.016}, {3390, 0.45, 0.011}};
  Oscillator oscs[4];
  Svf click;
  Noise noise(21);
  return RenderMono(frames, rate, [&](double t, double fs) {
    const double metal = Ring(kTick, 4, oscs, t, fs);
    const double snap = click.Band(noise.Next(), 3000.0, 0.4, fs) * Decay(t, 0.0025) * 2.0;
    return (metal + snap) * Attack(t, 0.0, 0.0008);
  });
}

Signal MakeHeb(size_t frames, int rate) {
  Oscillator sawA, sawB, sub;
  Svf tone, whoosh;
  Noise noise(31);
  Thump launch;
  return RenderMono(frames, rate, [&](double t, double fs) {
    // A charge that swells for a third of a second, then the heavy shot leaves.
    const double swell =
        Envelope({{0, 0, 0}, {0.06, 0.45, 2}, {0.34, 1.0, -1.5}, {1.69, 0, 3.5}}, t);
    // Pitch climbs from 80 to 190 Hz at 0.34 s, then sinks to 91 Hz. The last breakpoint, 1.69 s,
    // matches the effect's length: 13556 frames at 8000 Hz last 1.6945 s. A new length in the
    // layout table needs new breakpoints here.
    const double f = 80.0 + 110.0 * Envelope({{0, 0, 0}, {0.34, 1, -2}, {1.69, 0.1, 2}}, t);
    // The 0.7% detune makes the two saws beat, about 1.3 times a second at 190 Hz.
    const double hum = sawA.Saw(f, fs) + sawB.Saw(f * 1.007, fs) + 0.8 * sub.Sine(f * 0.5, fs);
    const double cutoff = 400.0 + 2200.0 * Envelope({{0, 0, 0}, {0.34, 1, -2}, {1.69, 0.05, 3}}, t);
    const double body = tone.Low(hum, cutoff, 0.6, fs) * 0.5;
    const double centre =
        350.0 + 2300.0 * Envelope({{0, 0, 0}, {0.36, 1, -2}, {1.69, 0.1, 2.5}}, t);
    const double air = whoosh.Band(noise.Next(), centre, 0.7, fs) * 1.6;
    // The thump is not sampled before 0.32 s, so its sine starts from phase zero, and the shifted
    // time starts its sweep at 110 Hz. It is added outside the swell, which would otherwise shape
    // it too.
    const double kick = t > 0.32 ? launch.Sample(t - 0.32, fs, 110.0, 38.0, 0.05, 0.22) : 0.0;
    return (body + air) * swell + 0.9 * kick;
  });
}

Signal MakeHebHit(size_t frames, int rate) {
  Svf burst, rumbleFilter, wobble;
  Noise noise(41), drift(42);
  Thump boom;
  Crackle crackle(43);
  double lfo = 0.0;
  return RenderMono(frames, rate, [&](double t, double fs) {
    const double crack = burst.Low(noise.Next(), 3200.0, 0.1, fs) * Decay(t, 0.03) * 1.8;
    const double low = boom.Sample(t, fs, 150.0, 34.0, 0.045, 0.4) * 1.3;
    // The rumble's loudness wanders slowly, like rolling thunder.
    lfo = wobble.Low(drift.Next() * 4.0, 6.0, 0.0, fs);
    // The wobble is clamped to -1..1, so the last factor stays within 0.4 to 1.6 and can never
    // silence or invert the rumble.
    const double roll = rumbleFilter.Low(noise.Next(), 220.0 + 450.0 * Decay(t, 0.5), 0.35, fs) *
                        Envelope({{0, 0, 0}, {0.03, 1, 2}, {1.75, 0, 2.2}}, t) *
                        (1.0 + 0.6 * std::clamp(lfo, -1.0, 1.0)) * 2.2;
    const double debris = crackle.Sample(900.0 * Decay(t, 0.35), 1400.0, fs) * 0.5 * Decay(t, 0.3);
    // The layers can add up to well over 1; SoftClip rounds those peaks off instead of letting one
    // of them force the whole sound down when Finish normalises it.
    return SoftClip((crack + low + roll + debris) * Attack(t, 0.0, 0.001) * 1.1);
  });
}

Signal MakeHitShield(size_t frames, int rate) {
  constexpr Partial kClang[] = {
      {312, 1.0, 0.16}, {589, 0.8, 0.11}, {907, 0.6, 0.08}, {1373, 0.45, 0.05}, {2011, 0.3, 0.03}};
  Oscillator oscs[5], buzzA, buzzB;
  Svf buzzTone, crackleTone;
  Noise noise(51), gate(52);
  Thump thud;
  // Holds its value between random changes. These come about 45 times a second and pick a level
  // from 0.25 to 1, so the buzz sputters without going fully silent.
  double gateLevel = 1.0;
  return RenderMono(frames, rate, [&](double t, double fs) {
    const double clang = Ring(kClang, 5, oscs, t, fs) * 0.6;
    // The shield's field shorts out: a torn, sputtering electric buzz.
    if (gate.Uniform() < 45.0 / fs) gateLevel = 0.25 + 0.75 * gate.Uniform();
    // The two pitches are nearly a fifth apart: three times 97 is 291 and twice 146.5 is 293, so
    // these harmonics beat twice a second.
    const double buzzRaw = buzzA.Square(97.0, fs, 0.4) + buzzB.Saw(146.5, fs);
    const double buzz = buzzTone.Low(SoftClip(buzzRaw * 2.5), 2600.0, 0.3, fs) * gateLevel *
                        Envelope({{0, 0, 0}, {0.01, 1, 0}, {0.81, 0, 2.5}}, t) * 0.55;
    // Shares gateLevel with the buzz, so both drop out at the same moments.
    const double sizzle =
        crackleTone.Band(noise.Next(), 2200.0, 0.5, fs) * gateLevel * Decay(t, 0.18) * 0.9;
    const double low = thud.Sample(t, fs, 140.0, 55.0, 0.03, 0.12) * 0.9;
    return (clang + buzz + sizzle + low) * Attack(t, 0.0, 0.001);
  });
}

// Destroy1: a sharp crack and a medium boom.
Signal MakeDestroy1(size_t frames, int rate) {
  Svf fire;
  Noise noise(61);
  Thump thump;
  return RenderMono(frames, rate, [&](double t, double fs) {
    const double blast =
        fire.Low(noise.Next(), 450.0 + 3500.0 * Decay(t, 0.1), 0.25, fs) * Decay(t, 0.2) * 1.7;
    const double low = thump.Sample(t, fs, 130.0, 55.0, 0.04, 0.12) * 0.5;
    return (blast + low) * Attack(t, 0.0, 0.002);
  });
}

// Destroy2: the small pop of a light craft.
Signal MakeDestroy2(size_t frames, int rate) {
  Svf pop, snap;
  Noise noise(71);
  Thump thump;
  return RenderMono(frames, rate, [&](double t, double fs) {
    const double body = thump.Sample(t, fs, 320.0, 85.0, 0.025, 0.05);
    // Both noise layers draw from one generator in turn, so their filters get different values.
    // Adding or removing a draw changes both layers.
    const double burst = pop.Band(noise.Next(), 1300.0, 0.3, fs) * Decay(t, 0.035) * 1.4;
    const double crack = snap.High(noise.Next(), 3000.0, 0.1, fs) * Decay(t, 0.004) * 0.6;
    return (body + burst + crack) * Attack(t, 0.0, 0.001);
  });
}

// Destroy3: a crunchy break-up, metal debris tinkling for a moment after.
Signal MakeDestroy3(size_t frames, int rate) {
  Svf crunch;
  Noise noise(81);
  Crackle debris(82), shards(83);
  return RenderMono(frames, rate, [&](double t, double fs) {
    // Two decays overlap: a quick one for the crunch and a weaker, slower one for the tail. At 0.3
    // s the quick part is down to 0.05 and the slow one still gives 0.18.
    const double grit = crunch.Band(noise.Next(), 900.0 + 1400.0 * Decay(t, 0.1), 0.3, fs) *
                        (Decay(t, 0.1) + 0.35 * Decay(t, 0.45)) * 1.8;
    const double bits = debris.Sample(900.0 * Decay(t, 0.3), 2300.0, fs) * 0.45 * Decay(t, 0.35) +
                        shards.Sample(500.0 * Decay(t, 0.45), 4100.0, fs) * 0.3 * Decay(t, 0.5);
    // The shards still ring at the end, so the envelope pulls everything to zero at 1.11 s, just
    // past the 12224 frames at 11025 Hz.
    return (grit + bits) * Attack(t, 0.0, 0.0015) * Envelope({{0, 1, 0}, {1.11, 0, 1.5}}, t);
  });
}

// Destroy4: a deep, heavy thud.
Signal MakeDestroy4(size_t frames, int rate) {
  Svf fire;
  Noise noise(91);
  Thump thump, second;
  return RenderMono(frames, rate, [&](double t, double fs) {
    const double boom = thump.Sample(t, fs, 90.0, 30.0, 0.06, 0.3) * 1.2;
    // A second thump 70 ms behind the first adds weight; its sine starts from phase zero at that
    // moment.
    const double later = t > 0.07 ? second.Sample(t - 0.07, fs, 70.0, 32.0, 0.05, 0.2) * 0.5 : 0.0;
    const double fill =
        fire.Low(noise.Next(), 180.0 + 700.0 * Decay(t, 0.12), 0.3, fs) * Decay(t, 0.33) * 1.4;
    return SoftClip((boom + later + fill) * Attack(t, 0.0, 0.003) * 1.2);
  });
}

// Destroy5: a big stereo blast with a rolling tail.
Stereo MakeDestroy5(size_t frames, int rate) {
  // Separate noise, filters and crackle per side make the blast wide. The boom is shared, so the
  // bass stays in the centre.
  Svf fireL, fireR, rollL, rollR;
  Noise noiseL(101), noiseR(102);
  Thump boom;
  Crackle crackL(103), crackR(104);
  auto [l, r] = RenderStereo(frames, rate, [&](double t, double fs) {
    const double cutoff = 250.0 + 4200.0 * Decay(t, 0.09);
    const double blastL = fireL.Low(noiseL.Next(), cutoff, 0.2, fs) * Decay(t, 0.35) * 1.5;
    const double blastR = fireR.Low(noiseR.Next(), cutoff * 0.93, 0.2, fs) * Decay(t, 0.35) * 1.5;
    const double tail = Envelope({{0, 0, 0}, {0.05, 1, 2}, {1.9, 0, 2.2}}, t) * 1.6;
    const double rumbleL = rollL.Low(noiseL.Next(), 240.0, 0.3, fs) * tail;
    const double rumbleR = rollR.Low(noiseR.Next(), 220.0, 0.3, fs) * tail;
    const double low = boom.Sample(t, fs, 95.0, 30.0, 0.06, 0.4) * 0.8;
    const double density = 500.0 * Decay(t, 0.5);
    const double cl = crackL.Sample(density, 1700.0, fs) * 0.35 * Decay(t, 0.6);
    const double cr = crackR.Sample(density, 1900.0, fs) * 0.35 * Decay(t, 0.6);
    const double a = Attack(t, 0.0, 0.002);
    return std::pair{SoftClip((blastL + rumbleL + low + cl) * a),
                     SoftClip((blastR + rumbleR + low + cr) * a)};
  });
  return {std::move(l), std::move(r)};
}

// DestroyBoss: three staggered detonations across the field, a sub-bass
// collapse and a long, wide rumble with debris falling through it.
Stereo MakeDestroyBoss(size_t frames, int rate) {
  struct Detonation {
    double Start, Pan, Gain;
  };
  // Pan runs from 0 (left) to 1 (right). The square-root gains below keep the power constant: at
  // 0.85 the sides get 0.39 and 0.92, whose squares add up to 1.
  constexpr Detonation kBlasts[] = {{0.0, 0.5, 1.0}, {0.17, 0.15, 0.8}, {0.42, 0.85, 0.85}};
  Svf fire[3], rollL, rollR;
  Noise noise(111), noiseL(112), noiseR(113);
  Thump booms[3], sub;
  Crackle crackL(114), crackR(115);
  auto [l, r] = RenderStereo(frames, rate, [&](double t, double fs) {
    double left = 0.0, right = 0.0;
    for (int i = 0; i < 3; ++i) {
      const Detonation& d = kBlasts[i];
      const double u = t - d.Start;
      // A blast that has not begun must not advance its filter or oscillator, so that it starts
      // from rest. It draws no noise either, so moving a Start changes the noise the other blasts
      // get.
      if (u < 0.0) continue;
      const double blast = fire[i].Low(noise.Next(), 300.0 + 4500.0 * Decay(u, 0.07), 0.2, fs) *
                               Decay(u, 0.25) * 1.2 +
                           booms[i].Sample(u, fs, 120.0, 40.0, 0.04, 0.3);
      const double v = blast * d.Gain * Attack(u, 0.0, 0.002);
      left += v * std::sqrt(1.0 - d.Pan);
      right += v * std::sqrt(d.Pan);
    }
    const double tail = Envelope({{0, 0, 0}, {0.1, 1, 2}, {0.6, 0.8, 0}, {2.29, 0, 2.0}}, t) * 1.8;
    const double collapse = sub.Sample(t, fs, 70.0, 24.0, 0.35, 0.9) * 0.9;
    const double density = 700.0 * Envelope({{0, 0.3, 0}, {0.3, 1, 0}, {2.29, 0, 1.5}}, t);
    // Density sets both how often debris clicks and, divided by its maximum of 700, how loud it
    // is, so the debris thins out and fades together.
    left += rollL.Low(noiseL.Next(), 260.0, 0.35, fs) * tail + collapse +
            crackL.Sample(density, 1500.0, fs) * 0.4 * density / 700.0;
    right += rollR.Low(noiseR.Next(), 240.0, 0.35, fs) * tail + collapse +
             crackR.Sample(density, 1800.0, fs) * 0.4 * density / 700.0;
    return std::pair{SoftClip(left), SoftClip(right)};
  });
  return {std::move(l), std::move(r)};
}

// Peak levels: quick, frequent sounds sit lower than the rare big ones.
constexpr double kPeaks[kSoundEffectCount] = {0.42, 0.4, 0.62, 0.85, 0.7, 0.55,
                                              0.5,  0.5, 0.6,  0.75, 0.92};
// Seconds: 4 samples at 8000 Hz, short enough to keep the attacks sharp.
constexpr double kFadeIn = 0.0005;
constexpr double kFadeOut = 0.02;

}  // namespace

// The index is not checked and must lie in 0..10, as it reads both the layout and the peak table.
// The same index gives the same samples on each run.
PcmWave MakeSoundEffect(int index) {
  const SoundEffectLayout& layout = kSoundEffectLayouts[index];
  // One sample is one byte, so a stereo frame takes two: 30372 bytes are 15186 frames.
  const auto frames = static_cast<size_t>(layout.DataBytes / layout.Channels);
  const double peak = kPeaks[index];
  PcmWave wave;
  wave.Channels = layout.Channels;
  wave.Rate = layout.Rate;
  const auto seed = static_cast<uint32_t>(1000 + index);
  if (layout.Channels == 2) {
    // Indices 9 and 10 are the stereo entries of the table. Another stereo entry would need its
    // own choice here, or it would get the boss sound.
    Stereo s =
        index == 9 ? MakeDestroy5(frames, layout.Rate) : MakeDestroyBoss(frames, layout.Rate);
    FinishStereo(s.Left, s.Right, layout.Rate, kFadeIn, kFadeOut, peak);
    wave.Samples = ToPcm8Stereo(s.Left, s.Right, seed);
    return wave;
  }
  Signal s;
  switch (index) {
    case 0:
      s = MakeShot(frames, layout.Rate);
      break;
    case 1:
      s = MakeShotHit(frames, layout.Rate);
      break;
    case 2:
      s = MakeHeb(frames, layout.Rate);
      break;
    case 3:
      s = MakeHebHit(frames, layout.Rate);
      break;
    case 4:
      s = MakeHitShield(frames, layout.Rate);
      break;
    case 5:
      s = MakeDestroy1(frames, layout.Rate);
      break;
    case 6:
      s = MakeDestroy2(frames, layout.Rate);
      break;
    case 7:
      s = MakeDestroy3(frames, layout.Rate);
      break;
    // Index 8 lands here, and so would a mono effect added without a case.
    default:
      s = MakeDestroy4(frames, layout.Rate);
      break;
  }
  // Must come before the conversion: ToPcm8 expects levels within -1..1 and clamps what lies
  // beyond.
  Finish(s, layout.Rate, kFadeIn, kFadeOut, peak);
  wave.Samples = ToPcm8(s, seed);
  return wave;
}

}  // namespace voq::assetgen
