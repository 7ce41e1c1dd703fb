// A gamepad as the game's pointer, buttons and arrow keys. The left stick
// moves the pointer at a speed in client pixels per second, whatever the
// window's scale; the right stick points the gun: its direction from the gun
// puts the pointer at a fixed distance, for twin-stick play. Whichever stick
// moved last drives. Everything here is in client pixels, so what a pad does
// reaches the game, and an input log, as ordinary pointer positions.
#pragma once

#include <cstdint>

namespace voq::window {

// Stick deflection below this fraction of full tilt is rest: worn sticks never
// centre exactly. Round, so a diagonal is as easy to hold as a straight line.
inline constexpr double kStickDeadZone = 0.2;
// Full tilt of the left stick crosses the client area's width in a second,
// at the player's speed setting 5 of 1..10; each step is a fifth of that.
inline constexpr double kPadPointerSpeed = 480.0;
inline constexpr int32_t kPadSpeedMin = 1;
inline constexpr int32_t kPadSpeedMax = 10;
inline constexpr int32_t kPadSpeedDefault = 5;

constexpr double PadPointerSpeed(int32_t setting) {
  return kPadPointerSpeed * setting / kPadSpeedDefault;
}
// The right stick holds the pointer this far from the gun: half the field.
inline constexpr double kPadAimDistance = 160.0;
// The gun stands at the bottom centre of the playfield: client (240, 360).
inline constexpr double kPadGunX = 240.0;
inline constexpr double kPadGunY = 360.0;
// A resting stick that is pushed this far (of full tilt) from where it was
// left takes the pointer back from the other stick.
inline constexpr double kStickTakeOverTravel = 0.1;
// A trigger counts as held past this pull and as released below the lower
// mark, so a trigger held near the point does not chatter.
inline constexpr int32_t kTriggerPressAt = 16384;
inline constexpr int32_t kTriggerReleaseAt = 12288;
// A stall (a window drag, a slow frame) never flings the pointer further
// than this much time's travel.
inline constexpr uint64_t kPadMaxStepMicros = 100000;

// A stick's two axes as the pad reports them, -32768..32767, y down.
struct StickAxes {
  int32_t X = 0;
  int32_t Y = 0;
};

struct StickVector {
  double X = 0.0;
  double Y = 0.0;
};

// The stick's direction with the dead zone taken out and a cubic response:
// length 0 inside the dead zone, rising as the cube of the travel beyond it
// to 1 at full tilt, so small moves aim finely and full tilt is fast.
StickVector ShapeStick(StickAxes axes);

// Outside the dead zone.
bool IsStickDeflected(StickAxes axes);

// A trigger's pull, 0..32767, as a button, with the two marks above.
bool IsTriggerHeld(bool wasHeld, int32_t pull);

enum class PadStick { None, Left, Right };

// The pointer as the pad drives it, in client pixels with the fraction kept
// between frames so slow moves add up.
struct PadPointer {
  double X = kPadGunX;
  double Y = kPadGunY - kPadAimDistance;
  PadStick Driving = PadStick::None;
  double Speed = kPadPointerSpeed;    // of the left stick at full tilt, client pixels a second
  StickAxes Left, Right;              // as last reported
  StickAxes LeftAnchor, RightAnchor;  // where each was when the other took over
};

// A new position of one stick; it takes the pointer when it leaves its dead
// zone or moves on from where it was left.
void MovePadStick(PadPointer& pad, PadStick stick, StickAxes axes);

// The pointer is somewhere else now (the mouse moved it): the pad goes on
// from there.
void PlacePadPointer(PadPointer& pad, int32_t x, int32_t y);

// Runs the driving stick for elapsedMicros. True when the pointer's whole
// client pixel changed; x, y then hold it, inside the client area.
bool AdvancePadPointer(PadPointer& pad, uint64_t elapsedMicros, int32_t& x, int32_t& y);

// The pad's controls that mean something to the game.
struct PadControls {
  bool A = false, B = false, Start = false, Back = false;
  bool RightShoulder = false;
  bool LeftTrigger = false, RightTrigger = false;  // as buttons (IsTriggerHeld)
  bool DpadLeft = false, DpadRight = false, DpadUp = false, DpadDown = false;
};

// The stream of shots is on A, the right shoulder and the left trigger, and
// on Start (a click where the pointer is): the left button. The heavy shot
// is on B and the right trigger, the button the reports name for skipping
// them: the right button.
constexpr bool PadLeftButton(const PadControls& c) {
  return c.A || c.RightShoulder || c.LeftTrigger || c.Start;
}
constexpr bool PadRightButton(const PadControls& c) {
  return c.B || c.RightTrigger;
}

}  // namespace voq::window
