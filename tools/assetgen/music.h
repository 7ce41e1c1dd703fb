// The three built-in music tracks.
#pragma once

#include "assetgen/wave_writer.h"

namespace voq::assetgen {

// The driving boss theme, D minor, looping seamlessly (about 40 s).
PcmWave MakeBossMusic();
// The title fanfare in C major, stereo, played once (about 6 s).
PcmWave MakeTitleMusic();
// The bright ranking loop in G major (about 1.7 s).
PcmWave MakeRankingMusic();

}  // namespace voq::assetgen
