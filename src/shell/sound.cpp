#include "shell/sound.h"

#include "run.h"
#include "shell/platform.h"

namespace voq::shell {

namespace {

constexpr int32_t kLastBossMusic = 7;
constexpr int32_t kEndingMusic = 8;
constexpr int32_t kTitleMusic = 9;
constexpr int32_t kRankingMusic = 10;
constexpr int32_t kLastEffectIndex = 99;

bool HasFile(const Run& run, int32_t slot) {
  return !run.musicFiles[slot].empty();
}

void PlayBossMusic(Run& run, Platform& platform, int32_t number) {
  if (HasFile(run, number)) {
    platform.StopMusic();
    platform.PlayMusicFile(run.musicFiles[number], true);
  } else if (HasFile(run, number - 1)) {
    // Slot 0 holds "DUMMY", so music 1 always falls back to the built-in track.
    platform.PlayBuiltinMusic(BuiltinMusic::BossDefault, true);
  }
  // Otherwise the built-in track started earlier keeps playing, unrestarted.
}

}  // namespace

void PlaySfx(Run& run, int32_t index) {
  if (run.platform == nullptr) return;
  if (index >= 0 && index <= kLastEffectIndex) {
    if (index < kSfxCount) run.platform->StartEffect(index);
    return;
  }
  run.platform->StopEffects();
}

void PlayMusic(Run& run, int32_t number) {
  if (run.platform == nullptr) return;
  Platform& platform = *run.platform;
  if (number <= 0) {
    platform.StopMusic();
  } else if (number <= kLastBossMusic) {
    PlayBossMusic(run, platform, number);
  } else if (number == kEndingMusic) {
    if (HasFile(run, kEndingMusic)) {
      platform.StopMusic();
      platform.PlayMusicFile(run.musicFiles[kEndingMusic], true);
    }
  } else if (number == kTitleMusic) {
    platform.StopMusic();
    platform.PlayBuiltinMusic(BuiltinMusic::Title, false);
  } else if (number == kRankingMusic) {
    platform.StopMusic();
    platform.PlayBuiltinMusic(BuiltinMusic::Ranking, true);
  }
}

}  // namespace voq::shell
