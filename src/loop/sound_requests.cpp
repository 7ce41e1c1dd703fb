// How the shell answers the game's sound requests: effects by their number,
// music from the files beside the game or the built-in waves.
#include "loop/platform.h"

#include "run.h"

namespace voq::loop {

namespace {

using base::Music;

constexpr int32_t kLastEffectNumber = 99;

// A platform not yet attached to a run knows no music files.
bool HasFile(const base::MusicFiles* files, int32_t slot) {
  return files != nullptr && !(*files)[static_cast<size_t>(slot)].empty();
}

}  // namespace

void Platform::PlaySfx(base::Sfx sfx) {
  const auto number = static_cast<int32_t>(sfx);
  if (number >= 0 && number <= kLastEffectNumber) {
    if (number < base::kSfxCount) StartEffect(number);
    return;
  }
  StopEffects();
}

void Platform::PlayMusic(Music music) {
  const base::MusicFiles* files = musicFiles_;
  const auto number = static_cast<int32_t>(music);
  if (number <= 0) {
    StopMusic();
  } else if (number <= static_cast<int32_t>(Music::Boss7)) {
    if (HasFile(files, number)) {
      StopMusic();
      PlayMusicFile((*files)[static_cast<size_t>(number)], true);
    } else if (HasFile(files, number - 1)) {
      // Slot 0 holds "DUMMY", so music 1 always falls back to the built-in track.
      PlayBuiltinMusic(base::BuiltinMusic::BossDefault, true);
    }
    // Otherwise the built-in track started earlier keeps playing, unrestarted.
  } else if (music == Music::Ending) {
    if (HasFile(files, number)) {
      StopMusic();
      PlayMusicFile((*files)[static_cast<size_t>(number)], true);
    }
  } else if (music == Music::Title) {
    StopMusic();
    PlayBuiltinMusic(base::BuiltinMusic::Title, false);
  } else if (music == Music::Ranking) {
    StopMusic();
    PlayBuiltinMusic(base::BuiltinMusic::Ranking, true);
  }
}

}  // namespace voq::loop
