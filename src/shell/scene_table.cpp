#include "shell/scene_table.h"

#include "front/intro.h"
#include "front/ranking_view.h"
#include "front/title.h"
#include "present/reports.h"

namespace voq::shell {

const std::array<StepFn, kSceneCount> SceneSteps = {
    nullptr,                      // 0: no scene
    front::IntroStep,             // 1: intro
    nullptr,                      // 2: no scene
    front::TitleStep,             // 3: title menu
    front::RankingViewStep,       // 4: ranking view
    present::GameOverReportStep,  // 5: game-over report
    nullptr,                      // 6: ending
    nullptr,                      // 7: boss destruction
    present::AllClearReportStep,  // 8: all-clear report
};

const std::array<StepFn, kGameplayStepCount> GameplaySteps = {
    nullptr,  // AdvanceGameClock
    nullptr,  // UpdatePlayerWeapons
    nullptr,  // UpdateEnemies
    nullptr,  // ResolveHits
    nullptr,  // UpdateImpacts
    nullptr,  // UpdateEffects
    nullptr,  // DrawPlayfield
    nullptr,  // DrawHud
};

}  // namespace voq::shell
