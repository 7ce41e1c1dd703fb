// The page's events as the game's input: the mouse over the canvas with
// both buttons, fingers on it (one aims and fires the stream where it is, a
// second fires the heavy shot, lifting all of them stops), the arrow keys, and the window's own
// keys (P pause, the volume keys, F11 full screen), which never reach the game. Losing the page
// (another tab, another window) pauses and lets the buttons go.
#pragma once

#include <cstdint>

#include "loop/input_handlers.h"
#include "web/web_gamepad.h"
#include "window/button_latch.h"

namespace voq {
struct Run;
}

namespace voq::web {

class WebPlatform;

class WebInput {
 public:
  WebInput(Run& run, WebPlatform& platform) : run_(run), platform_(platform) {}
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Registers the page's event callbacks, which reach this object.
  void Listen();
  // Before each frame's steps, at nowMicros: the pads are read, a click
  // between frames is let go, and the pad's pointer moves on.
  void SampleFrame(uint64_t nowMicros);

  void MovePointer(double canvasX, double canvasY);
  void SetButton(int32_t button, bool pressed);
  // fingers on the canvas now; the first of them at canvasX, canvasY.
  void Touch(int32_t fingers, double canvasX, double canvasY);
  // A key of the page by its DOM name; true when the game or the window took it.
  bool HandleKey(const char* key, bool pressed, bool repeat);
  void LoseFocus();

 private:
  void DeliverButtons();
  void DeliverArrow(loop::ArrowKey arrow);
  void StepPad(uint64_t nowMicros);

  Run& run_;
  WebPlatform& platform_;
  window::ButtonLatch left_;
  window::ButtonLatch right_;
  bool keyArrows_[4] = {};  // as the keyboard holds them; the game sees them or the d-pad
  WebGamepads pads_;
  bool padDrivesPointer_ = false;
  uint64_t padClock_ = 0;  // when the pad's pointer last moved
};

}  // namespace voq::web
