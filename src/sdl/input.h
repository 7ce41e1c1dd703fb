// The game's input from the window's events: the mouse and its buttons, the
// arrow keys and any pads, merged and handed to the input handlers. The keys
// that act on the window itself (the menu, quitting, pause, volume, full
// screen, screenshots)
// are told apart here and never reach the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "loop/held_latch.h"
#include "loop/input_handlers.h"
#include "sdl/gamepad.h"
#include "sdl/window.h"
#include "window/menu_guard.h"
#include "window/volume.h"

namespace voq {
struct Run;
}

namespace voq::sdl {

// What a key or a pad asks of the window rather than of the game.
struct WindowCommand {
  enum class Kind { Screenshot, Fullscreen, Pause, Volume, Menu, Quit };
  Kind What;
  window::VolumeKey Volume = window::VolumeKey::Mute;  // for Kind::Volume
};

// The window's own command of a key event, if it is one; whether it acts on
// this event (a press, a repeat) is the caller's to tell from CommandActs.
std::optional<WindowCommand> WindowCommandOf(const SDL_KeyboardEvent& key);
bool CommandActs(const WindowCommand& command, const SDL_KeyboardEvent& key);

class SdlInput {
 public:
  // deliver: false while an input log or the built-in player drives the
  // game; then only the window's own keys count.
  SdlInput(SdlWindow& window, bool deliver) : window_(window), deliver_(deliver) {}
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Pads open in every run, for the window's menu, but drive the game only
  // when the player does; no pad at all is no reason to stop.
  void Open(uint64_t now);

  // The player's choices: swapped mouse buttons (for left hands) reach the
  // game as its left and right button swapped; the pad's pointer speed.
  void SetSwappedButtons(bool swapped) { swapped_ = swapped; }
  void SetPadSpeed(int32_t setting);
  void Close();

  void HandleKey(Run& run, const SDL_KeyboardEvent& key);
  void HandleMotion(Run& run, const SDL_MouseMotionEvent& motion);
  void HandleButton(Run& run, const SDL_MouseButtonEvent& button);
  // A pad's event; true when its Back button asks to pause or resume.
  bool HandlePadEvent(Run& run, const SDL_Event& event);

  // While the window's menu is open the game gets none of the buttons and
  // arrows (the menu reads them); on closing, what is held still reaches the
  // game, but never what was pressed in the menu.
  void HoldForMenu(Run& run, bool held);

  // The pads' controls together, and the left stick, for the menu.
  const window::PadControls& PadControls() const { return pads_.Controls(); }
  window::StickAxes LeftStick() { return pads_.Pointer().Left; }

  // A new frame's period begins (the last frame has taken its sample): a
  // change the latches held back reaches the game now.
  void BeginPeriod(Run& run);

  // The window got the focus back: the pads are read again.
  void Resync(Run& run);
  // Another window has the player now: the gun stops firing and the pointer
  // is free for that window.
  void LetGo(Run& run);
  // Once the focus is back, the buttons follow what the mouse really holds.
  void FollowRealButtons(Run& run);

  // Moves the pad's pointer by the time since the last call.
  void StepPad(Run& run, uint64_t now);
  // The pad's pointer does not leap for time that stood still.
  void RestartPadClock(uint64_t now) { padClock_ = now; }
  bool PadDrivesPointer() const { return padDrivesPointer_; }

 private:
  void SetButtons(Run& run, bool left, bool right);
  void SetCapture(bool on);
  void DeliverButtons(Run& run);
  void DeliverArrow(Run& run, loop::ArrowKey arrow);
  void DeliverPadControls(Run& run);
  void ShowSystemPointer(bool shown);

  SdlWindow& window_;
  bool deliver_;
  bool swapped_ = false;
  SdlGamepads pads_;
  bool leftHeld_ = false;  // button state as the events last reported it
  bool rightHeld_ = false;
  // After a focus loss a release over another window never reaches us, and
  // SDL then takes the next press of that button for a repeat and drops it.
  // Until SDL's idea of the buttons agrees with the pointer's real state
  // again, the real state is what the game gets.
  bool buttonsUnsure_ = false;
  bool captured_ = false;
  // The arrow keys as the keyboard holds them; the game sees them or the d-pad.
  bool keyArrows_[4] = {};
  // What the game sees of both buttons and the four arrows: every click
  // reaches a frame, however short.
  loop::HeldLatch leftLatch_;
  loop::HeldLatch rightLatch_;
  loop::HeldLatch arrowLatches_[4];
  bool heldForMenu_ = false;
  window::MenuGuard leftGuard_;  // the mouse's
  window::MenuGuard rightGuard_;
  window::MenuGuard arrowGuards_[4];  // the keyboard's
  window::PadGuards padGuards_;
  bool padDrivesPointer_ = false;  // the window draws the pointer, the system's is hidden
  uint64_t padClock_ = 0;          // when the pad's pointer last moved
};

}  // namespace voq::sdl
