#include "autoplay/gunner.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/enemies.h"
#include "game/game_fixture.h"
#include "game/hits.h"
#include "game/impacts.h"
#include "game/weapons.h"
#include "loop/input_handlers.h"
#include "window/client_area.h"

namespace voq::autoplay {
namespace {

constexpr int32_t kParkedY = -3000;  // pixels: far above the field, never coming down

// A game whose script is held off: twenty tough enemies stand still far above
// the field, so the wave step spawns nothing and only the enemies a test places fly.
class GunnerTest : public game::GameFixture {
 protected:
  GunnerTest() { ParkTheScript(); }

  void ParkTheScript() {
    for (int32_t slot = 43; slot < 63; ++slot)
      PlaceEnemy(slot, 1, 10 * (slot - 43), kParkedY, 99);
  }

  // A new game on the held-off field, for the next case of a table.
  void Restart() {
    game::NewGame(*run);
    run->loop.Playing = true;
    run->loop.Input = {};
    ClearField();
    ParkTheScript();
  }

  // Plays `frames` frames as the built-in player would: orders through the
  // input handlers, then the gameplay steps that matter here.
  void Play(int32_t frames) {
    for (int32_t i = 0; i < frames && run->loop.Playing; ++i) {
      const GunnerOrders orders = PlanGunnery(*run);
      loop::FormMouseMove(*run, orders.CellX + window::kPointerOffsetX,
                          orders.CellY + window::kPointerOffsetY);
      loop::FormMouseButtons(*run, orders.Fire, orders.Heb);
      game::AdvanceGameClock(*run);
      game::UpdatePlayerWeapons(*run);
      game::UpdateEnemies(*run);
      game::ResolveHits(*run);
      game::UpdateImpacts(*run);
    }
  }

