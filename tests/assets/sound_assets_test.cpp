// The embedded sound effects and music: formats, lengths and clean edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "assets/assets.h"
#include "audio/wave_format.h"

namespace voq::assets {
namespace {

using audio::WaveFormat;

struct WaveSpec {
  const char* Name;
  int Channels;
  uint32_t Rate;
  uint32_t Bytes;  // the sample data the wave list expects
};

constexpr WaveSpec kEffects[] = {
    {"Shot", 1, 8000, 2081},      {"ShotHit", 1, 8000, 1302},       {"HEB", 1, 8000, 13556},
    {"HEBHit", 1, 8000, 13980},   {"HitShiled", 1, 8000, 6503},     {"Destroy1", 1, 8000, 7546},
    {"Destroy2", 1, 8000, 2583},  {"Destroy3", 1, 11025, 12224},    {"Destroy4", 1, 8000, 8453},
    {"Destroy5", 2, 8000, 30372}, {"DestroyBoss", 2, 11025, 50440},
};

struct MusicSpec {
  const char* Name;
  base::BuiltinMusic Music;
  int Channels;
  uint32_t ApproximateBytes;
  bool Loops;
};

constexpr MusicSpec kMusic[] = {
    {"MUSICBOSSDEF", base::BuiltinMusic::BossDefault, 1, 319181, true},
    {"MUSICTITLE", base::BuiltinMusic::Title, 2, 97230, false},
    {"MUSICRANKING", base::BuiltinMusic::Ranking, 1, 13700, true},
};

struct Samples {
  const uint8_t* Data;
  size_t Count;
  int Channels;
  int Frame(size_t i, int channel = 0) const { return Data[i * Channels + channel] - 128; }
  size_t Frames() const { return Count / Channels; }
  int Peak() const {
    int peak = 0;
    for (size_t i = 0; i < Count; ++i)
      peak = std::max(peak, std::abs(Data[i] - 128));
    return peak;
  }
  bool Clips() const {
    return std::any_of(Data, Data + Count, [](uint8_t v) { return v == 0 || v == 255; });
  }
  // The mean of one channel in full-scale units: its DC offset.
  double Mean(int channel) const {
    double sum = 0;
    for (size_t i = 0; i < Frames(); ++i)
      sum += Frame(i, channel) / 128.0;
    return sum / static_cast<double>(Frames());
  }
  // Root mean square in full-scale units over frames [from, to).
  double Rms(size_t from, size_t to) const {
    double sum = 0;
    for (size_t i = from * Channels; i < to * Channels; ++i)
      sum += std::pow((Data[i] - 128) / 128.0, 2);
    return std::sqrt(sum / static_cast<double>((to - from) * Channels));
  }
};

Samples Parse(const Blob& blob, audio::WaveFormat& format) {
  EXPECT_TRUE(audio::ParseWave(blob.Data, blob.Size, format));
  return {blob.Data + format.DataOffset, static_cast<size_t>(format.DataBytes), format.Channels};
}

uint32_t RiffSizeField(const Blob& blob) {
  return blob.Data[4] | (blob.Data[5] << 8) | (blob.Data[6] << 16) |
         (static_cast<uint32_t>(blob.Data[7]) << 24);
}

class EffectWave : public ::testing::TestWithParam<int> {};

TEST_P(EffectWave, HasTheFormatAndLengthOfItsWaveListItem) {
  const WaveSpec& layout = kEffects[GetParam()];
  const Blob blob = SoundEffectWave(GetParam());
  ASSERT_NE(blob.Data, nullptr) << layout.Name;
  audio::WaveFormat f;
  Parse(blob, f);
  EXPECT_EQ(f.FormatTag, audio::kWaveFormatPcm) << layout.Name;
  EXPECT_EQ(f.BitsPerSample, 8) << layout.Name;
  EXPECT_EQ(f.Channels, layout.Channels) << layout.Name;
  EXPECT_EQ(f.BlockAlign, layout.Channels) << layout.Name;
  EXPECT_EQ(f.Rate, layout.Rate) << layout.Name;
  EXPECT_EQ(f.DataBytes, layout.Bytes) << layout.Name;
  EXPECT_EQ(f.DeclaredDataBytes, layout.Bytes) << layout.Name;
  EXPECT_EQ(RiffSizeField(blob), blob.Size - 8) << layout.Name;
}

TEST_P(EffectWave, IsAudibleUnclippedAndStartsAndEndsInSilence) {
  const WaveSpec& layout = kEffects[GetParam()];
  audio::WaveFormat f;
  const Samples s = Parse(SoundEffectWave(GetParam()), f);
  EXPECT_GE(s.Peak(), 40) << layout.Name;
  EXPECT_FALSE(s.Clips()) << layout.Name;
  for (int c = 0; c < s.Channels; ++c) {
    EXPECT_LE(std::abs(s.Frame(0, c)), 1) << layout.Name;
    EXPECT_LE(std::abs(s.Frame(s.Frames() - 1, c)), 1) << layout.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(SoundEffects, EffectWave, ::testing::Range(0, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kEffects[info.param].Name);
                         });

TEST(SoundEffects, IndicesOutsideTheListHaveNoWave) {
  EXPECT_EQ(SoundEffectWave(-1).Data, nullptr);
  EXPECT_EQ(SoundEffectWave(11).Data, nullptr);
}

class MusicWave : public ::testing::TestWithParam<MusicSpec> {};

TEST_P(MusicWave, IsEightBitEightKilohertzOfAboutTheListedLength) {
  const MusicSpec& layout = GetParam();
  audio::WaveFormat f;
  const Samples s = Parse(BuiltinMusicWave(layout.Music), f);
  EXPECT_EQ(f.FormatTag, audio::kWaveFormatPcm);
  EXPECT_EQ(f.BitsPerSample, 8);
  EXPECT_EQ(f.Rate, 8000u);
  EXPECT_EQ(f.Channels, layout.Channels);
  EXPECT_NEAR(static_cast<double>(f.DataBytes), layout.ApproximateBytes,
              layout.ApproximateBytes * 0.02);
  EXPECT_FALSE(s.Clips());
  EXPECT_GE(s.Rms(0, s.Frames()), 0.1) << "music this quiet would be lost under the effects";
}

TEST_P(MusicWave, StartsWithoutAClickAndLoopsWithoutAGap) {
  const MusicSpec& layout = GetParam();
  audio::WaveFormat f;
  const Samples s = Parse(BuiltinMusicWave(layout.Music), f);
  for (int c = 0; c < s.Channels; ++c)
    EXPECT_LE(std::abs(s.Frame(0, c)), 2);
  const size_t tenth = 800;  // a tenth of a second
  const double head = s.Rms(0, tenth), tail = s.Rms(s.Frames() - tenth, s.Frames());
  if (layout.Loops) {
    // The end runs straight into the start: both are full music, about as
    // loud, allowing for the downbeat hit that opens the loop (the ranking
    // loop's head is 7 dB above its last tenth).
    EXPECT_GE(tail, 0.05);
    EXPECT_NEAR(20 * std::log10(tail / head), 0.0, 9.0);
  } else {
    // Played once: it dies away into silence.
    EXPECT_LE(tail, head / 8);
    for (int c = 0; c < s.Channels; ++c)
      EXPECT_LE(std::abs(s.Frame(s.Frames() - 1, c)), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltinMusic, MusicWave, ::testing::ValuesIn(kMusic),
                         [](const ::testing::TestParamInfo<MusicSpec>& info) {
                           return std::string(info.param.Name);
                         });

// An offset wastes headroom, thumps when a sound starts or stops, and shifts a
// mixed-down picture of the waves away from their centre line.
TEST(GeneratedSounds, NoneCarriesADcOffset) {
  static constexpr double kMaxOffset = 0.005;  // of full scale, about two thirds of an 8-bit step
  auto check = [](const Blob& blob, const char* name) {
    audio::WaveFormat f;
    const Samples s = Parse(blob, f);
    for (int c = 0; c < s.Channels; ++c)
      EXPECT_LT(std::abs(s.Mean(c)), kMaxOffset) << name << " channel " << c;
  };
  for (int i = 0; i < static_cast<int>(std::size(kEffects)); ++i)
    check(SoundEffectWave(i), kEffects[i].Name);
  for (const MusicSpec& music : kMusic)
    check(BuiltinMusicWave(music.Music), music.Name);
}

TEST(WindowPictures, PointerAndIconAreWholeRgbaPictures) {
  const RgbaImage cursor = CursorImage();
  ASSERT_NE(cursor.Pixels, nullptr);
  EXPECT_GT(cursor.Width, 4);
  EXPECT_GT(cursor.Height, 4);
  // The hot spot is the tip of the arrow: a visible pixel at the top.
  EXPECT_EQ(cursor.HotY, 0);
  EXPECT_EQ(cursor.Pixels[(cursor.HotY * cursor.Width + cursor.HotX) * 4 + 3], 255);
  const RgbaImage icon = WindowIcon();
  ASSERT_NE(icon.Pixels, nullptr);
  EXPECT_EQ(icon.Width, 64);
  EXPECT_EQ(icon.Height, 64);
  EXPECT_EQ(icon.Pixels[(32 * 64 + 32) * 4 + 3], 255);  // opaque in the middle
}

}  // namespace
}  // namespace voq::assets
