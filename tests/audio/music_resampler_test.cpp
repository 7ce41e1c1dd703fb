#include "audio/music_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace voq::audio {
namespace {

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A RIFF WAVE file of PCM samples, `bits` each, as the sound generator writes them.
std::vector<uint8_t> Wave(uint32_t rate, int channels, const std::vector<uint8_t>& samples,
                          int bits = 8) {
  std::vector<uint8_t> out;
  const auto put = [&out](const char* tag) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<uint8_t>(tag[i]));
  };
  const auto block = static_cast<uint32_t>(channels * bits / 8);
  put("RIFF");
  PutLittle(out, 36 + static_cast<uint32_t>(samples.size()), 4);
  put("WAVE");
  put("fmt ");
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);
  PutLittle(out, static_cast<uint32_t>(channels), 2);
  PutLittle(out, rate, 4);
  PutLittle(out, rate * block, 4);
  PutLittle(out, block, 2);
  PutLittle(out, static_cast<uint32_t>(bits), 2);
  put("data");
  PutLittle(out, static_cast<uint32_t>(samples.size()), 4);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

// Frames of 8-bit samples of a tone, `channels` interleaved, the second
// channel at `phase` against the first.
std::vector<uint8_t> Tone(double hertz, uint32_t rate, int64_t frames, int channels = 1,
                          double amplitude = 100.0, double phase = 0.0) {
  std::vector<uint8_t> out;
  for (int64_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double t = static_cast<double>(i) / rate;
      out.push_back(static_cast<uint8_t>(
          std::lround(128.0 + amplitude * std::sin(2 * M_PI * hertz * t + c * phase))));
    }
  }
  return out;
}

MusicTrack LoadTrack(const std::vector<uint8_t>& wave, uint32_t outRate) {
  MusicTrack track;
  EXPECT_TRUE(track.Load(wave.data(), wave.size(), outRate));
  return track;
}

// The level of one frequency in a stretch of samples, Hann-windowed so a
// strong tone elsewhere does not leak into it.
double Level(const std::function<double(int64_t)>& sample, int64_t count, double hertz,
             double rate) {
  double re = 0.0;
  double im = 0.0;
  for (int64_t i = 0; i < count; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / count);
    const double angle = 2 * M_PI * hertz * i / rate;
    re += window * sample(i) * std::cos(angle);
    im += window * sample(i) * std::sin(angle);
  }
  return std::hypot(re, im);
}

struct RateCase {
  uint32_t From, To;
};

// The tone comes out the same tone at the device's rate: within the 8-bit
// source's own rounding of it, away from the ends.
TEST(MusicResamplerTest, ATonePlaysAtTheDevicesRateAsTheSameTone) {
  const RateCase cases[] = {{8000, 48000}, {8000, 44100}, {11025, 48000}, {8000, 8000}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << " to " << c.To);
    const int64_t frames = c.From / 2;
    const MusicTrack track = LoadTrack(Wave(c.From, 1, Tone(440.0, c.From, frames)), c.To);
    EXPECT_EQ(track.Channels(), 1);
    EXPECT_EQ(track.Frames(), (static_cast<uint64_t>(frames) * c.To + c.From - 1) / c.From);
    double worst = 0.0;
    for (uint64_t j = track.Frames() / 4; j < track.Frames() * 3 / 4; ++j) {
      const double expected = 256.0 * 100.0 * std::sin(2 * M_PI * 440.0 * j / c.To);
      worst = std::max(worst, std::abs(track.SampleAt(0, j, false) - expected));
    }
    EXPECT_LT(worst, 256.0);  // the 8-bit source's rounding, as the filter spreads it
  }
}

// The images of a tone high in the band, mirrored about the source's
// highest frequency and its multiples, stay far under the tone.
TEST(MusicResamplerTest, ImagesOfAHighToneStayFarDown) {
  const MusicTrack track = LoadTrack(Wave(8000, 1, Tone(3000.0, 8000, 4000, 1, 120.0)), 48000);
  const auto sample = [&track](int64_t i) {
    return static_cast<double>(track.SampleAt(0, static_cast<uint64_t>(i + 4800), false));
  };
  const double tone = Level(sample, 9600, 3000.0, 48000.0);
  for (const double image : {5000.0, 11000.0, 13000.0, 19000.0, 21000.0}) {
    const double db = 20.0 * std::log10(Level(sample, 9600, image, 48000.0) / tone);
    EXPECT_LT(db, -75.0) << "image at " << image << " Hz";
  }
}

