// Whether ending the run now would lose a game: from the game's first frame
// until its report has entered the score in the ranking (on the report's
// first tick; the boss's destruction and the ending come before it).
#pragma once

#include "loop/loop_state.h"

namespace voq::loop {

constexpr bool IsGameAtStake(const LoopState& s) {
  if (s.Playing) return true;
  switch (s.SceneId) {
    case Scene::BossDestruction:
    case Scene::Ending:
      return true;
    case Scene::GameOverReport:
    case Scene::AllClearReport:
      return s.SceneTick == 0;  // the report's first tick is still to run
    default:
      return false;
  }
}

}  // namespace voq::loop
