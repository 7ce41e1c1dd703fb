#include "base/random.h"
#include "effects/effects_state.h"
#include "front/ranking.h"
#include "render/sprite_sheet.h"
#include "run.h"

namespace voq::front {

namespace {

constexpr int32_t kStarSpacing = 8;       // pixels between star columns
constexpr int32_t kStarRowChoices = 256;  // start rows 0..255
constexpr int32_t kStarSpeedChoices = 4;  // 1..4 pixels a frame

// What the game looks like before the title menu picks a preset.
constexpr render::DisplaySettings kStartDisplay = {
    .BackgroundMode = render::BackgroundStyle{8},  // not Trails: the playfield is cleared
    .ParticleMode = render::ParticleStyle::Dots,
    .SpriteMode = render::SpriteStyle::Additive,
    .TrailSetting = 16,
    .ParticleAmount = 4,
};

void PlaceStars(Run& run) {
  for (int32_t i = 0; i < effects::kStars; ++i) {
    run.effects.StarY[i] = base::Random(run.rng, kStarRowChoices);
    run.effects.StarX[i] = kStarSpacing * i;
    run.effects.StarSpeed[i] = base::Random(run.rng, kStarSpeedChoices) + 1;
  }
}

}  // namespace

void InitGameTables(Run& run) {
  base::SeedRandom(run.rng, run.seed);
  render::FillClampTable(run.render);
  PlaceStars(run);
  LoadRanking(run);
  run.game.HighScore = run.ranking.RankingTable[0].Score;
  run.loop.FrameCounter = 0;
  run.render.Display = kStartDisplay;
  run.report.ReportRank = -1;  // no result report yet
}

}  // namespace voq::front
