#include "web/web_input.h"

#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "run.h"
#include "web/page_bridge.h"
#include "web/web_platform.h"

namespace voq::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int32_t kLeftButton = 0;  // the DOM's numbers
constexpr int32_t kRightButton = 2;

std::optional<loop::ArrowKey> ArrowKeyOf(std::string_view key) {
  if (key == "ArrowLeft") return loop::ArrowKey::Left;
  if (key == "ArrowRight") return loop::ArrowKey::Right;
  if (key == "ArrowUp") return loop::ArrowKey::Up;
  if (key == "ArrowDown") return loop::ArrowKey::Down;
  return std::nullopt;
}

// The sound keys, by the character they type, as on the desktop.
std::optional<window::VolumeKey> VolumeKeyOf(std::string_view key) {
  if (key == "-") return window::VolumeKey::EffectsDown;
  if (key == "=" || key == "+") return window::VolumeKey::EffectsUp;
  if (key == "9") return window::VolumeKey::MusicDown;
  if (key == "0") return window::VolumeKey::MusicUp;
  if (key == "m" || key == "M") return window::VolumeKey::Mute;
  return std::nullopt;
}

bool IsPauseKey(std::string_view key) {
  return key == "p" || key == "P" || key == "Pause";
}

WebInput& InputOf(void* userData) {
  return *static_cast<WebInput*>(userData);
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* userData) {
  InputOf(userData).MovePointer(e->targetX, e->targetY);
  return EM_TRUE;
}

EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* e, void* userData) {
  WebInput& input = InputOf(userData);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input.MovePointer(e->targetX, e->targetY);
  input.SetButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* userData) {
  return InputOf(userData).HandleKey(e->key, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat)
             ? EM_TRUE
             : EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* userData) {
  InputOf(userData).LoseFocus();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
  if (e->hidden) InputOf(userData).LoseFocus();
  return EM_FALSE;
}

}  // namespace

void PressButton(ButtonLatch& b) {
  b.Held = true;
  b.Unseen = true;
  b.ReleaseDue = false;
}

void ReleaseButton(ButtonLatch& b) {
  if (b.Unseen) {
    b.ReleaseDue = true;
  } else {
    b.Held = false;
  }
}

void SampleButton(ButtonLatch& b) {
  if (b.ReleaseDue && !b.Unseen) {
    b.Held = false;
    b.ReleaseDue = false;
  }
  b.Unseen = false;
}

void WebInput::Listen() {
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouseMove);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouseButton);
  // A button let go off the canvas is let go all the same.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouseButton);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

void WebInput::SampleFrame() {
  SampleButton(left_);
  SampleButton(right_);
  DeliverButtons();
}

void WebInput::MovePointer(double canvasX, double canvasY) {
  if (!platform_.DeliversInput()) return;
  int32_t x = 0;
  int32_t y = 0;
  platform_.MapToClient(canvasX, canvasY, x, y);
  loop::FormMouseMove(run_, x, y);
}

void WebInput::SetButton(int32_t button, bool pressed) {
  if (!platform_.DeliversInput()) return;
  ButtonLatch* latch = button == kLeftButton ? &left_ : button == kRightButton ? &right_ : nullptr;
  if (latch == nullptr) return;  // the middle and extra buttons mean nothing to the game
  if (pressed) {
    PressButton(*latch);
  } else {
    ReleaseButton(*latch);
  }
  DeliverButtons();
}

bool WebInput::HandleKey(const char* key, bool pressed, bool repeat) {
  const std::string_view name(key);
  if (const std::optional<loop::ArrowKey> arrow = ArrowKeyOf(name)) {
    if (!platform_.DeliversInput()) return true;
    if (pressed) {
      loop::FormKeyDown(run_, *arrow);
    } else {
      loop::FormKeyUp(run_, *arrow);
    }
    return true;
  }
  if (!pressed) return false;
  if (const std::optional<window::VolumeKey> volume = VolumeKeyOf(name)) {
    // Holding a level key steps on; holding M does not flicker.
    if (!repeat || *volume != window::VolumeKey::Mute) platform_.PressVolumeKey(*volume);
    return true;
  }
  if (repeat) return IsPauseKey(name) || name == "F11";
  if (IsPauseKey(name)) {
    platform_.TogglePause();
    return true;
  }
  if (name == "F11") {
    ToggleFullscreen();
    return true;
  }
  return false;
}

void WebInput::LoseFocus() {
  platform_.PauseForLostFocus();
  if (!platform_.DeliversInput()) return;
  left_ = {};
  right_ = {};
  DeliverButtons();
}

void WebInput::DeliverButtons() {
  if (platform_.DeliversInput()) loop::FormMouseButtons(run_, left_.Held, right_.Held);
}

}  // namespace voq::web
