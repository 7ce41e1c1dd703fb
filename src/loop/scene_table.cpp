#include "loop/scene_table.h"

#include "effects/effect_tables.h"
#include "front/intro.h"
#include "front/ranking_view.h"
#include "front/result_scenes.h"
#include "front/title.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/hits.h"
#include "game/impacts.h"
#include "game/weapons.h"
#include "present/boss_destruction.h"
#include "present/ending.h"
#include "present/hud.h"
#include "present/playfield.h"

namespace voq::loop {

const std::array<StepFn, kSceneCount> SceneSteps = {
    nullptr,                       // 0: no scene
    front::IntroScene,             // 1: intro
    nullptr,                       // 2: no scene
    front::TitleScene,             // 3: title menu
    front::RankingViewScene,       // 4: ranking view
    front::GameOverReportScene,    // 5: game-over report
    present::EndingStep,           // 6: ending
    present::BossDestructionStep,  // 7: boss destruction
    front::AllClearReportScene,    // 8: all-clear report
};

const std::array<StepFn, kGameplayStepCount> GameplaySteps = {
    game::AdvanceGameClock,     // the clock first,
    game::UpdatePlayerWeapons,  // then everything moves,
    game::UpdateEnemies,        // the boss with the enemies,
    game::ResolveHits,          // hits on the moved positions,
    game::UpdateImpacts,        // the shield last of the game,
    effects::UpdateEffects,     // then the visuals age
    present::DrawPlayfield,     // and the frame is drawn
    present::DrawHud,           // with the status lines over it
};

}  // namespace voq::loop
