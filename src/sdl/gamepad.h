// Gamepads through SDL's game controller layer: any pad SDL knows, and any
// that SDL_GAMECONTROLLERCONFIG describes, plugged in and out while the game
// runs. What the pads hold is kept here as the game's controls (pad_pointer.h);
// the window passes it on as pointer moves, buttons and arrow keys.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

#include "window/pad_pointer.h"

namespace voq::sdl {

// What one event did, for the window to act on.
struct PadReport {
  bool controlsChanged = false;  // a button, trigger or the d-pad, or a pad went away
  bool backPressed = false;      // the Back button went down: pause or resume
};

class SdlGamepads {
 public:
  // A player rarely has more; a fifth pad is simply not opened.
  static constexpr size_t kMaxPads = 4;

  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads() { Close(); }

  // Starts SDL's game controller layer. Pads already plugged in arrive as
  // events like those plugged in later. False when there is no such layer;
  // the game is then played with the mouse as before.
  bool Open();
  void Close();

  // Takes a controller event (true) or leaves any other to the caller.
  bool HandleEvent(const SDL_Event& event, PadReport& report);

  // Reads every open pad's buttons and triggers as they are now: while the
  // window had no focus their events went elsewhere, and a button let go
  // meanwhile must not stay held.
  void Resync();

  // The controls of every open pad together.
  const window::PadControls& Controls() const { return combined_; }
  window::PadPointer& Pointer() { return pointer_; }
  size_t Count() const;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    window::PadControls controls;
  };

  Pad* Find(SDL_JoystickID id);
  void Add(int deviceIndex);
  bool Remove(SDL_JoystickID id);
  void Combine();

  bool open_ = false;
  std::array<Pad, kMaxPads> pads_{};
  window::PadControls combined_;
  window::PadPointer pointer_;
};

}  // namespace voq::sdl
