// Frames allocate nothing: once a headless run is set up, a frame of play or
// of a scene never reaches the heap. A scene may set itself up on its first
// tick (the reports save the ranking then); no other frame may allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sstream>

#include "app/session.h"
#include "loop/headless_platform.h"
#include "loop/main_loop.h"
#include "loop/start_options.h"
#include "run.h"
#include "support/print_types.h"

// AddressSanitizer brings its own allocator, which checks more than this
// count would; under it the allocation count is not kept and the test skips.
#if defined(__SANITIZE_ADDRESS__)
#define VOQ_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOQ_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VOQ_COUNT_ALLOCATIONS
#define VOQ_COUNT_ALLOCATIONS 1
#endif

namespace {

// Counts every allocation of the test program; only differences across one
// frame are looked at.
int64_t allocations = 0;

}  // namespace

#if VOQ_COUNT_ALLOCATIONS
// Every plain form of new and delete, so that each pair meets the same
// allocator. Kept out of line so that the compiler does not pair an inlined
// free with the library's own allocation and warn about a mismatch that is
// not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}
void operator delete[](void* p) noexcept {
  operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}
#endif

namespace voq::loop {
namespace {

// Runs the session's own hooks and notes the frames that allocated.
class CountingHooks : public LoopHooks {
 public:
  explicit CountingHooks(app::Session& session) : session_(session) {}
  void BeforeFrame(Run& run, int64_t frame) override {
    before_ = allocations;
    session_.BeforeFrame(run, frame);
  }
  void AfterFrame(Run& run, int64_t frame) override {
    session_.AfterFrame(run, frame);
    const bool firstTick = !run.loop.Playing && run.loop.SceneTick <= 1;
    if (allocations == before_ || firstTick) return;
    if (++offending_ <= kListed) {
      listed_ << " frame " << frame << " (scene " << static_cast<int32_t>(run.loop.SceneId)
              << " tick " << run.loop.SceneTick << (run.loop.Playing ? ", playing)" : ")");
    }
  }
  // Empty when no frame allocated; else how many did, and the first few.
  std::string Offenders() const {
    if (offending_ == 0) return {};
    return std::to_string(offending_) + " frames allocated, first:" + listed_.str();
  }

 private:
  static constexpr int64_t kListed = 5;
  app::Session& session_;
  int64_t before_ = 0;
  int64_t offending_ = 0;
  std::ostringstream listed_;
};

TEST(HeadlessRun, AllocatesNothingPerFrame) {
  if (!VOQ_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  for (const StartPoint start : {StartPoint::Intro, StartPoint::Boss, StartPoint::Ending}) {
    settings::CommandLine options;
    options.Headless = true;
    options.Autoplay = true;
    options.Start = start;
    options.Frames = 1000;
    options.DumpPath = "/dev/null";  // the dump, too, writes from fixed buffers
    HeadlessPlatform platform;
    app::Session session(options, 11, nullptr, false);
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    voq::Run& run = session.CreateRun(platform, nullptr);
    StartLoop(run);
    ApplyStartOptions(run, start, front::DisplayPreset::None);
    CountingHooks hooks(session);
    RunMainLoop(run, platform, hooks);
    EXPECT_EQ(hooks.Offenders(), "") << "start " << StartPointName(start);
  }
}

}  // namespace
}  // namespace voq::loop
