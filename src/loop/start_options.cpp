#include "loop/start_options.h"

#include "game/game.h"
#include "run.h"

namespace voq::loop {

namespace {

// The game clock starts the boss phase when GameTime passes this.
using game::kNormalPhaseFrames;

// The title menu's state in the frame its "score attack" action runs: scene 3,
// act step, first tick after the dissolve.
constexpr int32_t kTitleActStep = -1;
constexpr int32_t kTitleActTick = 1;

void StartGame(Run& run, front::DisplayPreset preset) {
  ChangeScene(run.loop, Scene::Title);
  run.loop.SceneStep = kTitleActStep;
  run.loop.SceneTick = kTitleActTick;
  run.loop.Playing = true;
  game::NewGame(run);
  front::ApplyDisplayPreset(run, preset);
}

}  // namespace

void ApplyStartOptions(Run& run, StartPoint start, front::DisplayPreset preset) {
  switch (start) {
    case StartPoint::Intro:
      return;
    case StartPoint::Title:
      ChangeScene(run.loop, Scene::Title);
      return;
    case StartPoint::Game:
      StartGame(run, preset);
      return;
    case StartPoint::Boss:
      StartGame(run, preset);
      run.game.GameTime = kNormalPhaseFrames;  // the first AdvanceGameClock starts the boss
      return;
    case StartPoint::Ending:
      game::NewGame(run);
      front::ApplyDisplayPreset(run, preset);
      run.loop.Playing = false;
      ChangeScene(run.loop, Scene::BossDestruction);
      return;
  }
}

}  // namespace voq::loop
