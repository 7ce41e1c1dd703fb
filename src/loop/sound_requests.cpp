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

MusicChange ResolveMusic(Music music, const base::MusicFiles* files) {
  const auto number = static_cast<int32_t>(music);
  const auto file = [files, number](bool loop) {
    return MusicChange{true,
                       true,
                       {MusicCue::Source::File, (*files)[static_cast<size_t>(number)],
                        base::BuiltinMusic::BossDefault, loop}};
  };
  const auto builtin = [](base::BuiltinMusic track, bool loop, bool stopFirst) {
    return MusicChange{true, stopFirst, {MusicCue::Source::Builtin, {}, track, loop}};
  };
  if (number <= 0) return {true, false, {}};
  if (number <= static_cast<int32_t>(Music::Boss7)) {
    if (HasFile(files, number)) return file(true);
    // Slot 0 holds "DUMMY", so music 1 always falls back to the built-in track.
    if (HasFile(files, number - 1)) return builtin(base::BuiltinMusic::BossDefault, true, false);
    return {};  // the built-in track started earlier keeps playing, unrestarted
  }
  if (music == Music::Ending) return HasFile(files, number) ? file(true) : MusicChange{};
  if (music == Music::Title) return builtin(base::BuiltinMusic::Title, false, true);
  if (music == Music::Ranking) return builtin(base::BuiltinMusic::Ranking, true, true);
  return {};
}

void Platform::PlayMusic(Music music) {
  const MusicChange change = ResolveMusic(music, musicFiles_);
  if (!change.Changes) return;
  if (change.StopFirst) StopMusic();
  PlayMusicCue(change.Next);
}

void Platform::PlayMusicCue(const MusicCue& cue) {
  switch (cue.From) {
    case MusicCue::Source::None:
      StopMusic();
      return;
    case MusicCue::Source::File:
      PlayMusicFile(cue.Path, cue.Loop);
      return;
    case MusicCue::Source::Builtin:
      PlayBuiltinMusic(cue.Builtin, cue.Loop);
      return;
  }
}

void Platform::PlayMusicCueFrom(const MusicCue& cue, uint64_t micros) {
  (void)micros;
  StopMusic();
  PlayMusicCue(cue);
}

}  // namespace voq::loop
