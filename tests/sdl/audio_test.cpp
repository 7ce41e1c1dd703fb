// The real sound path: SDL2_mixer on SDL's "disk" audio driver, which writes
// the mixed output to a file instead of a sound card.
#include "sdl/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/assets.h"
#include "base/sound.h"
#include "run.h"

namespace voq::sdl {
namespace {

namespace fs = std::filesystem;

// The mixer feeds the device from a thread of its own, so real time has to pass before sound is in
// the output file or a track comes to its end.
void Wait(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The stream is a temporary and closes at the end of the statement, so the file is complete when
// the mixer opens it.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A copy, so that a test can damage the bytes without touching the built-in asset.
std::vector<uint8_t> BlobBytes(const assets::Blob& b) {
  return {b.Data, b.Data + b.Size};
}

// Gives each test its own directory, named by process and test, so that tests running at once do
// not write to the same output file.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("voq-sound-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    output_ = dir_ / "mix.raw";
    // SDL reads both variables when the audio device is opened, so they must be set before
    // audio_.Open(). The final 1 replaces a value that is already there.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
  }
  void TearDown() override {
    // Closing comes first so that the mixer no longer has files open in the directory being
    // removed. After OutputPeak this is a second Close, which has to do no harm. The error code
    // keeps a failed removal from throwing.
    audio_.Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Loudest sample the device was given, 0..32767 (signed 16-bit output).
  int OutputPeak() {
    audio_.Close();  // flushes and closes the output file
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
      // The low byte comes first. Bytes 0x30 0xF8 make 0xF830, which is -2000 as a signed sample
      // and counts as a peak of 2000. Without the casts to uint8_t, a char above 0x7F could be
      // sign-extended and spoil the upper byte.
      const auto v = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                          (static_cast<uint8_t>(raw[i + 1]) << 8));
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
  }

