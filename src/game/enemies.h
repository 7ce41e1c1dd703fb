// Enemy kinds, their tables, and the wave step that moves them and spawns
// from the stage script.
#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"

namespace voq {
struct Run;
}

namespace voq::game {

inline constexpr int32_t kSpriteRectOffset = 4;  // an enemy of kind k is drawn with rectangle k + 4

// The enemies by kind, 1..12. A record's Kind holds the number.
enum class EnemyKind : int32_t {
  Scout = 1,      // small; the boss's light missile and the combo rain
  Arrowhead = 2,  // small; the boss's sweep missile
  Delta = 3,      // small
  Hulk = 4,
  Maw = 5,
  TwinHull = 6,
  Tower = 7,
  Shell = 8,
  Column = 9,
  Station = 10,
  Rockets = 11,  // the boss's rockets
  Boss = 12,
};
inline constexpr int32_t kEnemyKinds = 12;

constexpr int32_t KindNumber(EnemyKind kind) {
  return static_cast<int32_t>(kind);
}

constexpr bool IsKind(const ObjectRecord& enemy, EnemyKind kind) {
  return enemy.Kind == KindNumber(kind);
}

struct HitBox {
  int32_t Left, Top, Right, Bottom;  // pixels from the sprite's top-left
};

extern const std::array<int32_t, 72> SpeedTable;  // index kind + row offset - 1
extern const std::array<int32_t, 72> HpTable;
extern const std::array<HitBox, 14> HitBoxTable;  // index kind + 1
extern const std::array<int32_t, 14> ScoreTable;  // index kind

// Height of sprite rectangle kind + 5: where a scripted enemy of that kind is placed above the top.
int32_t ClampHeight(int32_t kind);

void UpdateEnemies(Run& run);

}  // namespace voq::game
