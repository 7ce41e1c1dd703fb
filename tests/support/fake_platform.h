// A platform that records what the game asked of it, for tests.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "loop/platform.h"
#include "run.h"

namespace voq::testing {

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
  void StartEffect(int32_t index) override { log.push_back("sfx " + std::to_string(index)); }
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
