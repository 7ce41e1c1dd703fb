// Presentation straight into the window's own pixels: SDL hands us the
// window surface (shared memory with the display server on X11) and our
// scaler writes the frame into it, converting and scaling in one pass. Only
// the playfield changes from frame to frame, and of it only a few sprites: so
// after the first frame only the parts of the playfield that differ from the
// frame shown before (and the overlays' rectangles) are written and sent.
#include <SDL.h>

#include <array>
#include <cstring>
#include <memory>

#include "render/render_state.h"

#include "sdl/presenter.h"
#include "window/window_scaler.h"

namespace voq::sdl {

namespace {

// The playfield's changes and the overlays' rectangles of this frame and the last.
constexpr size_t kMaxUpdateRects = window::kMaxChangedRects + 2 * window::OverlayCanvas::kMaxRects;

using Frame = std::array<uint8_t, render::kBackBufferBytes>;

bool IsByteChannel(uint32_t mask, uint8_t shift) {
  return shift % 8 == 0 && mask == (0xFFu << shift);
}

// Our scaler writes 32-bit pixels with a byte a channel, what X11 and the
// other desktops give; for anything else it draws into a shadow of that kind
// and SDL converts.
bool IsScalerFormat(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 4 && IsByteChannel(format.Rmask, format.Rshift) &&
         IsByteChannel(format.Gmask, format.Gshift) && IsByteChannel(format.Bmask, format.Bshift);
}

window::PixelFormat32 ScalerFormatOf(const SDL_PixelFormat& format) {
  return {format.Rshift, format.Gshift, format.Bshift, format.Amask};
}

class SurfacePresenter final : public SdlPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window)
      : window_(window), shownFrame_(std::make_unique<Frame>()) {}
  ~SurfacePresenter() override;

  bool Create(std::string& error);
  bool OutputSize(int32_t& width, int32_t& height) override;

 protected:
  void Show(const uint8_t* backBuffer, const window::OverlayCanvas* overlays, bool whole) override;

 private:
  SDL_Surface* TargetFor(SDL_Surface* surface);
  void Draw(SDL_Surface* target, const uint8_t* backBuffer, const window::OverlayCanvas* overlays,
            bool whole);
  size_t CollectUpdateRects(const window::OverlayCanvas* overlays);

  SDL_Window* window_;
  SDL_Surface* shown_ = nullptr;       // the window surface drawn last; a new one is drawn whole
  SDL_Surface* shadow_ = nullptr;      // only for window formats the scaler does not write
  std::unique_ptr<Frame> shownFrame_;  // the frame in the window, to find what the next changes
  window::FrameChanges changes_;
  std::array<SDL_Rect, kMaxUpdateRects> updates_{};
};

SurfacePresenter::~SurfacePresenter() {
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
}

bool SurfacePresenter::Create(std::string& error) {
  // Without this SDL backs the window surface with a renderer of its own and
  // probes OpenGL for it: a hidden window and, on a machine drawing OpenGL
  // on the CPU, tens of megabytes and threads for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window_) == nullptr) {
    error = std::string("cannot draw into the game window: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool SurfacePresenter::OutputSize(int32_t& width, int32_t& height) {
  // Asking for the surface makes it anew after a resize.
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  width = surface->w;
  height = surface->h;
  return true;
}

SDL_Surface* SurfacePresenter::TargetFor(SDL_Surface* surface) {
  if (IsScalerFormat(*surface->format)) return surface;
  if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    shadow_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  return shadow_;
}

void SurfacePresenter::Draw(SDL_Surface* target, const uint8_t* backBuffer,
                            const window::OverlayCanvas* overlays, bool whole) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const window::WindowPixels pixels{static_cast<uint32_t*>(target->pixels), target->pitch / 4,
                                    target->w, target->h, ScalerFormatOf(*target->format)};
  if (whole) {
    window::DrawWholeWindow(pixels, layout_, backBuffer);
    std::memcpy(shownFrame_->data(), backBuffer, shownFrame_->size());
  } else {
    window::FindFrameChanges(backBuffer, shownFrame_->data(), changes_);
    window::DrawFrameChanges(pixels, layout_, backBuffer, changes_);
  }
  if (overlays != nullptr) window::DrawOverlays(pixels, layout_, backBuffer, *overlays);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

size_t SurfacePresenter::CollectUpdateRects(const window::OverlayCanvas* overlays) {
  size_t count = 0;
  for (size_t i = 0; i < changes_.Count; ++i) {
    updates_[count++] = ToSdlRect(window::ScaleFrameRect(layout_, changes_.Rects[i]));
  }
  if (overlays == nullptr) return count;
  for (const auto rects : {overlays->Previous(), overlays->Touched()}) {
    for (const window::OverlayRect& rect : rects) {
      updates_[count++] = ToSdlRect(window::ScaleClientRect(layout_, rect));
    }
  }
  return count;
}

void SurfacePresenter::Show(const uint8_t* backBuffer, const window::OverlayCanvas* overlays,
                            bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  whole = whole || surface != shown_;
  shown_ = surface;
  SDL_Surface* target = TargetFor(surface);
  if (target == nullptr) return;
  Draw(target, backBuffer, overlays, whole);
  const size_t count = whole ? 0 : CollectUpdateRects(overlays);
  if (target != surface) {
    if (whole) {
      SDL_BlitSurface(target, nullptr, surface, nullptr);
    } else {
      for (size_t i = 0; i < count; ++i) {
        SDL_Rect rect = updates_[i];
        SDL_BlitSurface(target, &updates_[i], surface, &rect);
      }
    }
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (count > 0) {  // a frame like the last sends nothing
    SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(count));
  }
}

}  // namespace

std::unique_ptr<SdlPresenter> CreateSurfacePresenter(SDL_Window* window, std::string& error) {
  auto presenter = std::make_unique<SurfacePresenter>(window);
  if (!presenter->Create(error)) return nullptr;
  return presenter;
}

}  // namespace voq::sdl
