// The eleven sound effects, in the game's index order.
#pragma once

#include "assetgen/wave_writer.h"

namespace voq::assetgen {

inline constexpr int kSoundEffectCount = 11;

struct SoundEffectLayout {
  const char* Name;  // also the file name written for review
  int Channels;
  int Rate;
  int DataBytes;  // length of the sample data
};

// Names, formats and lengths the game's wave list expects.
inline constexpr SoundEffectLayout kSoundEffectLayouts[kSoundEffectCount] = {
    {"Shot", 1, 8000, 2081},      {"ShotHit", 1, 8000, 1302},       {"HEB", 1, 8000, 13556},
    {"HEBHit", 1, 8000, 13980},   {"HitShiled", 1, 8000, 6503},     {"Destroy1", 1, 8000, 7546},
    {"Destroy2", 1, 8000, 2583},  {"Destroy3", 1, 11025, 12224},    {"Destroy4", 1, 8000, 8453},
    {"Destroy5", 2, 8000, 30372}, {"DestroyBoss", 2, 11025, 50440},
};

PcmWave MakeSoundEffect(int index);

}  // namespace voq::assetgen