// A loop of whole periods wraps without a seam: the frames round the wrap
// are the tone itself. Played once, the same track falls silent past its end.
TEST(MusicResamplerTest, ALoopWrapsSmoothlyAndATrackPlayedOnceEndsInSilence) {
  // 400 Hz at 8000 Hz: 20 samples a period, 50 periods.
  const MusicTrack track = LoadTrack(Wave(8000, 1, Tone(400.0, 8000, 1000)), 48000);
  ASSERT_EQ(track.Frames(), 6000u);
  MusicCursor loop{&track, 5800, true};
  std::vector<int16_t> out(2 * 400);
  RenderMusic(loop, 128, out.data(), 400);
  for (int64_t i = 0; i < 400; ++i) {
    const double expected = 256.0 * 100.0 * std::sin(2 * M_PI * 400.0 * (5800 + i) / 48000.0);
    ASSERT_NEAR(out[static_cast<size_t>(2 * i)], expected, 256.0) << "frame " << 5800 + i;
  }
  EXPECT_EQ(loop.Frame, 200u);
  EXPECT_FALSE(loop.Finished());

  MusicCursor once{&track, 5900, false};
  RenderMusic(once, 128, out.data(), 400);
  EXPECT_TRUE(once.Finished());
  for (size_t i = 200; i < out.size(); ++i)
    ASSERT_EQ(out[i], 0) << "past the end";
  std::vector<int16_t> none(8, 7);
  MusicCursor empty;
  RenderMusic(empty, 128, none.data(), 4);
  EXPECT_EQ(none, std::vector<int16_t>(8, 0)) << "no track: silence";
}

// Mono sounds on both sides, stereo keeps its sides apart, and the volume
// scales as the mixer's own music volume does, truncating towards zero.
TEST(MusicResamplerTest, ChannelsAndVolumeReachTheStereoOutput) {
  const MusicTrack mono = LoadTrack(Wave(8000, 1, Tone(440.0, 8000, 800)), 48000);
  const MusicTrack stereo =
      LoadTrack(Wave(8000, 2, Tone(440.0, 8000, 800, 2, 100.0, M_PI / 2)), 48000);
  EXPECT_EQ(stereo.Channels(), 2);
  std::vector<int16_t> out(2 * 100);
  MusicCursor m{&mono, 1000, false};
  RenderMusic(m, 80, out.data(), 100);
  for (size_t i = 0; i < 100; ++i) {
    const int32_t full = mono.SampleAt(0, 1000 + i, false);
    ASSERT_EQ(out[2 * i], full * 80 / 128);
    ASSERT_EQ(out[2 * i + 1], out[2 * i]);
  }
  MusicCursor s{&stereo, 1000, false};
  RenderMusic(s, 128, out.data(), 100);
  for (size_t i = 0; i < 100; ++i) {
    ASSERT_EQ(out[2 * i], stereo.SampleAt(0, 1000 + i, false));
    ASSERT_EQ(out[2 * i + 1], stereo.SampleAt(1, 1000 + i, false));
  }
  EXPECT_NE(stereo.SampleAt(0, 1000, false), stereo.SampleAt(1, 1000, false));
}

TEST(MusicResamplerTest, RefusesWhatItCannotPlay) {
  const std::vector<uint8_t> tone = Tone(440.0, 8000, 800);
  MusicTrack track;
  const std::vector<uint8_t> wide = Wave(8000, 1, tone, 16);
  EXPECT_FALSE(track.Load(wide.data(), wide.size(), 48000)) << "16-bit";
  const std::vector<uint8_t> three = Wave(8000, 3, Tone(440.0, 8000, 800, 3));
  EXPECT_FALSE(track.Load(three.data(), three.size(), 48000)) << "three channels";
  const std::vector<uint8_t> wave = Wave(8000, 1, tone);
  EXPECT_FALSE(track.Load(wave.data(), wave.size(), 4000)) << "a slower device";
  EXPECT_FALSE(track.Load(wave.data(), wave.size(), 47999)) << "no small fraction";
  EXPECT_FALSE(track.Load(wave.data(), 20, 48000)) << "cut short";
  EXPECT_FALSE(track.Loaded());
  EXPECT_TRUE(track.Load(wave.data(), wave.size(), 48000));
  EXPECT_TRUE(track.Loaded());
}

}  // namespace
}  // namespace voq::audio
