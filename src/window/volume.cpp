#include "window/volume.h"

#include <algorithm>

namespace voq::window {

namespace {

int32_t Step(int32_t level, int32_t by) {
  return std::clamp(level + by, kVolumeMin, kVolumeMax);
}

}  // namespace

VolumeLevels PressVolumeKey(VolumeLevels levels, VolumeKey key) {
  if (key == VolumeKey::Mute) {
    levels.Muted = !levels.Muted;
    return levels;
  }
  levels.Muted = false;
  switch (key) {
    case VolumeKey::EffectsDown:
      levels.Effects = Step(levels.Effects, -1);
      break;
    case VolumeKey::EffectsUp:
      levels.Effects = Step(levels.Effects, 1);
      break;
    case VolumeKey::MusicDown:
      levels.Music = Step(levels.Music, -1);
      break;
    case VolumeKey::MusicUp:
      levels.Music = Step(levels.Music, 1);
      break;
    case VolumeKey::Mute:
      break;
  }
  return levels;
}

int32_t MixerVolume(int32_t level, bool muted, int32_t mixerMax) {
  if (muted) return 0;
  const int32_t l = std::clamp(level, kVolumeMin, kVolumeMax);
  return mixerMax * l * l / (kVolumeMax * kVolumeMax);
}

}  // namespace voq::window
