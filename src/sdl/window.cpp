#include "sdl/window.h"

#include <sys/prctl.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "assets/assets.h"
#include "window/client_area.h"
#include "window/window_layout.h"

namespace voq::sdl {

namespace {

constexpr int32_t kMaxDefaultScale = 3;
// Room left for the title bar and frame when the default scale is chosen
// before the window (and so its decorations) exists.
constexpr int32_t kDecorationAllowance = 48;
// The kernel may wake a sleeper up to its timer slack late (50 us by
// default); a frame deadline wants it on time.
constexpr unsigned long kTimerSlackNanos = 1000;

// The largest scale up to most whose window fits the usable desktop; 1 at
// least, and most when the desktop cannot be told.
int32_t LargestFittingScale(int32_t most) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return most;
  for (int32_t scale = most; scale > 1; --scale) {
    if (window::kClientWidth * scale <= usable.w &&
        window::kClientHeight * scale + kDecorationAllowance <= usable.h) {
      return scale;
    }
  }
  return 1;
}

// The scale the window opens at: the player's, lowered (with a note) when
// its window would not fit the desktop, else the largest up to 3 that fits.
int32_t ChooseScale(int32_t asked) {
  if (asked <= 0) return LargestFittingScale(kMaxDefaultScale);
  const int32_t fitting = LargestFittingScale(asked);
  if (fitting < asked) {
    std::fprintf(stderr, "voq: a window at scale %d does not fit the desktop; scale %d does\n",
                 asked, fitting);
  }
  return fitting;
}

// The window system only reads the pixels of an image surface; SDL's
// interface just does not say so.
SDL_Surface* WrapImage(const assets::RgbaImage& image) {
  if (image.Pixels == nullptr || image.Width <= 0 || image.Height <= 0) return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels), image.Width,
                                            image.Height, 32, image.Width * 4,
                                            SDL_PIXELFORMAT_RGBA32);
}

// The pointer at factor times its natural size, each pixel a solid block, so
// it stays as crisp as the playfield it points at.
SDL_Cursor* MakeCursor(int32_t factor) {
  const assets::RgbaImage image = assets::CursorImage();
  SDL_Surface* natural = WrapImage(image);
  if (natural == nullptr) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(
      0, image.Width * factor, image.Height * factor, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Cursor* cursor = nullptr;
  if (scaled != nullptr) {
    SDL_SetSurfaceBlendMode(natural, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(natural, nullptr, scaled, nullptr);
    cursor = SDL_CreateColorCursor(scaled, image.HotX * factor + factor / 2,
                                   image.HotY * factor + factor / 2);
    SDL_FreeSurface(scaled);
  }
  SDL_FreeSurface(natural);
  return cursor;
}

void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = WrapImage(assets::WindowIcon());
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// With no display SDL may settle on a driver that draws nowhere; a game
// window nobody can see is no window, unless SDL_VIDEODRIVER asked for it.
bool IsInvisibleFallback(const char* driver) {
  if (driver == nullptr) return true;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return false;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  return requested == nullptr || name != requested;
}

// Xlib knows no C.UTF-8 locale and, under it, writes the window's WM_NAME
// with an encoding nobody can read ("UTF-8"), so that tools and window
// managers reading that property see no title. The title is plain ASCII:
// while the window is made (and made again, as an OpenGL renderer does) the
// C locale holds, and the player's character set comes back afterwards for
// the message boxes.
class PlainTitleLocale {
 public:
  PlainTitleLocale() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    saved_ = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, "C");
  }
  ~PlainTitleLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  PlainTitleLocale(const PlainTitleLocale&) = delete;
  PlainTitleLocale& operator=(const PlainTitleLocale&) = delete;

 private:
  std::string saved_;
};

}  // namespace

