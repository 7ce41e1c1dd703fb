#include "window/volume.h"

#include <gtest/gtest.h>

#include "window/pause_state.h"

namespace voq::window {
namespace {

TEST(PressVolumeKey, StepsEachLevelWithinZeroToTen) {
  struct Case {
    VolumeLevels before;
    VolumeKey key;
    VolumeLevels after;
  };
  const Case cases[] = {
      {{10, 8, false}, VolumeKey::EffectsDown, {9, 8, false}},
      {{10, 8, false}, VolumeKey::EffectsUp, {10, 8, false}},
      {{0, 8, false}, VolumeKey::EffectsDown, {0, 8, false}},
      {{10, 8, false}, VolumeKey::MusicUp, {10, 9, false}},
      {{10, 0, false}, VolumeKey::MusicDown, {10, 0, false}},
      {{10, 8, false}, VolumeKey::Mute, {10, 8, true}},
      {{10, 8, true}, VolumeKey::Mute, {10, 8, false}},
      {{5, 5, true}, VolumeKey::MusicDown, {5, 4, false}},  // a level key unmutes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PressVolumeKey(c.before, c.key), c.after) << static_cast<int>(c.key);
  }
}

TEST(MixerVolume, SquaresTheLevelAndSilencesWhenMuted) {
  EXPECT_EQ(MixerVolume(10, false, 128), 128);
  EXPECT_EQ(MixerVolume(8, false, 125), 80);  // the default music level
  EXPECT_EQ(MixerVolume(5, false, 128), 32);
  EXPECT_EQ(MixerVolume(0, false, 128), 0);
  EXPECT_EQ(MixerVolume(10, true, 128), 0);
  EXPECT_EQ(MixerVolume(42, false, 128), 128);  // held to the range
}

TEST(PauseState, KeysTogglePauseFocusLossOnlyPausesAndNeverPausesDrivenRuns) {
  PauseState p;
  TogglePause(p);
  EXPECT_TRUE(p.Paused);
  TogglePause(p);
  EXPECT_FALSE(p.Paused);
  PauseForLostFocus(p);
  EXPECT_TRUE(p.Paused);
  PauseForLostFocus(p);  // a second loss does not resume
  EXPECT_TRUE(p.Paused);
  TogglePause(p);
  EXPECT_FALSE(p.Paused);

  PauseState noFocusPause{.FocusPause = false};
  PauseForLostFocus(noFocusPause);
  EXPECT_FALSE(noFocusPause.Paused);

  PauseState replay{.Driven = true};
  PauseForLostFocus(replay);
  EXPECT_FALSE(replay.Paused);
  TogglePause(replay);
  EXPECT_TRUE(replay.Paused);
}

}  // namespace
}  // namespace voq::window
