#include "sdl/input.h"

#include "run.h"
#include "window/client_area.h"
#include "window/pad_pointer.h"

namespace voq::sdl {

namespace {

std::optional<loop::ArrowKey> ArrowKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return loop::ArrowKey::Left;
    case SDLK_RIGHT:
      return loop::ArrowKey::Right;
    case SDLK_UP:
      return loop::ArrowKey::Up;
    case SDLK_DOWN:
      return loop::ArrowKey::Down;
    default:
      return std::nullopt;
  }
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11) return true;
  const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

// The sound keys by the character they type, wherever the player's layout
// puts it ("-", "+" or "=", and the keypad's).
std::optional<window::VolumeKey> VolumeKeyByCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return window::VolumeKey::EffectsDown;
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
      return window::VolumeKey::EffectsUp;
    case SDLK_9:
      return window::VolumeKey::MusicDown;
    case SDLK_0:
      return window::VolumeKey::MusicUp;
    case SDLK_m:
      return window::VolumeKey::Mute;
    default:
      return std::nullopt;
  }
}

// The two keys right of 0 lower and raise the effects on any layout, also
// where they type other characters (a German keyboard's "ß" and "´").
std::optional<window::VolumeKey> VolumeKeyOf(const SDL_Keysym& key) {
  if (const std::optional<window::VolumeKey> byCharacter = VolumeKeyByCharacter(key.sym)) {
    return byCharacter;
  }
  if (key.scancode == SDL_SCANCODE_MINUS) return window::VolumeKey::EffectsDown;
  if (key.scancode == SDL_SCANCODE_EQUALS) return window::VolumeKey::EffectsUp;
  return std::nullopt;
}

bool IsPauseKey(SDL_Keycode key) {
  return key == SDLK_p || key == SDLK_PAUSE;
}

bool PadArrow(const window::PadControls& c, loop::ArrowKey arrow) {
  switch (arrow) {
    case loop::ArrowKey::Left:
      return c.DpadLeft;
    case loop::ArrowKey::Right:
      return c.DpadRight;
    case loop::ArrowKey::Up:
      return c.DpadUp;
    case loop::ArrowKey::Down:
      break;
  }
  return c.DpadDown;
}

constexpr loop::ArrowKey kArrows[] = {loop::ArrowKey::Left, loop::ArrowKey::Right,
                                      loop::ArrowKey::Up, loop::ArrowKey::Down};

}  // namespace

std::optional<WindowCommand> WindowCommandOf(const SDL_KeyboardEvent& key) {
  using Kind = WindowCommand::Kind;
  if (key.keysym.sym == SDLK_F12) return WindowCommand{Kind::Screenshot};
  if (key.keysym.sym == SDLK_ESCAPE) return WindowCommand{Kind::Menu};
  if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
    return WindowCommand{Kind::Quit};
  }
  if (IsFullscreenToggle(key)) return WindowCommand{Kind::Fullscreen};
  if (const std::optional<window::VolumeKey> volume = VolumeKeyOf(key.keysym)) {
    return WindowCommand{Kind::Volume, *volume};
  }
  if (IsPauseKey(key.keysym.sym)) return WindowCommand{Kind::Pause};
  return std::nullopt;
}

bool CommandActs(const WindowCommand& command, const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN) return false;
  // Holding a level key steps on; holding M, P or F11 does not flicker.
  const bool stepsOn =
      command.What == WindowCommand::Kind::Volume && command.Volume != window::VolumeKey::Mute;
  return key.repeat == 0 || stepsOn;
}

void SdlInput::Open(uint64_t now) {
  pads_.Open();
  padClock_ = now;
}

void SdlInput::SetPadSpeed(int32_t setting) {
  pads_.Pointer().Speed = window::PadPointerSpeed(setting);
}

void SdlInput::Close() {
  pads_.Close();
  SetCapture(false);
}

void SdlInput::HandleKey(Run& run, const SDL_KeyboardEvent& key) {
  if (!deliver_) return;
  const std::optional<loop::ArrowKey> arrow = ArrowKeyOf(key.keysym.sym);
  if (!arrow) return;
  keyArrows_[static_cast<size_t>(*arrow)] = key.type == SDL_KEYDOWN;
  DeliverArrow(run, *arrow);
}

void SdlInput::HandleMotion(Run& run, const SDL_MouseMotionEvent& motion) {
  if (!deliver_) return;
  int32_t x = 0;
  int32_t y = 0;
  if (!window_.MapToClient(motion.x, motion.y, x, y)) return;
  loop::FormMouseMove(run, x, y);
  // The mouse has the pointer back; a pad goes on from here when it moves.
  if (motion.xrel != 0 || motion.yrel != 0) {
    ShowSystemPointer(true);
    window::PlacePadPointer(pads_.Pointer(), x, y);
  }
}

