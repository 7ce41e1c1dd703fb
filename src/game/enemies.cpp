#include "game/enemies.h"

#include "base/angle.h"
#include "base/units.h"
#include "game/boss.h"
#include "game/stage_script.h"
#include "render/sprite_rects.h"
#include "run.h"

namespace voq::game {

namespace {

using base::kFieldLimit;
using base::kOuterLimit;
using base::SubPixels;
constexpr int32_t kWaveLimit = 20;  // the script spawns while fewer are on the field
constexpr int32_t kNoSlot = -1;

}  // namespace

// Six rows of twelve kinds; row 5 repeats row 3, and row 3 is the boss phase's.
const std::array<int32_t, 72> SpeedTable = {
    32, 32, 32, 24, 24, 16, 16, 32, 32, 32, 128, 32,  //
    48, 40, 32, 48, 48, 16, 20, 32, 32, 32, 128, 32,  //
    64, 48, 40, 48, 48, 24, 24, 32, 32, 32, 128, 32,  //
    80, 56, 40, 64, 64, 24, 28, 48, 32, 32, 128, 32,  //
    96, 72, 48, 64, 64, 32, 36, 48, 32, 32, 128, 32,  //
    80, 56, 40, 64, 64, 24, 28, 48, 32, 32, 128, 32,  //
};

const std::array<int32_t, 72> HpTable = {
    1, 1, 1, 1, 2, 2, 3, 4, 4, 4, 6, 4,  //
    1, 1, 1, 2, 2, 2, 3, 4, 4, 4, 6, 4,  //
    1, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6,  //
    1, 1, 2, 2, 3, 3, 4, 4, 5, 7, 7, 7,  //
    1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 8, 9,  //
    1, 1, 2, 2, 3, 3, 4, 4, 5, 7, 7, 7,  //
};

// Indexed by kind + 1; the first two rows stand for kinds -1 and 0 and are never read.
const std::array<HitBox, 14> HitBoxTable = {{
    {0, 0, 15, 15},
    {0, 0, 15, 15},
    {4, 3, 11, 10},  // 1
    {3, 0, 12, 12},
    {1, 1, 14, 14},
    {6, 11, 40, 27},
    {8, 5, 38, 39},  // 5
    {5, 5, 59, 24},
    {2, 3, 26, 74},
    {3, 8, 26, 56},
    {2, 5, 25, 61},
    {8, 10, 56, 56},  // 10
    {8, 6, 24, 142},
    {5, 15, 90, 80},  // 12: also the boss
}};

const std::array<int32_t, 14> ScoreTable = {
    0, 10, 20, 40, 80, 120, 160, 240, 320, 480, 640, 960, 5000, 0,
};

int32_t ClampHeight(int32_t kind) {
  // The next kind's rectangle, not the enemy's own: that is where the waves have always entered.
  return render::SpriteRects[static_cast<size_t>(kind + 5)].H;
}

namespace {

bool IsPastWaveLimits(const ObjectRecord& enemy) {
  // No top limit: an enemy may wait above the field for any time.
  return enemy.X > kFieldLimit || enemy.X < kOuterLimit || enemy.Y > kFieldLimit;
}

// Moves every enemy, retires those past the limits; returns how many slots were
// occupied at the start and the first slot that was free before the pass.
struct EnemyPass {
  int32_t Count;
  int32_t FreeSlot;
};

EnemyPass MoveEnemies(GameState& game) {
  EnemyPass pass{0, kNoSlot};
  for (int32_t slot = 0; slot < kEnemySlots; ++slot) {
    ObjectRecord& enemy = game.Enemies[static_cast<size_t>(slot)];
    if (enemy.Kind == kFreeKind) {
      if (pass.FreeSlot == kNoSlot) pass.FreeSlot = slot;
      continue;
    }
    ++pass.Count;
    const base::Step step = base::AngleStep(enemy.Angle, enemy.Speed);
    enemy.X += step.Dx;
    enemy.Y += step.Dy;
    if (IsPastWaveLimits(enemy)) enemy.Kind = kFreeKind;
  }
  return pass;
}

void SpawnFromScript(GameState& game, ObjectRecord& enemy) {
  const ScriptEntry entry = ScriptEntryAt(game.ScriptPos);
  const int32_t kind = entry.Kind;
  enemy.Kind = kind;
  enemy.Speed = SpeedTable[static_cast<size_t>(kind + game.SpeedRow - 1)];
  enemy.Hp = HpTable[static_cast<size_t>(kind + game.HpRow - 1)];
  enemy.X = SubPixels(entry.X);
  enemy.Y = SubPixels(entry.Y);
  // Entries written at the top edge are pushed up so the whole picture starts out of sight.
  const int32_t topLimit = -SubPixels(ClampHeight(kind));
  if (enemy.Y > topLimit) enemy.Y = topLimit;
  enemy.Angle = entry.Angle();
  enemy.Frame = 0;
  game.ScriptPos += kScriptEntryValues;
  if (game.ScriptPos > kScriptValues - 1) game.ScriptPos = 0;
}

}  // namespace

void UpdateEnemies(Run& run) {
  GameState& game = run.game;
  const EnemyPass pass = MoveEnemies(game);
  if (game.BossPhase) {
    UpdateBoss(run);
    return;
  }
  game.EnemyCount = pass.Count;
  // Fewer than 20 occupied leaves at least 44 free slots, so one was always noted.
  if (game.EnemyCount < kWaveLimit && pass.FreeSlot != kNoSlot) {
    SpawnFromScript(game, game.Enemies[static_cast<size_t>(pass.FreeSlot)]);
  }
}

}  // namespace voq::game
