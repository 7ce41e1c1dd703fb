// A platform that records what the game asked of it, for tests.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/sound.h"
#include "loop/platform.h"
#include "run.h"

namespace voq::testing {

// The effect waves by the names base::Sfx gives them, so a test reads which
// sound it expects.
inline constexpr std::array<const char*, base::kSfxCount> kSfxNames = {
    "Shot",     "ShotHit",  "Heb",      "HebHit",   "HitShield",  "Destroy1",
    "Destroy2", "Destroy3", "Destroy4", "Destroy5", "DestroyBoss"};

// "sfx Shot" for a wave's number, the number itself for any other.
inline std::string SfxLogLine(int32_t index) {
  const bool named = index >= 0 && index < base::kSfxCount;
  return "sfx " +
         (named ? std::string(kSfxNames[static_cast<size_t>(index)]) : std::to_string(index));
}

class FakePlatform : public loop::Platform {
 public:
  uint64_t now = 0;
  int presented = 0;
  std::vector<std::string> log;  // sound and message requests in order
  std::set<std::string> files;   // paths that exist
  std::string exeDir = "/game/";
  uint64_t workPerFrame = 0;  // virtual time each pump adds, to model a frame's work

  uint64_t NowMicros() override { return now; }
  void SleepUntil(uint64_t micros) override {
    if (micros > now) now = micros;
  }
  void PumpEvents(Run&) override { now += workPerFrame; }
  void PresentFrame(const loop::ShownFrame&) override { ++presented; }
  void StartEffect(int32_t index) override { log.push_back(SfxLogLine(index)); }
  void StopEffects() override { log.push_back("sfx stop"); }
  void PlayMusicFile(const std::string& path, bool loop) override {
    log.push_back("file " + path + (loop ? " loop" : " once"));
  }
  void PlayBuiltinMusic(base::BuiltinMusic music, bool loop) override {
    static const char* const names[] = {"MUSICBOSSDEF", "MUSICTITLE", "MUSICRANKING"};
    log.push_back(std::string("builtin ") + names[static_cast<int>(music)] +
                  (loop ? " loop" : " once"));
  }
  void StopMusic() override { log.push_back("music stop"); }
  void ShowMessage(std::string_view text) override {
    log.push_back("message " + std::string(text));
  }
  std::string ExecutableDir() override { return exeDir; }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
};

}  // namespace voq::testing