void SdlInput::HandleButton(Run& run, const SDL_MouseButtonEvent& button) {
  if (!deliver_) return;
  const bool pressed = button.state == SDL_PRESSED;
  const bool left = button.button == (swapped_ ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
  const bool right = button.button == (swapped_ ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
  if (left) {
    leftHeld_ = pressed;
  } else if (right) {
    rightHeld_ = pressed;
  } else {
    return;  // the middle and extra buttons mean nothing to the game
  }
  DeliverButtons(run);
  // While a button is held, a drag past the window's edge keeps aiming.
  SetCapture(leftHeld_ || rightHeld_);
}

bool SdlInput::HandlePadEvent(Run& run, const SDL_Event& event) {
  PadReport report;
  if (!pads_.HandleEvent(event, report)) return false;
  if (report.controlsChanged) DeliverPadControls(run);
  return report.backPressed;
}

void SdlInput::HoldForMenu(Run& run, bool held) {
  if (held == heldForMenu_) return;
  heldForMenu_ = held;
  if (!held) DeliverPadControls(run);
}

void SdlInput::BeginPeriod(Run& run) {
  if (!deliver_ || heldForMenu_) return;
  const bool left = leftLatch_.Shown();
  const bool right = rightLatch_.Shown();
  if (leftLatch_.NextPeriod() != left || rightLatch_.NextPeriod() != right) {
    loop::FormMouseButtons(run, leftLatch_.Shown(), rightLatch_.Shown());
  }
  for (const loop::ArrowKey arrow : kArrows) {
    loop::HeldLatch& latch = arrowLatches_[static_cast<size_t>(arrow)];
    const bool before = latch.Shown();
    if (latch.NextPeriod() == before) continue;
    if (latch.Shown()) {
      loop::FormKeyDown(run, arrow);
    } else {
      loop::FormKeyUp(run, arrow);
    }
  }
}

void SdlInput::Resync(Run& run) {
  pads_.Resync();
  DeliverPadControls(run);
}

void SdlInput::LetGo(Run& run) {
  SetCapture(false);
  if (!deliver_) return;
  SetButtons(run, false, false);
  buttonsUnsure_ = true;
}

void SdlInput::FollowRealButtons(Run& run) {
  if (!buttonsUnsure_ || !window_.HasFocus()) return;
  constexpr Uint32 kGameButtons = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
  const Uint32 real = SDL_GetGlobalMouseState(nullptr, nullptr) & kGameButtons;
  const Uint32 believed = SDL_GetMouseState(nullptr, nullptr) & kGameButtons;
  const Uint32 leftMask = swapped_ ? SDL_BUTTON_RMASK : SDL_BUTTON_LMASK;
  const Uint32 rightMask = swapped_ ? SDL_BUTTON_LMASK : SDL_BUTTON_RMASK;
  SetButtons(run, (real & leftMask) != 0, (real & rightMask) != 0);
  if (real == believed) buttonsUnsure_ = false;
}

void SdlInput::SetButtons(Run& run, bool left, bool right) {
  if (left == leftHeld_ && right == rightHeld_) return;
  leftHeld_ = left;
  rightHeld_ = right;
  DeliverButtons(run);
  SetCapture(leftHeld_ || rightHeld_);
}

void SdlInput::SetCapture(bool on) {
  if (on == captured_ || !window_.IsOpen()) return;
  if (SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE) == 0 || !on) captured_ = on;
}

// The game's buttons and arrows are held while the mouse, the keyboard or a
// pad holds them.
void SdlInput::DeliverButtons(Run& run) {
  const window::PadControls pad =
      window::GuardPadControls(padGuards_, pads_.Controls(), heldForMenu_);
  const bool left = leftGuard_.Set(leftHeld_, heldForMenu_) || window::PadLeftButton(pad);
  const bool right = rightGuard_.Set(rightHeld_, heldForMenu_) || window::PadRightButton(pad);
  if (heldForMenu_) return;
  loop::FormMouseButtons(run, leftLatch_.Set(left), rightLatch_.Set(right));
}

void SdlInput::DeliverArrow(Run& run, loop::ArrowKey arrow) {
  const size_t i = static_cast<size_t>(arrow);
  const window::PadControls pad =
      window::GuardPadControls(padGuards_, pads_.Controls(), heldForMenu_);
  const bool held = arrowGuards_[i].Set(keyArrows_[i], heldForMenu_) || PadArrow(pad, arrow);
  if (heldForMenu_) return;
  if (arrowLatches_[i].Set(held)) {
    loop::FormKeyDown(run, arrow);
  } else {
    loop::FormKeyUp(run, arrow);
  }
}

void SdlInput::DeliverPadControls(Run& run) {
  if (!deliver_) return;
  DeliverButtons(run);
  for (const loop::ArrowKey arrow : kArrows)
    DeliverArrow(run, arrow);
}

// The pad's pointer moves by the time since the last frame, so its speed is
// the same at any frame rate and any scale.
void SdlInput::StepPad(Run& run, uint64_t now) {
  if (!deliver_) return;
  const uint64_t elapsed = now - padClock_;
  padClock_ = now;
  window::PadPointer& pointer = pads_.Pointer();
  if (pads_.Count() == 0) ShowSystemPointer(true);
  if (pointer.Driving == window::PadStick::None) return;
  if (!padDrivesPointer_) {
    // The pad takes the pointer from where the game last saw it.
    pointer.X = run.loop.Input.MouseX + window::kPointerOffsetX + 0.5;
    pointer.Y = run.loop.Input.MouseY + window::kPointerOffsetY + 0.5;
    ShowSystemPointer(false);
  }
  int32_t x = 0;
  int32_t y = 0;
  if (window::AdvancePadPointer(pointer, elapsed, x, y)) loop::FormMouseMove(run, x, y);
}

// While a pad drives, the system's pointer would stand still where the mouse
// left it; the window draws the game's own instead.
void SdlInput::ShowSystemPointer(bool shown) {
  if (padDrivesPointer_ != shown) return;
  padDrivesPointer_ = !shown;
  window_.ShowSystemPointer(shown);
}

}  // namespace voq::sdl
