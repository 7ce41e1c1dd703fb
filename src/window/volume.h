// The player's volume controls: effects and music each 0..10, and a mute
// that keeps both levels to come back to.
#pragma once

#include <cstdint>

namespace voq::window {

inline constexpr int32_t kVolumeMin = 0;
inline constexpr int32_t kVolumeMax = 10;
inline constexpr int32_t kDefaultEffectsVolume = 10;
inline constexpr int32_t kDefaultMusicVolume = 8;

struct VolumeLevels {
  int32_t Effects = kDefaultEffectsVolume;
  int32_t Music = kDefaultMusicVolume;
  bool Muted = false;
  bool operator==(const VolumeLevels&) const = default;
};

enum class VolumeKey { EffectsDown, EffectsUp, MusicDown, MusicUp, Mute };

// Applies one key press; the levels stay in 0..10. A level key while muted
// unmutes first, so the player hears what they chose.
VolumeLevels PressVolumeKey(VolumeLevels levels, VolumeKey key);

// A level 0..10 as a mixer volume 0..mixerMax: the square of the level, as
// ears hear loudness, so each step sounds like the same step. Muted is 0.
int32_t MixerVolume(int32_t level, bool muted, int32_t mixerMax);

}  // namespace voq::window
