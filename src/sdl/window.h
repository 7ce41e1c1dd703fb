// The game window itself: made at a whole scale of the client area or full
// screen, its icon and its pointer at the playfield's pixel size, and the
// frame presented in it with the window's overlays on top.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "loop/platform.h"
#include "sdl/presenter.h"
#include "window/overlay_canvas.h"
#include "window/picture.h"
#include "window/window_layout.h"
#include "window/window_overlays.h"

namespace voq::sdl {

// The window's title, and the title of the game's message boxes.
inline constexpr const char* kWindowTitle = "VOQ";

struct WindowLook {
  int32_t Scale = 0;  // 1..8; 0 picks the largest up to 3 that fits the desktop
  bool Fullscreen = false;
  bool GpuRenderer = false;  // an SDL renderer instead of our scaler into the window surface
  window::Scaling Scaling = window::Scaling::Integer;
};

class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() { Close(); }

  // Starts SDL's video and shows the window. On failure returns false with
  // a one-line cause in error; nothing is left open.
  bool Open(const WindowLook& look, std::string& error);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Handle() const { return window_; }

  bool IsFullscreen() const;
  void ToggleFullscreen();
  void SetScaling(window::Scaling scaling);
  bool HasFocus() const;

  // The window's pixels may be stale (expose) or its size changed.
  void Invalidate();
  void FollowSize();

  // A window position (in points) as a client pixel, held to the client
  // area; false while the window's size cannot be told.
  bool MapToClient(int32_t pointX, int32_t pointY, int32_t& x, int32_t& y);

  // The system's pointer, hidden while the window draws the game's own.
  void ShowSystemPointer(bool shown);

  void Present(const loop::ShownFrame& frame, const window::OverlayState& overlays);

 private:
  bool CreateWindowAndPresenter(const WindowLook& look, std::string& error);
  void UpdateCursor();

  bool videoOpen_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlPresenter> presenter_;
  SDL_Cursor* cursor_ = nullptr;
  int32_t cursorFactor_ = 0;
  std::unique_ptr<window::OverlayCanvas> canvas_;
  window::WindowOverlays overlays_;
};

}  // namespace voq::sdl
