#include "window/pad_pointer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voq::window {
namespace {

constexpr int32_t kFull = 32767;
constexpr uint64_t kSecond = 1000000;

double Length(StickVector v) {
  return std::hypot(v.X, v.Y);
}

TEST(ShapeStick, RoundDeadZoneThenACubicRiseToFullTilt) {
  struct Case {
    StickAxes axes;
    double length;
  };
  const int32_t justInside = static_cast<int32_t>(0.2 * kFull) - 1;
  const int32_t diagonal = static_cast<int32_t>(0.19 * kFull);  // 0.27 along the diagonal
  const Case cases[] = {
      {{0, 0}, 0.0},
      {{justInside, 0}, 0.0},
      {{0, -justInside}, 0.0},
      {{diagonal, diagonal}, std::pow((std::hypot(0.19, 0.19) - 0.2) / 0.8, 3)},
      {{static_cast<int32_t>(0.6 * kFull), 0}, 0.125},  // half the travel: an eighth
      {{kFull, 0}, 1.0},
      {{-32768, 0}, 1.0},
      {{kFull, kFull}, 1.0},  // a corner is no faster than full tilt
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Length(ShapeStick(c.axes)), c.length, 1e-3) << c.axes.X << "," << c.axes.Y;
  }
  const StickVector left = ShapeStick({-kFull, 0});
  EXPECT_LT(left.X, 0.0);
  EXPECT_NEAR(left.Y, 0.0, 1e-9);
}

TEST(IsTriggerHeld, PressesPastOneMarkAndReleasesBelowTheOther) {
  EXPECT_FALSE(IsTriggerHeld(false, kTriggerPressAt - 1));
  EXPECT_TRUE(IsTriggerHeld(false, kTriggerPressAt));
  EXPECT_TRUE(IsTriggerHeld(true, kTriggerReleaseAt));
  EXPECT_FALSE(IsTriggerHeld(true, kTriggerReleaseAt - 1));
}

TEST(PadPointer, LeftStickMovesInClientPixelsPerSecond) {
  PadPointer pad;
  PlacePadPointer(pad, 100, 200);
  MovePadStick(pad, PadStick::Left, {kFull, 0});
  int32_t x = 0;
  int32_t y = 0;
  // A quarter of a second in five frames of 50 ms: 120 pixels to the right.
  for (int i = 0; i < 5; ++i)
    AdvancePadPointer(pad, kSecond / 20, x, y);
  EXPECT_EQ(x, 100 + static_cast<int32_t>(kPadPointerSpeed / 4));
  EXPECT_EQ(y, 200);
  // Small moves add up over frames instead of being lost to rounding.
  MovePadStick(pad, PadStick::Left, {0, static_cast<int32_t>(0.3 * kFull)});
  bool moved = false;
  for (int i = 0; i < 50; ++i)
    moved = AdvancePadPointer(pad, kSecond / 50, x, y) || moved;
  EXPECT_TRUE(moved);
  EXPECT_GT(y, 200);
}

TEST(PadPointer, HeldInsideTheClientAreaAndAStallMovesNoFurtherThanAStep) {
  PadPointer pad;
  PlacePadPointer(pad, 470, 10);
  MovePadStick(pad, PadStick::Left, {kFull, -kFull});
  int32_t x = 0;
  int32_t y = 0;
  AdvancePadPointer(pad, 10 * kSecond, x, y);
  EXPECT_EQ(x, 479);
  EXPECT_EQ(y, 0);
  PlacePadPointer(pad, 100, 100);
  MovePadStick(pad, PadStick::Left, {0, kFull});
  AdvancePadPointer(pad, 10 * kSecond, x, y);
  EXPECT_LE(y, 100 + static_cast<int32_t>(kPadPointerSpeed * kPadMaxStepMicros / kSecond) + 1);
}

TEST(PadPointer, RightStickAimsFromTheGunAtAFixedDistance) {
  PadPointer pad;
  PlacePadPointer(pad, 10, 10);
  int32_t x = 0;
  int32_t y = 0;
  MovePadStick(pad, PadStick::Right, {0, -kFull / 2});  // half tilt straight up
  ASSERT_TRUE(AdvancePadPointer(pad, kSecond / 50, x, y));
  EXPECT_EQ(x, 240);
  EXPECT_EQ(y, 360 - 160);
  MovePadStick(pad, PadStick::Right, {kFull, -kFull});  // up and to the right
  AdvancePadPointer(pad, kSecond / 50, x, y);
  EXPECT_NEAR(std::hypot(x - kPadGunX, y - kPadGunY), kPadAimDistance, 1.5);
  // Let go: the pointer stays where the stick left it.
  const int32_t heldX = x;
  MovePadStick(pad, PadStick::Right, {0, 0});
  EXPECT_FALSE(AdvancePadPointer(pad, kSecond / 50, x, y));
  EXPECT_EQ(x, heldX);
}

TEST(PadPointer, WhicheverStickMovedLastDrives) {
  PadPointer pad;
  PlacePadPointer(pad, 240, 300);
  int32_t x = 0;
  int32_t y = 0;
  MovePadStick(pad, PadStick::Right, {0, -kFull});
  AdvancePadPointer(pad, kSecond / 50, x, y);
  EXPECT_EQ(y, 200);
  // The left stick takes over while the right is still held up.
  MovePadStick(pad, PadStick::Left, {kFull, 0});
  MovePadStick(pad, PadStick::Right, {100, -kFull});  // a held stick's jitter is no move
  AdvancePadPointer(pad, kSecond / 10, x, y);
  EXPECT_EQ(pad.Driving, PadStick::Left);
  EXPECT_EQ(x, 240 + 48);
  EXPECT_EQ(y, 200);
  // Moving the right stick on gives it back.
  MovePadStick(pad, PadStick::Right, {-kFull, -kFull});
  AdvancePadPointer(pad, kSecond / 50, x, y);
  EXPECT_EQ(pad.Driving, PadStick::Right);
  EXPECT_LT(x, 240);
  // The mouse moved: the pad rests until a stick moves again.
  PlacePadPointer(pad, 50, 60);
  EXPECT_FALSE(AdvancePadPointer(pad, kSecond / 50, x, y));
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
}

TEST(PadControls, ButtonsAndTriggersMapToTheMouseButtons) {
  struct Case {
    PadControls controls;
    bool left, right;
  };
  const Case cases[] = {
      {{}, false, false},
      {{.A = true}, true, false},
      {{.RightShoulder = true}, true, false},
      {{.LeftTrigger = true}, true, false},
      {{.Start = true}, true, false},
      {{.B = true}, false, true},
      {{.RightTrigger = true}, false, true},
      {{.A = true, .B = true}, true, true},
      {{.Back = true, .DpadUp = true}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PadLeftButton(c.controls), c.left);
    EXPECT_EQ(PadRightButton(c.controls), c.right);
  }
}

}  // namespace
}  // namespace voq::window
