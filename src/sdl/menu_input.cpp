#include "sdl/menu_input.h"

namespace voq::sdl {

namespace {

using window::MenuKey;

// Half of full tilt, far past the dead zone: a stick resting near its
// centre never steps through the rows.
constexpr int32_t kStickStep = 16384;

int32_t StickDirection(int32_t axis) {
  if (axis <= -kStickStep) return -1;
  return axis >= kStickStep ? 1 : 0;
}

void Add(PadMenuKeys::Keys& keys, MenuKey key) {
  if (keys.Count < keys.Pressed.size()) keys.Pressed[keys.Count++] = key;
}

void AddPressed(PadMenuKeys::Keys& keys, bool before, bool now, MenuKey key) {
  if (now && !before) Add(keys, key);
}

void AddTipped(PadMenuKeys::Keys& keys, int32_t before, int32_t now, MenuKey less, MenuKey more) {
  if (now == before || now == 0) return;
  Add(keys, now < 0 ? less : more);
}

}  // namespace

std::optional<MenuKey> MenuKeyOf(const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN) return std::nullopt;
  switch (key.keysym.sym) {
    case SDLK_UP:
      return MenuKey::Up;
    case SDLK_DOWN:
      return MenuKey::Down;
    case SDLK_LEFT:
      return MenuKey::Left;
    case SDLK_RIGHT:
      return MenuKey::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      if (key.repeat != 0) return std::nullopt;
      return MenuKey::Enter;
    case SDLK_BACKSPACE:
      return MenuKey::Back;
    case SDLK_DELETE:
      return MenuKey::Delete;
    default:
      return std::nullopt;
  }
}

PadMenuKeys::Keys PadMenuKeys::Follow(const window::PadControls& now, window::StickAxes stick) {
  Keys keys;
  AddPressed(keys, before_.DpadUp, now.DpadUp, MenuKey::Up);
  AddPressed(keys, before_.DpadDown, now.DpadDown, MenuKey::Down);
  AddPressed(keys, before_.DpadLeft, now.DpadLeft, MenuKey::Left);
  AddPressed(keys, before_.DpadRight, now.DpadRight, MenuKey::Right);
  AddPressed(keys, before_.A, now.A, MenuKey::Enter);
  AddPressed(keys, before_.B, now.B, MenuKey::Back);
  before_ = now;
  const int32_t x = StickDirection(stick.X);
  const int32_t y = StickDirection(stick.Y);
  AddTipped(keys, stickX_, x, MenuKey::Left, MenuKey::Right);
  AddTipped(keys, stickY_, y, MenuKey::Up, MenuKey::Down);
  stickX_ = x;
  stickY_ = y;
  return keys;
}

window::MenuResult MenuInput::Key(const SDL_KeyboardEvent& key, window::OptionValues& chosen) {
  const std::optional<MenuKey> menuKey = MenuKeyOf(key);
  if (!IsOpen() || !menuKey) return window::MenuResult::None;
  return window::PressMenuKey(menu_, *menuKey, chosen);
}

void MenuInput::Motion(SdlWindow& window, const SDL_MouseMotionEvent& motion) {
  int32_t x = 0;
  int32_t y = 0;
  if (IsOpen() && window.MapToClient(motion.x, motion.y, x, y)) window::PointMenu(menu_, x, y);
}

window::MenuResult MenuInput::Button(SdlWindow& window, const SDL_MouseButtonEvent& button,
                                     Uint8 pickButton, window::OptionValues& chosen) {
  if (!IsOpen() || button.state != SDL_PRESSED) return window::MenuResult::None;
  int32_t x = 0;
  int32_t y = 0;
  if (button.button == pickButton) {
    if (!window.MapToClient(button.x, button.y, x, y)) return window::MenuResult::None;
    return window::ClickMenu(menu_, x, y, chosen);
  }
  const bool other = button.button == SDL_BUTTON_LEFT || button.button == SDL_BUTTON_RIGHT;
  return other ? window::PressMenuKey(menu_, MenuKey::Back, chosen) : window::MenuResult::None;
}

window::MenuResult MenuInput::Pad(const window::PadControls& controls, window::StickAxes stick,
                                  bool back, window::OptionValues& chosen) {
  const PadMenuKeys::Keys keys = padKeys_.Follow(controls, stick);
  if (back) {
    if (!IsOpen()) {
      window::OpenMenu(menu_);
      return window::MenuResult::None;
    }
    window::CloseMenu(menu_);
    return window::MenuResult::Resume;
  }
  window::MenuResult result = window::MenuResult::None;
  for (size_t i = 0; i < keys.Count && IsOpen(); ++i) {
    const window::MenuResult one = window::PressMenuKey(menu_, keys.Pressed[i], chosen);
    if (one != window::MenuResult::None) result = one;
  }
  return result;
}

}  // namespace voq::sdl
