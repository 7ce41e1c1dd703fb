#include "replay/run_snapshot.h"

namespace voq::replay {

void TakeSnapshot(const Run& run, const MusicFollower* music, int64_t frame, RunSnapshot& out) {
  out.Frame = frame;
  out.Loop = run.loop;
  out.Display = run.render.Display;
  out.BackBuffer = run.render.BackBuffer;
  out.Game = run.game;
  out.Effects = run.effects;
  out.Report = run.report;
  out.Front = run.front;
  out.Ranking = run.ranking;
  out.Rng = run.rng;
  if (music != nullptr) {
    out.Music = music->Cue();
    out.MusicSince = music->Since();
  }
}

int64_t RestoreSnapshot(Run& run, MusicFollower* music, const RunSnapshot& snapshot) {
  run.loop = snapshot.Loop;
  run.render.Display = snapshot.Display;
  run.render.BackBuffer = snapshot.BackBuffer;
  run.game = snapshot.Game;
  run.effects = snapshot.Effects;
  run.report = snapshot.Report;
  run.front = snapshot.Front;
  run.ranking = snapshot.Ranking;
  run.rng = snapshot.Rng;
  if (music != nullptr) music->Restore(snapshot.Music, snapshot.MusicSince);
  return snapshot.Frame;
}

}  // namespace voq::replay
