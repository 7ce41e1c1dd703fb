// The SDL platform with a gamepad, in this process: SDL's virtual joystick
// plays the pad (it is a game controller to SDL like any real one), on a real
// X display (tests/sdl_pad.cmake runs this under Xvfb). Stick, buttons,
// triggers, d-pad, plugging in and out, and a game played with the pad and
// recorded, then replayed headless to the same frames.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "loop/headless_platform.h"
#include "loop/input_handlers.h"
#include "loop/main_loop.h"
#include "loop/start_options.h"
#include "present/reports.h"
#include "replay/input_log.h"
#include "run.h"
#include "sdl/platform.h"
#include "window/client_area.h"
#include "window/pad_pointer.h"

namespace voq::sdl {
namespace {

namespace fs = std::filesystem;

constexpr Sint16 kFull = SDL_JOYSTICK_AXIS_MAX;
constexpr Sint16 kTriggerRest = SDL_JOYSTICK_AXIS_MIN;
constexpr uint32_t kSeed = 41;

void Wait(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint64_t HashFrame(const voq::Run& run) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const uint8_t byte : run.render.BackBuffer)
    h = (h ^ byte) * 0x100000001b3ull;
  return h;
}

// One virtual pad with every button and axis a game controller has.
class VirtualPad {
 public:
  bool Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "voq test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) return false;
    joystick_ = SDL_JoystickOpen(index_);
    if (joystick_ == nullptr) return false;
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerRest);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerRest);
    return true;
  }
  void Detach() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) {
      // The device index may have moved when other pads came and went.
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
      }
    }
    index_ = -1;
  }
  ~VirtualPad() { Detach(); }

  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class SdlPad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Xvfb's window never has the focus a desktop would give it; the pad
    // must still be heard.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    SdlOptions options;
    options.settings.Scale = 1;
    options.mute = true;
    options.settings.FocusPause = false;
    options.watchingReplay = WatchesReplay();
    platform_ = std::make_unique<SdlPlatform>(options);
    run_ = MakeRun();
    run_->seed = kSeed;
    run_->platform = platform_.get();
    loop::FormCreate(*run_);
    std::string error;
    ASSERT_TRUE(platform_->Open(error)) << error;
    ASSERT_TRUE(pad_.Attach()) << SDL_GetError();
    Settle();
  }
  void TearDown() override { pad_.Detach(); }
  virtual bool WatchesReplay() const { return false; }

  // Lets the events through, as the loop does between frames.
  void Settle(int frames = 5) {
    for (int i = 0; i < frames; ++i) {
      platform_->PumpEvents(*run_);
      Wait(20);
    }
  }
  const loop::InputState& Input() const { return run_->loop.Input; }
  int32_t ClientX() const { return Input().MouseX + window::kPointerOffsetX; }
  int32_t ClientY() const { return Input().MouseY + window::kPointerOffsetY; }

  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<voq::Run> run_;
  VirtualPad pad_;
};

TEST_F(SdlPad, ButtonsTriggersAndTheDpadAreTheGamesButtonsAndArrows) {
  struct Case {
    SDL_GameControllerButton button;
    bool loop::InputState::*flag;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, &loop::InputState::MouseLeft},
      {SDL_CONTROLLER_BUTTON_START, &loop::InputState::MouseLeft},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, &loop::InputState::MouseLeft},
      {SDL_CONTROLLER_BUTTON_B, &loop::InputState::MouseRight},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, &loop::InputState::KeyLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, &loop::InputState::KeyRight},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, &loop::InputState::KeyUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, &loop::InputState::KeyDown},
  };
  for (const Case& c : cases) {
    pad_.Button(c.button, true);
    Settle(2);
    EXPECT_TRUE(Input().*c.flag) << SDL_GameControllerGetStringForButton(c.button);
    pad_.Button(c.button, false);
    Settle(2);
    EXPECT_FALSE(Input().*c.flag) << SDL_GameControllerGetStringForButton(c.button);
  }
  pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
  pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kFull);
  Settle(2);
  EXPECT_TRUE(Input().MouseLeft && Input().MouseRight);
  // The left trigger fires the stream, the right one the heavy shot.
  pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerRest);
  Settle(2);
  EXPECT_TRUE(Input().MouseLeft);
  EXPECT_FALSE(Input().MouseRight);
  pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerRest);
  Settle(2);
  EXPECT_FALSE(Input().MouseLeft);
}