bool SdlWindow::Open(const WindowLook& look, std::string& error) {
  // A 50 Hz game paced by its own clock: presenting must never wait for a
  // 60 Hz display. Nearest filtering keeps every pixel a solid block.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  prctl(PR_SET_TIMERSLACK, kTimerSlackNanos, 0, 0, 0);  // for this, the frame thread
  // A click that activates the window is also a click in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  videoOpen_ = true;
  if (IsInvisibleFallback(SDL_GetCurrentVideoDriver())) {
    error = "no display found: neither DISPLAY nor WAYLAND_DISPLAY names a usable one";
    Close();
    return false;
  }
  if (!CreateWindowAndPresenter(look, error)) {
    Close();
    return false;
  }
  canvas_ = std::make_unique<window::OverlayCanvas>();
  SDL_StopTextInput();  // arrow keys only; no input method popping up
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  UpdateCursor();
  return true;
}

bool SdlWindow::CreateWindowAndPresenter(const WindowLook& look, std::string& error) {
  const int32_t scale = ChooseScale(look.Scale);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (look.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const PlainTitleLocale plainTitle;
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             window::kClientWidth * scale, window::kClientHeight * scale, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open the game window: ") + SDL_GetError();
    return false;
  }
  SetWindowIcon(window_);
  // Resized or maximised, the window never gets smaller than the picture.
  SDL_SetWindowMinimumSize(window_, window::kClientWidth, window::kClientHeight);
  if (look.GpuRenderer) {
    presenter_ = CreateRendererPresenter(window_, error);
  } else {
    presenter_ = CreateSurfacePresenter(window_, error);
    // A video driver may give a window no pixels of its own (Wayland's
    // does not in SDL 2); a renderer still draws there.
    if (!presenter_) presenter_ = CreateRendererPresenter(window_, error);
  }
  if (presenter_ != nullptr) presenter_->SetScaling(look.Scaling);
  return presenter_ != nullptr;
}

void SdlWindow::Close() {
  presenter_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
  window_ = nullptr;
  cursor_ = nullptr;
  if (videoOpen_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoOpen_ = false;
}

bool SdlWindow::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  FollowSize();
}

void SdlWindow::SetScaling(window::Scaling scaling) {
  presenter_->SetScaling(scaling);
  FollowSize();
}

bool SdlWindow::HasFocus() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlWindow::Invalidate() {
  presenter_->Invalidate();
}

void SdlWindow::FollowSize() {
  presenter_->Invalidate();
  UpdateCursor();
}

// The pointer is drawn at the same size as the playfield's pixels, measured
// in window points (a HiDPI output has more pixels than points).
void SdlWindow::UpdateCursor() {
  int windowW = 0;
  int windowH = 0;
  int outputW = 0;
  int outputH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  if (!presenter_->OutputSize(outputW, outputH) || outputW <= 0) return;
  const int32_t factor = std::max(1, presenter_->Layout().Scale * windowW / outputW);
  if (factor == cursorFactor_) return;
  SDL_Cursor* fresh = MakeCursor(factor);
  if (fresh == nullptr) return;  // keep the pointer we have
  SDL_SetCursor(fresh);
  if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
  cursor_ = fresh;
  cursorFactor_ = factor;
}

bool SdlWindow::MapToClient(int32_t pointX, int32_t pointY, int32_t& x, int32_t& y) {
  int windowW = 0;
  int windowH = 0;
  int outputW = 0;
  int outputH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  if (!presenter_->OutputSize(outputW, outputH)) return false;
  const window::WindowLayout& layout = presenter_->Layout();
  x = window::MapWindowAxis(pointX, windowW, outputW, layout.OffsetX, layout.Width,
                            window::kClientWidth);
  y = window::MapWindowAxis(pointY, windowH, outputH, layout.OffsetY, layout.Height,
                            window::kClientHeight);
  return true;
}

void SdlWindow::ShowSystemPointer(bool shown) {
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::Present(const loop::ShownFrame& frame, const window::OverlayState& overlays) {
  canvas_->BeginFrame();
  overlays_.DrawAll(*canvas_, *frame.Render, overlays);
  presenter_->Present(frame.Render->BackBuffer.data(), *canvas_);
}

}  // namespace voq::sdl
