// A copy of all of a run's state that its frames change, to put the run back
// where it was: what a replay's seeking starts from. The sprite sheet and its
// tables are left out; they are made once at start-up and never change.
#pragma once

#include <cstdint>

#include "loop/music_cue.h"
#include "replay/music_follower.h"
#include "run.h"

namespace voq::replay {

struct RunSnapshot {
  int64_t Frame = 0;  // the last frame run, counted from 1; 0 before the first
  loop::LoopState Loop;
  render::DisplaySettings Display;
  std::array<uint8_t, render::kBackBufferBytes> BackBuffer;
  game::GameState Game;
  effects::EffectsState Effects;
  present::ReportState Report;
  front::FrontState Front;
  front::RankingState Ranking;
  base::Rng Rng;
  loop::MusicCue Music;  // what the music requests had come to, and since when
  int64_t MusicSince = 0;
};

// music, when the run's sound goes through one, is kept and put back too.
void TakeSnapshot(const Run& run, const MusicFollower* music, int64_t frame, RunSnapshot& out);

// Puts run back as it was; returns the snapshot's frame.
int64_t RestoreSnapshot(Run& run, MusicFollower* music, const RunSnapshot& snapshot);

}  // namespace voq::replay
