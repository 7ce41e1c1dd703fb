// Our own presentation arithmetic: the frame (B G R bytes) converted to the
// window's 32-bit pixel format and scaled by a whole number in one pass,
// straight into the window's pixels, plus the navy client area, the black
// bars of full screen and the overlays. What it writes equals what a renderer
// shows that scales the texture nearest: every frame pixel a solid block.
#pragma once

#include <cstdint>

#include "window/frame_changes.h"
#include "window/overlay_canvas.h"
#include "window/window_layout.h"

namespace voq::window {

// A 32-bit pixel with 8 bits a channel at these shifts; Fill holds the bits
// that are always set (an alpha channel kept opaque).
struct PixelFormat32 {
  uint32_t RShift = 16;
  uint32_t GShift = 8;
  uint32_t BShift = 0;
  uint32_t Fill = 0;

  constexpr uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
    return (r << RShift) | (g << GShift) | (b << BShift) | Fill;
  }
  constexpr uint8_t Red(uint32_t pixel) const { return static_cast<uint8_t>(pixel >> RShift); }
  constexpr uint8_t Green(uint32_t pixel) const { return static_cast<uint8_t>(pixel >> GShift); }
  constexpr uint8_t Blue(uint32_t pixel) const { return static_cast<uint8_t>(pixel >> BShift); }
};

// The window's pixels: Height rows of Width pixels, Stride pixels apart.
struct WindowPixels {
  uint32_t* Pixels = nullptr;
  int32_t Stride = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  PixelFormat32 Format;
};

// A window rectangle in pixels.
using WindowRect = PixelRect;

// The playfield's rectangle in the window.
WindowRect PlayfieldRect(const WindowLayout& layout);
// A client rectangle's place in the window.
WindowRect ScaleClientRect(const WindowLayout& layout, const OverlayRect& rect);
// A rectangle of frame pixels' place in the window.
WindowRect ScaleFrameRect(const WindowLayout& layout, const FrameRect& rect);

// Every pixel of the window: bars, navy client area and the frame.
void DrawWholeWindow(const WindowPixels& window, const WindowLayout& layout,
                     const uint8_t* backBuffer);

// Only the changed chunks of the playfield, changes as FindFrameChanges gives them.
void DrawFrameChanges(const WindowPixels& window, const WindowLayout& layout,
                      const uint8_t* backBuffer, const FrameChanges& changes);

// The picture without overlays within rect (client pixels, inside the client area).
void RedrawClientRect(const WindowPixels& window, const WindowLayout& layout,
                      const uint8_t* backBuffer, const OverlayRect& rect);

// Brings every rectangle the overlays touched before and now up to date:
// the picture as it is, with this frame's overlays laid over it.
void DrawOverlays(const WindowPixels& window, const WindowLayout& layout, const uint8_t* backBuffer,
                  const OverlayCanvas& overlays);

}  // namespace voq::window