// Back opens the menu and holds the run; in it the pad's A and d-pad are the
// menu's, never the game's, and what the pad still holds from before reaches
// the game again when B closes it.
TEST_F(SdlPad, BackOpensTheMenuWhoseButtonsNeverReachTheGame) {
  pad_.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);  // firing as the menu opens
  Settle(2);
  ASSERT_TRUE(Input().MouseLeft);
  pad_.Button(SDL_CONTROLLER_BUTTON_BACK, true);
  Settle(2);
  pad_.Button(SDL_CONTROLLER_BUTTON_BACK, false);
  Settle(2);
  EXPECT_TRUE(platform_->HoldsFrames());
  for (const SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}) {
    pad_.Button(button, true);  // down to "options", A opens them
    Settle(2);
    pad_.Button(button, false);
    Settle(2);
  }
  EXPECT_TRUE(platform_->HoldsFrames());
  pad_.Button(SDL_CONTROLLER_BUTTON_A, true);  // still held as the menu closes
  Settle(2);
  for (int i = 0; i < 2; ++i) {  // back to the menu, then out of it
    pad_.Button(SDL_CONTROLLER_BUTTON_B, true);
    Settle(2);
    pad_.Button(SDL_CONTROLLER_BUTTON_B, false);
    Settle(2);
  }
  EXPECT_FALSE(platform_->HoldsFrames());
  EXPECT_FALSE(Input().KeyDown);
  EXPECT_FALSE(Input().MouseRight);  // B was the menu's
  EXPECT_TRUE(Input().MouseLeft);    // the shoulder held from before
  pad_.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  Settle(2);
  EXPECT_FALSE(Input().MouseLeft);  // A, pressed in the menu, stays the menu's
  pad_.Button(SDL_CONTROLLER_BUTTON_A, false);
  Settle(2);
  pad_.Button(SDL_CONTROLLER_BUTTON_A, true);
  Settle(2);
  EXPECT_TRUE(Input().MouseLeft);  // pressed again, it fires
  pad_.Button(SDL_CONTROLLER_BUTTON_A, false);
}

// The report says the right trigger skips it, and it does.
TEST_F(SdlPad, TheRightTriggerSkipsAReport) {
  loop::StartLoop(*run_);
  loop::ApplyStartOptions(*run_, loop::StartPoint::Game, front::DisplayPreset::None);
  loop::ChangeScene(run_->loop, loop::Scene::GameOverReport);
  run_->loop.Playing = false;
  run_->loop.SceneTick = present::GameOverSkipHintTick();
  loop::RunFrame(*run_);
  ASSERT_EQ(run_->loop.SceneId, loop::Scene::GameOverReport);  // the hint shows, the report waits
  pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
  Settle(2);
  loop::RunFrame(*run_);
  EXPECT_EQ(run_->loop.SceneId, loop::Scene::Title);
  pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerRest);
}

TEST_F(SdlPad, SticksMoveAndAimThePointer) {
  const int32_t startX = ClientX();
  const int32_t startY = ClientY();
  pad_.Axis(SDL_CONTROLLER_AXIS_LEFTX, kFull);
  const auto began = std::chrono::steady_clock::now();
  Settle(10);
  pad_.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Settle(1);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const int32_t moved = ClientX() - startX;
  // Full tilt for about the time the pumps took, at 480 client pixels a
  // second; a busy machine stretches the pumps, so the bounds are loose (the
  // exact speed is the unit tests').
  EXPECT_GE(moved, 20);
  EXPECT_LE(moved, static_cast<int32_t>(window::kPadPointerSpeed * (seconds + 0.1)) + 1);
  EXPECT_EQ(ClientY(), startY);

  // The right stick straight up holds the pointer half a field above the gun.
  pad_.Axis(SDL_CONTROLLER_AXIS_RIGHTY, static_cast<Sint16>(-kFull));
  Settle(2);
  EXPECT_EQ(ClientX(), 240);
  EXPECT_EQ(ClientY(), 200);
  pad_.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
  Settle(2);
  EXPECT_EQ(ClientY(), 200);  // let go, it stays
}