  int32_t TopBandKills() { return game().LayerBonusCount[7]; }
};

struct LoneEnemy {
  const char* name;
  int32_t kind, x, y, hp, angle, speed;
};

// Straight down, slanting in from a side, fast and slow, small and tall: each
// is left alone until it reaches the lowest band, then finished there for x16.
TEST_F(GunnerTest, BringsALoneEnemyDownInTheLowestBand) {
  const LoneEnemy cases[] = {
      {"small, straight down", 1, 40, 0, 1, 1024, 96},
      {"small, slow, near the gun", 2, 150, 120, 1, 1024, 32},
      {"wide, slanting left", 4, 250, 0, 2, 1152, 64},
      {"tall rocket, fast", 11, 200, -100, 6, 1024, 160},
      {"from the left edge", 3, 0, 20, 1, 800, 48},
      {"from the right edge", 2, 300, 40, 1, 1300, 56},
  };
  for (const LoneEnemy& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    PlaceEnemy(0, c.kind, c.x, c.y, c.hp, c.angle, c.speed);
    Play(1200);
    EXPECT_EQ(game().Shield, 80);
    EXPECT_EQ(game().Kills, 1);
    EXPECT_EQ(TopBandKills(), 1);
  }
}

TEST_F(GunnerTest, RestsWhileNothingIsDueSoTheHebCharges) {
  PlaceEnemy(0, 1, 100, 20, 1, 1024, 32);  // ten seconds from the base
  const GunnerOrders orders = PlanGunnery(*run);
  EXPECT_FALSE(orders.Fire);
  EXPECT_FALSE(orders.Heb);
  Play(100);
  EXPECT_EQ(game().ShotsFired, 0);
  EXPECT_EQ(game().HebPower, 1280 + 100 * 6);
}

TEST_F(GunnerTest, HoldsOffWhatStillWaitsAboveTheField) {
  PlaceEnemy(0, 10, 100, -70, 4, 1024, 32);  // its hit box's centre is still above the top
  EXPECT_FALSE(PlanGunnery(*run).Fire);
}

TEST_F(GunnerTest, ShootsEarlyWhenTooManyArriveAtOnceForTheLowestBand) {
  // Ten tough enemies side by side, all due at the base within a second of each other.
  for (int32_t i = 0; i < 10; ++i)
    PlaceEnemy(i, 7, 4 + 31 * i, 60, 3, 1024, 28);
  EXPECT_TRUE(PlanGunnery(*run).Fire);
  Play(1500);
  EXPECT_EQ(game().Shield, 80);
  EXPECT_EQ(game().Kills, 10);
}

TEST_F(GunnerTest, NeverAimsBelowTheGunsOwnRow) {
  // Tall and low, its centre below the gun's row: a shot aimed there would leave
  // the field at once, one along the bottom row sweeps through it.
  PlaceEnemy(0, 8, 60, 300, 1, 1024, 32);
  const GunnerOrders orders = PlanGunnery(*run);
  EXPECT_TRUE(orders.Fire);
  EXPECT_LE(orders.CellY, 320);
  Play(40);
  EXPECT_EQ(game().Kills, 1);
  EXPECT_EQ(game().Shield, 80);
}

TEST_F(GunnerTest, ThrowsTheHebIntoACrowdLowOnTheFieldOnlyWithAChargeToSpare) {
  for (int32_t i = 0; i < 6; ++i)
    PlaceEnemy(i, 1, 110 + 16 * i, 280 + (i % 2) * 10, 1, 1024, 32);
  struct Case {
    int32_t power;
    bool hebInFlight, expected;
  };
  for (const Case c :
       {Case{2048, false, true}, Case{1536, false, false}, Case{2048, true, false}}) {
    game().HebPower = c.power;
    game().Shots[game::kHebSlot].Kind = game::kFreeKind;
    if (c.hebInFlight) PlaceShot(game::kHebSlot, 20, 200, 3500);
    EXPECT_EQ(PlanGunnery(*run).Heb, c.expected) << c.power << " " << c.hebInFlight;
  }
}

TEST_F(GunnerTest, ThrowsTheHebWhenTheShotsAloneCouldNotSaveTheShield) {
  game().HebPower = 1600;
  for (int32_t i = 0; i < 12; ++i)
    PlaceEnemy(i, 8, 8 + 25 * i, 200, 4, 1024, 48);  // 48 hit points due in 80 frames
  EXPECT_TRUE(PlanGunnery(*run).Heb);
}

TEST_F(GunnerTest, KeepsAComboAliveWithAHitBeforeItLapses) {
  PlaceEnemy(0, 7, 100, 150, 20, 0, 16);  // tough, drifting aside: never due at the base
  game().Combo = 500;
  game().ComboTimer = 60;
  EXPECT_FALSE(PlanGunnery(*run).Fire);  // time enough yet
  Play(120);
  EXPECT_GT(game().Combo, 0);
  EXPECT_EQ(game().Kills, 0);  // hits that finish nothing
}

TEST_F(GunnerTest, ShootsTheBossWhenNothingThreatensTheBase) {
  game().BossPhase = true;
  game().BossStage = 5;
  PlaceEnemy(game::kBossSlot, 12, 120, 12, 80);
  EXPECT_TRUE(PlanGunnery(*run).Fire);
  game().BossRetreat = 30;  // flying home: nothing brings it down now
  game().Enemies[game::kBossSlot].Hp = 9999;
  EXPECT_FALSE(PlanGunnery(*run).Fire);
}

TEST_F(GunnerTest, DefendsTheBaseBeforeShootingTheBoss) {
  game().BossPhase = true;
  game().BossStage = 4;
  PlaceEnemy(game::kBossSlot, 12, 120, 12, 80);
  PlaceEnemy(0, 3, 20, 296, 2, 1024, 40);  // two hit points, due in some 30 frames
  const GunnerOrders orders = PlanGunnery(*run);
  EXPECT_TRUE(orders.Fire);
  EXPECT_GT(orders.CellY, 250);  // at the missile, not up at the boss
}

TEST_F(GunnerTest, ReadsTheGameWithoutChangingIt) {
  PlaceEnemy(0, 5, 100, 200, 2, 1024, 48);
  PlaceShot(3, 150, 250);
  PlaceShot(game::kHebSlot, 140, 280);
  const auto enemies = game().Enemies;
  const auto shots = game().Shots;
  const loop::LoopState shell = run->loop;
  const uint32_t rng = run->rng.State;
  PlanGunnery(*run);
  EXPECT_EQ(std::memcmp(&enemies, &game().Enemies, sizeof enemies), 0);
  EXPECT_EQ(std::memcmp(&shots, &game().Shots, sizeof shots), 0);
  EXPECT_EQ(run->loop.Input.MouseX, shell.Input.MouseX);
  EXPECT_EQ(run->loop.Input.MouseLeft, shell.Input.MouseLeft);
  EXPECT_EQ(run->rng.State, rng);  // nothing drawn from the game's generator
}

}  // namespace
}  // namespace voq::autoplay
