// Shows the frame in the game window: the 320x320 playfield scaled by a whole
// number onto the navy client area, black bars around it in full screen, and
// the window layer's overlays on top.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "window/overlay_canvas.h"
#include "window/pixel_rect.h"
#include "window/window_layout.h"

namespace voq::sdl {

inline SDL_Rect ToSdlRect(const window::PixelRect& rect) {
  return {rect.X, rect.Y, rect.W, rect.H};
}

class SdlPresenter {
 public:
  virtual ~SdlPresenter() = default;

  // The window's drawable size in pixels (on a HiDPI output more than its
  // size in points); false when it cannot be told.
  virtual bool OutputSize(int32_t& width, int32_t& height) = 0;

  // Shows backBuffer (B G R bytes, 320x320) with the overlays, this frame's
  // canvas, on top.
  void Present(const uint8_t* backBuffer, const window::OverlayCanvas& overlays);

  // The window's pixels may be stale or its size changed (resize, expose,
  // full-screen change): the next frame redraws all of it.
  void Invalidate();

  // Where the client area lies in the window's pixels, as of the last frame.
  const window::WindowLayout& Layout();

  // How the client area fills a window larger than it; the next frame
  // redraws all of the window.
  void SetScaling(window::Scaling scaling);

 protected:
  // Draws one frame. whole: every pixel of the window must be drawn; else
  // only what changed (the playfield and the overlays' rectangles) needs to.
  virtual void Show(const uint8_t* backBuffer, const window::OverlayCanvas* overlays,
                    bool whole) = 0;

  window::WindowLayout layout_;

 private:
  void UpdateLayout();

  window::Scaling scaling_ = window::Scaling::Integer;
  int32_t outputWidth_ = 0;
  int32_t outputHeight_ = 0;
  bool wholePending_ = true;
};

// SDL 2 cannot move a window between its surface and a renderer, so one of
// these is made once, right after the window. On failure each returns null
// with a one-line cause in error.

// Our scaler writing straight into the window surface: the default.
std::unique_ptr<SdlPresenter> CreateSurfacePresenter(SDL_Window* window, std::string& error);

// An SDL renderer (the one SDL_RENDER_DRIVER names, else the first that
// accelerates) scaling the frame as a texture: --renderer gpu.
std::unique_ptr<SdlPresenter> CreateRendererPresenter(SDL_Window* window, std::string& error);

}  // namespace voq::sdl
