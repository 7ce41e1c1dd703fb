/*
 * Turns SDL controller events into one set of held controls and one pointer state shared by the
 * pads. HandleEvent finds the pad's slot by its instance id, changes that slot's controls, and
 * Combine then rebuilds the merged set that Controls() returns. Sticks skip that path and go
 * straight to the pointer. A slot is free while its controller is null, and code that changes a
 * slot's controls must call Combine afterwards, or callers keep seeing the old state.
 */
#include "sdl/gamepad.h"

namespace voq::sdl {

namespace {

// The button's place in the game's controls, or null for one the game does
// not use (the guide button, the stick clicks, the shoulders).
bool* ControlOf(window::PadControls& c, uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return &c.A;
    case SDL_CONTROLLER_BUTTON_B:
      return &c.B;
    case SDL_CONTROLLER_BUTTON_START:
      return &c.Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return &c.Back;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return &c.RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return &c.DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return &c.DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return &c.DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return &c.DpadDown;
    default:
      return nullptr;
  }
}

}  // namespace

bool SdlGamepads::Open() {
  if (open_) return true;
  // SDL counts subsystem starts, so a second Open must not start it again: Close quits it just
  // once.
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return open_;
}

void SdlGamepads::Close() {
  if (!open_) return;
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
    pad = Pad{};
  }
  // With the slots emptied this clears the merged controls, so no button stays held after closing.
  Combine();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

size_t SdlGamepads::Count() const {
  size_t n = 0;
  for (const Pad& pad : pads_)
    n += pad.controller != nullptr ? 1 : 0;
  return n;
}

SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr && pad.id == id) return &pad;
  }
  return nullptr;
}

void SdlGamepads::Add(int deviceIndex) {
  // An added event carries a device index, which shifts as pads come and go; the other pad events
  // carry the lasting instance id, so slots are matched by that.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (Find(id) != nullptr) return;  // announced twice: at start and by the plug
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr) continue;
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    // A failed open leaves the controller null, and the slot stays free for the next pad.
    if (pad.controller == nullptr) return;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
    pad.controls = window::PadControls{};
    return;
  }
}

bool SdlGamepads::Remove(SDL_JoystickID id) {
  Pad* pad = Find(id);
  if (pad == nullptr) return false;
  SDL_GameControllerClose(pad->controller);
  *pad = Pad{};
  // A stick held on the pad that went away must not drive on by itself.
  window::MovePadStick(pointer_, window::PadStick::Left, {});
  window::MovePadStick(pointer_, window::PadStick::Right, {});
  // With no pad left nothing drives the pointer, and SdlInput::StepPad returns before moving it.
  if (Count() == 0) pointer_.Driving = window::PadStick::None;
  Combine();
  return true;
}

void SdlGamepads::Combine() {
  // Starts from nothing held and ORs the pads together: if two pads hold A and one lets go, A
  // stays held until the other does too.
  window::PadControls all;
  for (const Pad& pad : pads_) {
    if (pad.controller == nullptr) continue;
    const window::PadControls& c = pad.controls;
    all.A |= c.A;
    all.B |= c.B;
    all.Start |= c.Start;
    all.Back |= c.Back;
    all.RightShoulder |= c.RightShoulder;
    all.LeftTrigger |= c.LeftTrigger;
    all.RightTrigger |= c.RightTrigger;
    all.DpadLeft |= c.DpadLeft;
    all.DpadRight |= c.DpadRight;
    all.DpadUp |= c.DpadUp;
    all.DpadDown |= c.DpadDown;
  }
  combined_ = all;
}

void SdlGamepads::Resync() {
  for (Pad& pad : pads_) {
    if (pad.controller == nullptr) continue;
    window::PadControls& c = pad.controls;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      bool* control = ControlOf(c, static_cast<uint8_t>(button));
      if (control != nullptr) {
        *control = SDL_GameControllerGetButton(pad.controller,
                                               static_cast<SDL_GameControllerButton>(button)) != 0;
      }
    }
    // Passing false as the earlier state judges the trigger by its present position, not by what
    // was held before the focus went.
    c.LeftTrigger = window::IsTriggerHeld(
        false, SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    c.RightTrigger = window::IsTriggerHeld(
        false, SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  }
  Combine();
}

bool SdlGamepads::HandleEvent(const SDL_Event& event, PadReport& report) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Add(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad that never got a slot was not part of the merged controls, so its removal reports no
      // change.
      report.controlsChanged = Remove(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      bool* control = pad != nullptr ? ControlOf(pad->controls, event.cbutton.button) : nullptr;
      if (control == nullptr) return true;
      const bool pressed = event.cbutton.state == SDL_PRESSED;
      // Must be worked out before the slot is overwritten, since it needs the old state: Back
      // going from up to down reports true, a second down without a release reports false.
      report.backPressed = pressed && !*control && control == &pad->controls.Back;
      *control = pressed;
      Combine();
      report.controlsChanged = true;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.caxis.which);
      if (pad == nullptr) return true;
      SDL_GameController* c = pad->controller;
      // An axis event brings one axis, but a stick moves by both, so the pair is read from the
      // controller.
      const auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a); };
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
          window::MovePadStick(pointer_, window::PadStick::Left,
                               {axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY)});
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY:
          window::MovePadStick(
              pointer_, window::PadStick::Right,
              {axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY)});
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          bool& held = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                           ? pad->controls.LeftTrigger
                           : pad->controls.RightTrigger;
          const bool now = window::IsTriggerHeld(held, event.caxis.value);
          // A trigger sends many events along its travel; only one that flips held or released is
          // reported.
          if (now == held) break;
          held = now;
          Combine();
          report.controlsChanged = true;
          break;
        }
        default:
          break;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace voq::sdl
