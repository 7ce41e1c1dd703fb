#include "window/pad_pointer.h"

#include <algorithm>
#include <cmath>

#include "window/client_area.h"

namespace voq::window {

namespace {

constexpr double kAxisFullTilt = 32767.0;
constexpr double kMicrosPerSecond = 1e6;

StickVector Normalise(StickAxes axes) {
  return {std::clamp(axes.X / kAxisFullTilt, -1.0, 1.0),
          std::clamp(axes.Y / kAxisFullTilt, -1.0, 1.0)};
}

double Travel(StickAxes from, StickAxes to) {
  const StickVector a = Normalise(from);
  const StickVector b = Normalise(to);
  return std::hypot(b.X - a.X, b.Y - a.Y);
}

StickAxes& AxesOf(PadPointer& pad, PadStick stick) {
  return stick == PadStick::Left ? pad.Left : pad.Right;
}

StickAxes& AnchorOf(PadPointer& pad, PadStick stick) {
  return stick == PadStick::Left ? pad.LeftAnchor : pad.RightAnchor;
}

PadStick OtherStick(PadStick stick) {
  return stick == PadStick::Left ? PadStick::Right : PadStick::Left;
}

int32_t ClientPixel(double position, int32_t size) {
  return std::clamp(static_cast<int32_t>(std::floor(position)), 0, size - 1);
}

}  // namespace

StickVector ShapeStick(StickAxes axes) {
  const StickVector v = Normalise(axes);
  const double length = std::hypot(v.X, v.Y);
  if (length <= kStickDeadZone) return {};
  const double travel = std::min(1.0, (length - kStickDeadZone) / (1.0 - kStickDeadZone));
  const double scale = travel * travel * travel / length;
  return {v.X * scale, v.Y * scale};
}

bool IsStickDeflected(StickAxes axes) {
  const StickVector v = Normalise(axes);
  return std::hypot(v.X, v.Y) > kStickDeadZone;
}

bool IsTriggerHeld(bool wasHeld, int32_t pull) {
  return wasHeld ? pull >= kTriggerReleaseAt : pull >= kTriggerPressAt;
}

void MovePadStick(PadPointer& pad, PadStick stick, StickAxes axes) {
  if (stick == PadStick::None) return;
  const bool wasDeflected = IsStickDeflected(AxesOf(pad, stick));
  AxesOf(pad, stick) = axes;
  if (pad.Driving == stick || !IsStickDeflected(axes)) return;
  const bool movedOn = Travel(AnchorOf(pad, stick), axes) > kStickTakeOverTravel;
  if (wasDeflected && !movedOn) return;
  pad.Driving = stick;
  const PadStick other = OtherStick(stick);
  AnchorOf(pad, other) = AxesOf(pad, other);
}

void PlacePadPointer(PadPointer& pad, int32_t x, int32_t y) {
  pad.X = x + 0.5;
  pad.Y = y + 0.5;
  pad.Driving = PadStick::None;
  pad.LeftAnchor = pad.Left;
  pad.RightAnchor = pad.Right;
}

bool AdvancePadPointer(PadPointer& pad, uint64_t elapsedMicros, int32_t& x, int32_t& y) {
  const int32_t oldX = ClientPixel(pad.X, kClientWidth);
  const int32_t oldY = ClientPixel(pad.Y, kClientHeight);
  if (pad.Driving == PadStick::Left) {
    const StickVector v = ShapeStick(pad.Left);
    const double seconds = std::min(elapsedMicros, kPadMaxStepMicros) / kMicrosPerSecond;
    pad.X += v.X * pad.Speed * seconds;
    pad.Y += v.Y * pad.Speed * seconds;
  } else if (pad.Driving == PadStick::Right && IsStickDeflected(pad.Right)) {
    const StickVector v = Normalise(pad.Right);
    const double length = std::hypot(v.X, v.Y);
    pad.X = kPadGunX + v.X / length * kPadAimDistance;
    pad.Y = kPadGunY + v.Y / length * kPadAimDistance;
  }
  // Held inside the client area, so pushing against an edge is undone at once.
  pad.X = std::clamp(pad.X, 0.0, kClientWidth - 0.001);
  pad.Y = std::clamp(pad.Y, 0.0, kClientHeight - 0.001);
  x = ClientPixel(pad.X, kClientWidth);
  y = ClientPixel(pad.Y, kClientHeight);
  return x != oldX || y != oldY;
}

}  // namespace voq::window
