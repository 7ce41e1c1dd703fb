/*
 * Checks the platform that runs without a window: its clock moves only by what the loop asks for,
 * messages go to stderr, and file lookups use the real file system. The clock test runs the main
 * loop with hooks that note the time at which each frame starts.
 */
#include "loop/headless_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "loop/main_loop.h"
#include "loop/pacing.h"
#include "run.h"
#include "support/print_types.h"

namespace voq::loop {
namespace {

// Set platform before the loop starts, since BeforeFrame reads the clock through it. The quit is
// requested after the given frame, so that frame is still presented.
class StopAfter : public LoopHooks {
 public:
  explicit StopAfter(int64_t frames) : frames_(frames) {}
  void BeforeFrame(Run&, int64_t) override { starts.push_back(platform->NowMicros()); }
  void AfterFrame(Run& run, int64_t frame) override {
    if (frame >= frames_) run.loop.QuitRequested = true;
  }
  HeadlessPlatform* platform = nullptr;
  std::vector<uint64_t> starts;

 private:
  int64_t frames_;
};

TEST(HeadlessPlatform, VirtualClockMovesExactlyOnePeriodAFrame) {
  auto run = MakeRun();
  HeadlessPlatform platform;
  loop::AttachPlatform(*run, platform);
  run->loop.SceneId = loop::Scene{2};  // no scene: frames do nothing but present
  StopAfter hooks(5);
  hooks.platform = &platform;
  RunMainLoop(*run, platform, hooks);
  EXPECT_EQ(hooks.starts, (std::vector<uint64_t>{0, 20000, 40000, 60000, 80000}));
  EXPECT_EQ(platform.PresentedFrames(), 5);
}

TEST(HeadlessPlatform, SleepNeverMovesTheClockBack) {
  HeadlessPlatform platform;
  platform.SleepUntil(500);
  platform.SleepUntil(100);
  EXPECT_EQ(platform.NowMicros(), 500u);
}

TEST(HeadlessPlatform, MessageLinesGoToStderrAsVoqLines) {
  HeadlessPlatform platform;
  ::testing::internal::CaptureStderr();
  // A lone \r, a lone \n and the pair \r\n each end one line, so the pair gives no empty line.
  platform.ShowMessage("first\rsecond\r\nthird\nfourth");
  platform.ShowMessage("alone");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "voq: first\nvoq: second\nvoq: third\nvoq: fourth\nvoq: alone\n");
}

TEST(HeadlessPlatform, FindsItsOwnDirectoryAndRegularFilesOnly) {
  HeadlessPlatform platform;
  const std::string dir = platform.ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;

  const auto temp = std::filesystem::temp_directory_path();
  // The process id keeps test programs running at the same time off each other's file.
  const std::string file = (temp / ("voq_exists." + std::to_string(getpid()) + ".wav")).string();
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // looked up.
  std::ofstream(file) << "x";
  EXPECT_TRUE(platform.FileExists(file));
  EXPECT_FALSE(platform.FileExists(temp.string()));  // a directory is not a music file
  std::filesystem::remove(file);
  EXPECT_FALSE(platform.FileExists(file));
}

}  // namespace
}  // namespace voq::loop
