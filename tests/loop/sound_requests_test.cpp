/*
 * Feeds numbered music and effect requests to base::PlayMusic and base::PlaySfx and compares the
 * fake platform's log with the expected entries, in order. Each test builds a fresh run and
 * attaches the platform before the first request. The music cases form a parameter table, and the
 * requests of a row share one run, so a later request depends on what an earlier one left playing.
 */
#include <gtest/gtest.h>

#include "base/sound.h"
#include "loop/platform.h"

#include "support/fake_platform.h"

namespace voq::loop {
namespace {

using Log = std::vector<std::string>;

struct MusicCase {
  const char* name;
  std::vector<int> filesPresent;  // music slots 1..8 that have a file
  std::vector<int> requests;
  Log expected;
};

class MusicRules : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicRules, FollowTheFileFallbacks) {
  const MusicCase& c = GetParam();
  auto run = MakeRun();
  testing::FakePlatform platform;
  loop::AttachPlatform(*run, platform);
  // Slot 0 holds a name that appears in no expected log: request 0 stops the music and plays no
  // file.
  run->musicFiles[0] = "DUMMY";
  for (int slot : c.filesPresent)
    run->musicFiles[slot] = "/game/m" + std::to_string(slot);
  for (int request : c.requests)
    base::PlayMusic(run->sound, static_cast<base::Music>(request));
  EXPECT_EQ(platform.log, c.expected);
}

// With a file for slot 2 alone, request 1 falls back to the built-in boss track, 2 stops it and
// loops the file, 3 starts the built-in track again, and 4 adds no entry because that track is
// already running.
INSTANTIATE_TEST_SUITE_P(
    PlayMusic, MusicRules,
    ::testing::Values(
        MusicCase{"NoFilesBossTrackStartsOnceAndKeepsPlaying",
                  {},
                  {1, 2, 3, 7},
                  {"builtin MUSICBOSSDEF loop"}},
        MusicCase{"OnlyStageTwoFile",
                  {2},
                  {1, 2, 3, 4},
                  {"builtin MUSICBOSSDEF loop", "music stop", "file /game/m2 loop",
                   "builtin MUSICBOSSDEF loop"}},
        MusicCase{"FirstStageFileThenTheBuiltinTrackForTheNext",
                  {1},
                  {1, 2, 3},
                  {"music stop", "file /game/m1 loop", "builtin MUSICBOSSDEF loop"}},
        MusicCase{"EndingWithoutFileLeavesSilence", {}, {-1, 8}, {"music stop"}},
        MusicCase{"EndingFileLoops", {8}, {8}, {"music stop", "file /game/m8 loop"}},
        MusicCase{"TitleJinglePlaysOnce", {}, {9}, {"music stop", "builtin MUSICTITLE once"}},
        MusicCase{"RankingLoops", {}, {10}, {"music stop", "builtin MUSICRANKING loop"}},
        MusicCase{"ZeroAndNegativeStop", {}, {0, -1}, {"music stop", "music stop"}},
        MusicCase{"AboveTenDoesNothing", {}, {11, 500}, {}}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

TEST(PlaySfx, StartsOverlappingEffectsAndStopsOnlyEffects) {
  auto run = MakeRun();
  testing::FakePlatform platform;
  loop::AttachPlatform(*run, platform);
  base::PlaySfx(run->sound, static_cast<base::Sfx>(0));
  base::PlaySfx(run->sound, static_cast<base::Sfx>(0));
  base::PlaySfx(run->sound, static_cast<base::Sfx>(10));
  base::PlaySfx(run->sound, static_cast<base::Sfx>(11));  // names no wave: nothing
  base::PlaySfx(run->sound, static_cast<base::Sfx>(99));
  base::PlaySfx(run->sound, static_cast<base::Sfx>(-9));
  base::PlaySfx(run->sound, static_cast<base::Sfx>(100));
  // Seven requests leave five entries; the repeated request 0 is logged twice with no stop in
  // between.
  EXPECT_EQ(platform.log, (Log{"sfx Shot", "sfx Shot", "sfx DestroyBoss", "sfx stop", "sfx stop"}));
}

}  // namespace
}  // namespace voq::loop
