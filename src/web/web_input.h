// The page's events as the game's input: the mouse over the canvas with
// both buttons, the arrow keys, and the window's own keys (P pause, the
// volume keys, F11 full screen), which never reach the game. Losing the
// page (another tab, another window) pauses and lets the buttons go.
#pragma once

#include <cstdint>

#include "loop/input_handlers.h"

namespace voq {
struct Run;
}

namespace voq::web {

class WebPlatform;

// A button as the game sees it. A click pressed and released between two
// frames still reaches the next frame as held, and is let go a frame later.
struct ButtonLatch {
  bool Held = false;
  bool Unseen = false;      // pressed since the last frame took its input
  bool ReleaseDue = false;  // released before any frame saw it held
};

void PressButton(ButtonLatch& b);
void ReleaseButton(ButtonLatch& b);
// At a frame's input: a due release happens; what is held now is seen.
void SampleButton(ButtonLatch& b);

class WebInput {
 public:
  WebInput(Run& run, WebPlatform& platform) : run_(run), platform_(platform) {}
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Registers the page's event callbacks, which reach this object.
  void Listen();
  // Before each frame's steps.
  void SampleFrame();

  void MovePointer(double canvasX, double canvasY);
  void SetButton(int32_t button, bool pressed);
  // A key of the page by its DOM name; true when the game or the window took it.
  bool HandleKey(const char* key, bool pressed, bool repeat);
  void LoseFocus();

 private:
  void DeliverButtons();

  Run& run_;
  WebPlatform& platform_;
  ButtonLatch left_;
  ButtonLatch right_;
};

}  // namespace voq::web
