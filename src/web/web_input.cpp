#include "web/web_input.h"

#include <emscripten/html5.h>

#include <iterator>
#include <optional>
#include <string_view>

#include "run.h"
#include "web/page_bridge.h"
#include "web/web_platform.h"
#include "window/client_area.h"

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

// The fingers still down, the first of them where the game aims.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
  const bool lifting = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  int32_t fingers = 0;
  double x = 0;
  double y = 0;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.onTarget || (lifting && t.isChanged)) continue;
    if (fingers++ == 0) {
      x = t.targetX;
      y = t.targetY;
    }
  }
  InputOf(userData).Touch(fingers, x, y);
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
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

void WebInput::Listen() {
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouseMove);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouseButton);
  // A button let go off the canvas is let go all the same.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouseButton);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

void WebInput::SampleFrame(uint64_t nowMicros) {
  window::SampleButton(left_);
  window::SampleButton(right_);
  if (platform_.DeliversInput() && pads_.Sample()) {
    if (pads_.BackPressed()) platform_.TogglePause();
    StepPad(nowMicros);
    for (size_t arrow = 0; arrow < std::size(keyArrows_); ++arrow)
      DeliverArrow(static_cast<loop::ArrowKey>(arrow));
  }
  padClock_ = nowMicros;
  DeliverButtons();
}

// The pad's pointer moves by the time since the last frame, so its speed is
// the same at any display rate and any scale.
void WebInput::StepPad(uint64_t nowMicros) {
  window::PadPointer& pointer = pads_.Pointer();
  if (pointer.Driving == window::PadStick::None) return;
  if (!padDrivesPointer_) {
    // The pad takes the pointer from where the game last saw it.
    pointer.X = run_.loop.Input.MouseX + window::kPointerOffsetX + 0.5;
    pointer.Y = run_.loop.Input.MouseY + window::kPointerOffsetY + 0.5;
    padDrivesPointer_ = true;
  }
  int32_t x = 0;
  int32_t y = 0;
  const uint64_t elapsed = padClock_ == 0 ? 0 : nowMicros - padClock_;
  if (window::AdvancePadPointer(pointer, elapsed, x, y)) loop::FormMouseMove(run_, x, y);
}

void WebInput::MovePointer(double canvasX, double canvasY) {
  if (!platform_.DeliversInput()) return;
  int32_t x = 0;
  int32_t y = 0;
  platform_.MapToClient(canvasX, canvasY, x, y);
  loop::FormMouseMove(run_, x, y);
  // The mouse has the pointer back; a pad goes on from here when it moves.
  window::PlacePadPointer(pads_.Pointer(), x, y);
  padDrivesPointer_ = false;
}

void WebInput::SetButton(int32_t button, bool pressed) {
  if (!platform_.DeliversInput()) return;
  window::ButtonLatch* latch = button == kLeftButton    ? &left_
                               : button == kRightButton ? &right_
                                                        : nullptr;
  if (latch == nullptr) return;  // the middle and extra buttons mean nothing to the game
  window::HoldButton(*latch, pressed);
  DeliverButtons();
}

void WebInput::Touch(int32_t fingers, double canvasX, double canvasY) {
  if (!platform_.DeliversInput()) return;
  if (fingers > 0) MovePointer(canvasX, canvasY);
  window::HoldButton(left_, fingers >= 1);
  window::HoldButton(right_, fingers >= 2);
  DeliverButtons();
}

bool WebInput::HandleKey(const char* key, bool pressed, bool repeat) {
  const std::string_view name(key);
  if (const std::optional<loop::ArrowKey> arrow = ArrowKeyOf(name)) {
    if (!platform_.DeliversInput()) return true;
    keyArrows_[static_cast<size_t>(*arrow)] = pressed;
    DeliverArrow(*arrow);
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

// The game's buttons and arrows are held while the mouse, a finger, the
// keyboard or a pad holds them.
void WebInput::DeliverButtons() {
  if (!platform_.DeliversInput()) return;
  const window::PadControls& pad = pads_.Controls();
  loop::FormMouseButtons(run_, left_.Held || window::PadLeftButton(pad),
                         right_.Held || window::PadRightButton(pad));
}

void WebInput::DeliverArrow(loop::ArrowKey arrow) {
  if (keyArrows_[static_cast<size_t>(arrow)] || loop::PadHoldsArrow(pads_.Controls(), arrow)) {
    loop::FormKeyDown(run_, arrow);
  } else {
    loop::FormKeyUp(run_, arrow);
  }
}

}  // namespace voq::web
