/*
 * Drives UpdatePlayerWeapons one frame at a time: a test sets buttons, pointer and game fields on
 * the shared run, calls the update, then reads back shots, counters, charge and sounds. Positions
 * are 64 units to a pointer cell, so the gun at 10240, 20480 stands on cell 160, 320. Button state
 * stays as set from one update to the next, so a fresh press needs a frame with the button up
 * first.
 */
#include "game/weapons.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/angle.h"
#include "game_fixture.h"

namespace voq::game {
namespace {

class WeaponsTest : public GameFixture {
 protected:
  void Hold(bool left, bool right) {
    run->loop.Input.MouseLeft = left;
    run->loop.Input.MouseRight = right;
  }
  // A press after a frame with the button up, as in play.
  void PressLeft() {
    Hold(false, false);
    // This frame has effects of its own: with the button up it sets ShotCooldown to 4, so the next
    // held frame fires, and adds 6 to HebPower.
    UpdatePlayerWeapons(*run);
    Hold(true, false);
  }
  void AimAt(int32_t cellX, int32_t cellY) {
    run->loop.Input.MouseX = cellX;
    run->loop.Input.MouseY = cellY;
  }
  int32_t CountSounds(const std::string& sound) {
    return static_cast<int32_t>(std::count(sounds().begin(), sounds().end(), sound));
  }
};

// The update that brings the timer to 0 still keeps the combo; the next one, the 65th here, finds
// 0 and clears it.
TEST_F(WeaponsTest, ComboLastsOneFrameLongerThanItsTimer) {
  game().Combo = 300;
  game().ComboTimer = 64;
  for (int32_t frame = 1; frame <= 64; ++frame) {
    UpdatePlayerWeapons(*run);
    ASSERT_EQ(game().Combo, 300) << "frame " << frame;
  }
  EXPECT_EQ(game().ComboTimer, 0);
  UpdatePlayerWeapons(*run);
  EXPECT_EQ(game().Combo, 0);
  EXPECT_EQ(game().ComboTimer, 0);
}

TEST_F(WeaponsTest, HoldingTheLeftButtonFiresOnFramesOneFourAndSeven) {
  AimAt(200, 40);
  PressLeft();
  std::vector<int32_t> firedOn;
  // A shot sets ShotCooldown back to 0 and each held frame raises it by one; at 3 the next shot is
  // due.
  for (int32_t frame = 1; frame <= 7; ++frame) {
    const int32_t before = game().ShotsFired;
    UpdatePlayerWeapons(*run);
    if (game().ShotsFired > before) firedOn.push_back(frame);
  }
  EXPECT_EQ(firedOn, (std::vector<int32_t>{1, 4, 7}));
  // A shot counts as missed from the moment it is fired: all three are still in flight here.
  EXPECT_EQ(game().ShotsMissed, 3);
  EXPECT_EQ(CountSounds("sfx Shot"), 3);
  EXPECT_EQ(game().HebPower, 1286);  // no refill while the left button is held
}

TEST_F(WeaponsTest, ShotLeavesTheGunTowardThePointerCell) {
  AimAt(200, 40);
  PressLeft();
  UpdatePlayerWeapons(*run);
  const int32_t angle = base::DirectionTo(200 * 64, 40 * 64, 10240, 20480);
  const base::Step step = base::AngleStep(angle, 320);
  const ObjectRecord& shot = game().Shots[0];
  EXPECT_EQ(shot.Kind, 1);
  EXPECT_EQ(shot.Angle, angle);
  EXPECT_EQ(shot.Speed, 320);
  EXPECT_EQ(shot.X, 10240 + step.Dx);  // fired and moved in the same frame
  EXPECT_EQ(shot.Y, 20480 + step.Dy);
  EXPECT_EQ(shot.Frame, 1);
}

TEST_F(WeaponsTest, ShotTakesTheFirstSlotThatHoldsNoShot) {
  for (int32_t slot = 0; slot < 16; ++slot)
    PlaceShot(slot, 100, 100);
  game().Shots[5].Kind = kFreeKind;
  // One below the due value of 3, so the next held frame fires without a button-up frame before
  // it.
  game().ShotCooldown = 2;
  Hold(true, false);
  UpdatePlayerWeapons(*run);
  EXPECT_EQ(game().Shots[5].Kind, 1);
  EXPECT_EQ(game().Shots[5].Frame, 1);
  EXPECT_EQ(game().ShotsFired, 1);
}

TEST_F(WeaponsTest, DueShotIsSkippedWhileSixteenAreInFlight) {
  for (int32_t slot = 0; slot < 16; ++slot)
    PlaceShot(slot, 100, 100);
  game().ShotCooldown = 2;
  Hold(true, false);
  UpdatePlayerWeapons(*run);
  // The counter restarts although nothing was fired, so a slot freed on the next frame still waits
  // for the next due frame.
  EXPECT_EQ(game().ShotCooldown, 0);
  EXPECT_EQ(game().ShotsFired, 0);
  EXPECT_EQ(game().ShotsMissed, 0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(WeaponsTest, ReleasedButtonRechargesTheHebUpTo2048) {
  const std::pair<int32_t, int32_t> cases[] = {{1280, 1286}, {2045, 2048}, {2048, 2048}};
  for (const auto& [before, after] : cases) {
    game().HebPower = before;
    UpdatePlayerWeapons(*run);
    EXPECT_EQ(game().HebPower, after) << "from " << before;
    EXPECT_EQ(game().ShotCooldown, 4);  // the next press fires at once
  }
}

// One frame with the right button down. Holding left as well blocks the refill, so power is then
// exactly what the cost is checked against. The name ends up in the test's name, so it must be
// unique and free of spaces.
struct HebCase {
  const char* name;
  int32_t power;
  bool left;
  bool fires;
  int32_t powerAfter;
};

class HebChargeTest : public WeaponsTest, public ::testing::WithParamInterface<HebCase> {};

// The left button's refill comes before the right button's check.
TEST_P(HebChargeTest, FiresOnlyAboveItsCost) {
  const HebCase& c = GetParam();
  AimAt(152, 100);
  game().HebPower = c.power;
  Hold(c.left, true);
  UpdatePlayerWeapons(*run);
  EXPECT_EQ(game().Shots[kHebSlot].Kind, c.fires ? 40 : kFreeKind);
  EXPECT_EQ(game().HebFired, c.fires ? 1 : 0);
  EXPECT_EQ(game().HebMissed, c.fires ? 1 : 0);
  EXPECT_EQ(CountSounds("sfx Heb"), c.fires ? 1 : 0);
  EXPECT_EQ(game().HebPower, c.powerAfter);
}

// The charge must exceed 1536, and firing takes 1536 away: 1530 + 6 = 1536 does not fire, 1531 + 6
// = 1537 fires and leaves 1.
INSTANTIATE_TEST_SUITE_P(
    UpdatePlayerWeapons, HebChargeTest,
    ::testing::Values(HebCase{"ExactlyTheCostDoesNotFire", 1536, true, false, 1536},
                      HebCase{"OneAboveTheCostFires", 1537, true, true, 1},
                      HebCase{"RefillToExactlyTheCostDoesNotFire", 1530, false, false, 1536},
                      HebCase{"RefillAboveTheCostFires", 1531, false, true, 1},
                      HebCase{"FullChargeFires", 2048, false, true, 512}),
    [](const ::testing::TestParamInfo<HebCase>& info) { return info.param.name; });

TEST_F(WeaponsTest, HebIsReadyFortyThreeFramesIntoAGame) {
  Hold(false, true);
  // After 42 refills the charge is 1280 + 252 = 1532, still short of the cost.
  for (int32_t frame = 1; frame <= 42; ++frame) {
    UpdatePlayerWeapons(*run);
    ASSERT_EQ(game().HebFired, 0) << "frame " << frame;
  }
  UpdatePlayerWeapons(*run);  // 1280 + 43 * 6 = 1538
  EXPECT_EQ(game().HebFired, 1);
  EXPECT_EQ(game().HebPower, 2);
}

TEST_F(WeaponsTest, NewHebReplacesOneInFlight) {
  PlaceShot(kHebSlot, 40, 60);
  game().HebPower = 2048;
  AimAt(152, 100);
  Hold(false, true);
  UpdatePlayerWeapons(*run);
  // The angle is measured from the gun's 10240 although the HEB starts at 9728, 8 cells further
  // left. Pointer column 152 is 9728 too, yet the HEB flies slightly left, not straight up.
  const int32_t angle = base::DirectionTo(152 * 64, 100 * 64, 10240, 20480);
  const base::Step step = base::AngleStep(angle, 160);
  const ObjectRecord& heb = game().Shots[kHebSlot];
  EXPECT_EQ(heb.X, 9728 + step.Dx);
  EXPECT_EQ(heb.Y, 20480 + step.Dy);
  EXPECT_EQ(heb.Angle, angle);
  EXPECT_EQ(heb.Speed, 160);
  EXPECT_EQ(heb.Frame, 1);
}

// The HEB alternates two images and leaves a ring and a spray on every other frame.
TEST_F(WeaponsTest, HebLeavesATrailWhenItsFrameTurnsToZero) {
  ObjectRecord& heb = PlaceShot(kHebSlot, 150, 200);
  heb.Frame = 1;
  UpdatePlayerWeapons(*run);
  EXPECT_EQ(heb.Frame, 0);
  ASSERT_EQ(CountEffects(11), 1);
  const auto& ring = run->effects.EffectTable[0];
  EXPECT_EQ(ring.X, heb.X);  // centred on the HEB's centre, 32 x 32
  EXPECT_EQ(ring.Y, heb.Y);
  EXPECT_EQ(ring.Speed, 64);
  // The spray's size follows the display setting, so the expected count is computed from it.
  EXPECT_EQ(CountParticles(), run->render.Display.ParticleAmount + 2);

  UpdatePlayerWeapons(*run);
  EXPECT_EQ(heb.Frame, 1);
  EXPECT_EQ(CountEffects(11), 1);
}

// Angles run 4096 to a turn: 0 is right, 1024 down, 2048 left and 3072 up. The shot moves by speed
// before the limits are checked.
struct RetireCase {
  const char* name;
  int32_t x, y, angle, speed;
  bool retired;
};

class ShotRetireTest : public WeaponsTest, public ::testing::WithParamInterface<RetireCase> {};

TEST_P(ShotRetireTest, ShotsLeaveOnlyPastTheLimits) {
  const RetireCase& c = GetParam();
  game().Shots[3] = {c.x, c.y, c.angle, c.speed, 1, 0, 0};
  UpdatePlayerWeapons(*run);
  EXPECT_EQ(game().Shots[3].Kind, c.retired ? kFreeKind : 1);
}

// The limits are 20480 at the right and bottom and -4096 at the left and top, and a shot must pass
// one to be retired: 20400 + 320 = 20720 is out, and so is -4000 - 320 = -4320. Speed 0 keeps a
// shot exactly on its limit.
INSTANTIATE_TEST_SUITE_P(
    UpdatePlayerWeapons, ShotRetireTest,
    ::testing::Values(RetireCase{"PastTheRightEdge", 20400, 5000, 0, 320, true},
                      RetireCase{"OnTheRightEdge", 20480, 5000, 0, 0, false},
                      RetireCase{"PastTheLeftLimit", -4000, 5000, 2048, 320, true},
                      RetireCase{"OnTheLeftLimit", -4096, 5000, 2048, 0, false},
                      RetireCase{"PastTheTopLimit", 5000, -4000, 3072, 320, true},
                      RetireCase{"OnTheTopLimit", 5000, -4096, 3072, 0, false},
                      RetireCase{"PastTheBottom", 5000, 20400, 1024, 320, true}),
    [](const ::testing::TestParamInfo<RetireCase>& info) { return info.param.name; });

// A pointer on or below the gun's row aims downward: the shot is gone at once.
TEST_F(WeaponsTest, ShotAimedDownIsFiredMissedAndRetiredInOneFrame) {
  const std::pair<int32_t, int32_t> cells[] = {{160, 320}, {100, 360}};
  for (const auto& [x, y] : cells) {
    AimAt(x, y);
    Hold(false, false);
    // Readies the gun again; without this frame the second cell's press would come too soon after
    // the first shot to fire.
    UpdatePlayerWeapons(*run);
    Hold(true, false);
    const int32_t fired = game().ShotsFired;
    const int32_t missed = game().ShotsMissed;
    UpdatePlayerWeapons(*run);
    EXPECT_EQ(game().ShotsFired, fired + 1);
    EXPECT_EQ(game().ShotsMissed, missed + 1);
    EXPECT_EQ(game().Shots[0].Kind, kFreeKind) << "cell " << x << ", " << y;
  }
  // With the pointer on the gun itself DirectionTo gives 1024, straight down, so the first move
  // takes the shot from 20480 to 20800, past the bottom limit.
  EXPECT_EQ(base::DirectionTo(160 * 64, 320 * 64, 10240, 20480), 1024);
}

}  // namespace
}  // namespace voq::game
