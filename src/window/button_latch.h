// A button as a frame sees it. The page's events come between frames, so a
// quick click may be pressed and released before any frame takes its input;
// it still reaches the next frame as held and is let go a frame later, as a
// press released before the next frame's input sample does on the desktop.
#pragma once

namespace voq::window {

struct ButtonLatch {
  bool Held = false;        // as the next frame sees it
  bool Unseen = false;      // pressed since the last frame took its input
  bool ReleaseDue = false;  // released before any frame saw it held
};

inline void PressButton(ButtonLatch& b) {
  b = {true, true, false};
}

inline void ReleaseButton(ButtonLatch& b) {
  if (b.Unseen) {
    b.ReleaseDue = true;
  } else {
    b.Held = false;
  }
}

// Presses or releases to match held; nothing when it already does.
inline void HoldButton(ButtonLatch& b, bool held) {
  if (held == (b.Held && !b.ReleaseDue)) return;
  if (held) {
    PressButton(b);
  } else {
    ReleaseButton(b);
  }
}

// As a frame takes its input: a release due since the frame before happens,
// and what is held now has been seen.
inline void SampleButton(ButtonLatch& b) {
  if (b.ReleaseDue && !b.Unseen) b = {};
  b.Unseen = false;
}

}  // namespace voq::window