  fs::path dir_, output_;
  SdlAudio audio_;
};

constexpr int kAudible = 2000;  // well above the dither of the 8-bit sources

TEST_F(DiskAudio, AnEffectReachesTheDevice) {
  ASSERT_TRUE(audio_.Open());
  audio_.StartEffect(9);
  Wait(400);
  EXPECT_GT(OutputPeak(), kAudible);
}

TEST_F(DiskAudio, TheBuiltinBossTrackReachesTheDevice) {
  ASSERT_TRUE(audio_.Open());
  audio_.PlayBuiltinMusic(base::BuiltinMusic::BossDefault, true);
  Wait(400);
  EXPECT_TRUE(audio_.MusicPlaying());
  EXPECT_GT(OutputPeak(), kAudible);
}

TEST_F(DiskAudio, EffectsOverlapAndStopWithoutTouchingTheMusic) {
  ASSERT_TRUE(audio_.Open());
  audio_.PlayBuiltinMusic(base::BuiltinMusic::Ranking, true);
  for (int i = 0; i < 3; ++i)
    audio_.StartEffect(0);
  audio_.StartEffect(10);
  audio_.StartEffect(11);  // names no wave
  audio_.StartEffect(-1);
  // Mix_Playing(-1) counts busy effect channels and leaves music out: three of effect 0 and one of
  // effect 10, with nothing for 11 and -1. No wait comes before it, so that no effect has time to
  // end.
  EXPECT_EQ(Mix_Playing(-1), 4);
  audio_.StopEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_TRUE(audio_.MusicPlaying());
  audio_.StopMusic();
  EXPECT_FALSE(audio_.MusicPlaying());
}

TEST_F(DiskAudio, AFrameOfManyExplosionsCutsNoSoundShort) {
  ASSERT_TRUE(audio_.Open());
  // The boss's last explosions: a Destroy every frame for a second, and the
  // big blasts on top.
  for (int i = 0; i < 40; ++i)
    audio_.StartEffect(5 + i % 3);
  audio_.StartEffect(10);
  audio_.StartEffect(9);
  // 40 explosions and 2 blasts. SDL_mixer has 8 channels unless more are allocated, and a sound
  // that found none free or replaced another would be missing from this count.
  EXPECT_EQ(Mix_Playing(-1), 42);
}

TEST_F(DiskAudio, MusicPlaysOnceOrLoops) {
  ASSERT_TRUE(audio_.Open());
  audio_.PlayBuiltinMusic(base::BuiltinMusic::Ranking, false);  // 1.7 seconds
  // Longer than the 1.7 second track, so one pass is over by now, while the looped one below must
  // be in its second.
  Wait(2300);
  EXPECT_FALSE(audio_.MusicPlaying());
  audio_.PlayBuiltinMusic(base::BuiltinMusic::Ranking, true);
  Wait(2300);
  EXPECT_TRUE(audio_.MusicPlaying());
}

TEST_F(DiskAudio, AMusicFilePlaysAndABadOneStaysSilent) {
  ASSERT_TRUE(audio_.Open());
  const fs::path good = dir_ / "good.wav";
  WriteBytes(good, BlobBytes(assets::BuiltinMusicWave(base::BuiltinMusic::Ranking)));
  audio_.PlayMusicFile(good.string(), true);
  EXPECT_TRUE(audio_.MusicPlaying());

  std::vector<uint8_t> random(5000);
  // Repeatable noise: the product is shifted and its low byte kept, so the bytes begin 0, 221 and
  // form no WAV header.
  for (size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<uint8_t>(i * 7919 >> 3);
  std::vector<uint8_t> absurd = BlobBytes(assets::BuiltinMusicWave(base::BuiltinMusic::Ranking));
  // In a WAV file bytes 16 to 19 hold the length of the format chunk, so this claims 4294967295
  // bytes.
  absurd[16] = absurd[17] = absurd[18] = absurd[19] = 0xFF;  // a 4 GB format chunk
  // Cut ten bytes into the format chunk, whose contents begin at byte 20, and still claiming the
  // huge length.
  std::vector<uint8_t> truncated(absurd.begin(), absurd.begin() + 30);
  const std::vector<std::vector<uint8_t>> bad = {{}, random, absurd, truncated};
  for (size_t i = 0; i < bad.size(); ++i) {
    const fs::path path = dir_ / ("bad" + std::to_string(i) + ".wav");
    WriteBytes(path, bad[i]);
    audio_.PlayMusicFile(path.string(), true);
    // The good file was still looping when the first bad one was asked for, so a file that fails
    // to load must also end the music before it.
    EXPECT_FALSE(audio_.MusicPlaying()) << "bad file " << i;
  }
  audio_.PlayMusicFile((dir_ / "missing.wav").string(), true);
  EXPECT_FALSE(audio_.MusicPlaying());
}

// The game's music rules driving the real mixer.
class MixerPlatform : public loop::Platform {
 public:
  explicit MixerPlatform(SdlAudio& audio) : audio_(audio) {}
  uint64_t NowMicros() override { return 0; }
  void SleepUntil(uint64_t) override {}
  void PumpEvents(Run&) override {}
  void PresentFrame(const loop::ShownFrame&) override {}
  void StartEffect(int32_t index) override { audio_.StartEffect(index); }
  void StopEffects() override { audio_.StopEffects(); }
  void PlayMusicFile(const std::string& path, bool loop) override {
    audio_.PlayMusicFile(path, loop);
  }
  void PlayBuiltinMusic(base::BuiltinMusic music, bool loop) override {
    audio_.PlayBuiltinMusic(music, loop);
  }
  void StopMusic() override { audio_.StopMusic(); }
  void ShowMessage(std::string_view) override {}
  std::string ExecutableDir() override { return ""; }
  bool FileExists(const std::string&) override { return false; }

 private:
  SdlAudio& audio_;
};

TEST_F(DiskAudio, ACorruptFirstStageFileIsSilentAndTheNextStagePlaysTheBuiltinTrack) {
  ASSERT_TRUE(audio_.Open());
  const fs::path corrupt = dir_ / "musivoq1.wav";
  WriteBytes(corrupt, std::vector<uint8_t>(3000, 0x5A));
  // Declared before the run that is attached to it, so it is destroyed after that run.
  MixerPlatform platform(audio_);
  auto run = MakeRun();
  loop::AttachPlatform(*run, platform);
  run->musicFiles[0] = "DUMMY";
  run->musicFiles[1] = corrupt.string();
  base::PlayMusic(run->sound, base::Music::Boss1);  // its own file, which cannot be played: silence
  EXPECT_FALSE(audio_.MusicPlaying());
  base::PlayMusic(
      run->sound,
      base::Music::Boss2);  // no file of its own, the one before exists: the built-in track
  EXPECT_TRUE(audio_.MusicPlaying());
  Wait(400);
  EXPECT_GT(OutputPeak(), kAudible);
}

TEST(SdlAudioWithoutDevice, EveryCallIsHarmless) {
  // Asking for a driver SDL does not have makes Open fail on any machine. The setting outlasts
  // this test, but DiskAudio::SetUp overwrites it for each of its own.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  EXPECT_FALSE(audio.Open());
  // A game without sound keeps making these calls, so each must return quietly with no device
  // open. Close too must cope with an Open that failed.
  audio.StartEffect(0);
  audio.StopEffects();
  audio.PlayBuiltinMusic(base::BuiltinMusic::Title, false);
  audio.PlayMusicFile("/nonexistent.wav", true);
  audio.StopMusic();
  audio.Close();
}

}  // namespace
}  // namespace voq::sdl