// While a replay plays, the right shoulder held runs it fast, as Tab does.
class SdlPadWatchingReplay : public SdlPad {
 protected:
  bool WatchesReplay() const override { return true; }
};

TEST_F(SdlPadWatchingReplay, TheRightShoulderHeldRunsAReplayFast) {
  EXPECT_FALSE(platform_->TakeReplayControls().Fast);
  pad_.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  Settle(2);
  EXPECT_TRUE(platform_->TakeReplayControls().Fast);
  pad_.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  Settle(2);
  EXPECT_FALSE(platform_->TakeReplayControls().Fast);
}

TEST_F(SdlPad, UnpluggingLetsGoAndAPadPluggedInLaterPlays) {
  pad_.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad_.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Settle(2);
  ASSERT_TRUE(Input().MouseLeft && Input().KeyUp);
  pad_.Detach();
  Settle(3);
  EXPECT_FALSE(Input().MouseLeft);  // no gun left firing by a pad that is gone
  EXPECT_FALSE(Input().KeyUp);

  ASSERT_TRUE(pad_.Attach()) << SDL_GetError();
  Settle(3);
  pad_.Button(SDL_CONTROLLER_BUTTON_B, true);
  Settle(2);
  EXPECT_TRUE(Input().MouseRight);
}

TEST_F(SdlPad, AGamePlayedWithThePadIsRecordedAndReplaysToTheSameFrames) {
  const fs::path log =
      fs::temp_directory_path() / ("voq-pad-" + std::to_string(::getpid()) + ".log");
  loop::StartLoop(*run_);
  loop::ApplyStartOptions(*run_, loop::StartPoint::Game, front::DisplayPreset::None);
  replay::InputRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(log.string(), error)) << error;
  recorder.Begin("# pad test\n");
  constexpr int64_t kFrames = 240;
  std::vector<uint64_t> hashes;
  for (int64_t frame = 1; frame <= kFrames; ++frame) {
    // Sweep the aim with the left stick while firing, then twin-stick aim with an HEB.
    if (frame == 10) pad_.Axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(-kFull / 2));
    if (frame == 20) pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kFull);
    if (frame == 80) pad_.Axis(SDL_CONTROLLER_AXIS_LEFTX, kFull);
    if (frame == 140) pad_.Axis(SDL_CONTROLLER_AXIS_RIGHTX, kFull);
    if (frame == 150) pad_.Button(SDL_CONTROLLER_BUTTON_B, true);
    if (frame == 160) pad_.Button(SDL_CONTROLLER_BUTTON_B, false);
    if (frame == 200) pad_.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerRest);
    platform_->PumpEvents(*run_);
    recorder.RecordFrame(run_->loop.Input, frame);
    loop::RunFrame(*run_);
    hashes.push_back(HashFrame(*run_));
    Wait(5);
  }
  ASSERT_TRUE(recorder.Close(error)) << error;
  EXPECT_GT(run_->game.ShotsFired, 10);

  replay::InputReplay replay;
  ASSERT_TRUE(replay::ReadInputLog(log.string(), replay.Entries, error)) << error;
  EXPECT_GT(replay.Entries.size(), 20u);  // the sweeps moved the pointer frame after frame
  loop::HeadlessPlatform headless;
  std::unique_ptr<voq::Run> again = MakeRun();
  again->seed = kSeed;
  again->platform = &headless;
  loop::FormCreate(*again);
  loop::StartLoop(*again);
  loop::ApplyStartOptions(*again, loop::StartPoint::Game, front::DisplayPreset::None);
  for (int64_t frame = 1; frame <= kFrames; ++frame) {
    replay::ApplyReplayFrame(*again, replay, frame);
    loop::RunFrame(*again);
    ASSERT_EQ(HashFrame(*again), hashes[static_cast<size_t>(frame - 1)]) << "frame " << frame;
  }
  fs::remove(log);
}

}  // namespace
}  // namespace voq::sdl
