#include "shell/sdl_platform.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "render/render_state.h"
#include "run.h"
#include "shell/assets.h"
#include "shell/input_handlers.h"
#include "shell/picture.h"
#include "shell/sdl_audio.h"

namespace voq::shell {

namespace {

constexpr const char* kWindowTitle = "VOQ";
constexpr int32_t kMaxDefaultScale = 3;
// Room left for the title bar and frame when the default scale is chosen
// before the window (and so its decorations) exists.
constexpr int32_t kDecorationAllowance = 48;
// The kernel's sleep may overshoot by a timer slice; the last stretch before a
// deadline is spent watching the clock instead, so frames start on time. It
// does not yield: on a busy machine a yield hands the processor to others for
// milliseconds, which is what the spin is there to avoid.
constexpr uint64_t kSpinMicros = 1000;
constexpr uint64_t kMicrosPerSecond = 1000000;
constexpr int32_t kFramePitch = render::kScreenWidth * 3;

struct Rgb {
  uint8_t R, G, B;
};
constexpr Rgb kNavy = {0, 0, 128};     // the window's background around the playfield
constexpr Rgb kLetterbox = {0, 0, 0};  // full-screen bars outside the client area

// Where the logical 480x413 client area lands in the renderer's output pixels:
// the largest whole scale that fits, centred.
struct Layout {
  int32_t Scale = 1;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
};

Layout ComputeLayout(int32_t outputW, int32_t outputH) {
  Layout layout;
  layout.Scale = std::max(1, std::min(outputW / kClientWidth, outputH / kClientHeight));
  layout.OffsetX = (outputW - kClientWidth * layout.Scale) / 2;
  layout.OffsetY = (outputH - kClientHeight * layout.Scale) / 2;
  return layout;
}

SDL_Rect ScaledRect(const Layout& layout, int32_t x, int32_t y, int32_t w, int32_t h) {
  return {layout.OffsetX + x * layout.Scale, layout.OffsetY + y * layout.Scale, w * layout.Scale,
          h * layout.Scale};
}

// One axis of a window position (in window points) to a logical client pixel.
// Points in the letterbox bars, or outside the window while the pointer is
// captured, are held to the client area's edge.
int32_t MapAxis(int32_t point, int32_t windowSize, int32_t outputSize, int32_t offset,
                int32_t scale, int32_t clientSize) {
  const int64_t pixel = windowSize > 0 ? int64_t{point} * outputSize / windowSize : int64_t{point};
  const int64_t first = offset;
  const int64_t last = offset + int64_t{clientSize} * scale - 1;
  return static_cast<int32_t>((std::clamp(pixel, first, last) - first) / scale);
}

int32_t ChooseDefaultScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  for (int32_t scale = kMaxDefaultScale; scale > 1; --scale) {
    if (kClientWidth * scale <= usable.w &&
        kClientHeight * scale + kDecorationAllowance <= usable.h) {
      return scale;
    }
  }
  return 1;
}

std::optional<ArrowKey> ArrowKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return ArrowKey::Left;
    case SDLK_RIGHT:
      return ArrowKey::Right;
    case SDLK_UP:
      return ArrowKey::Up;
    case SDLK_DOWN:
      return ArrowKey::Down;
    default:
      return std::nullopt;
  }
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11) return true;
  const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

// The ranking messages break lines with a lone CR; message boxes want LF.
std::string ToMessageBoxText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out.push_back(text[i]);
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out.push_back('\n');
    }
  }
  return out;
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

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

// voq-YYYYMMDD-HHMMSS.png; a second shot in the same second gets -2, -3, ...
// rather than replacing the first.
std::string ScreenshotPath(const std::string& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "voq-%Y%m%d-%H%M%S", &local);
  std::string path = JoinPath(dir, std::string(stamp) + ".png");
  std::error_code ec;
  for (int32_t n = 2; std::filesystem::exists(path, ec); ++n) {
    path = JoinPath(dir, std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return path;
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

// OpenGL drawn by the CPU (llvmpipe and the like: virtual displays, machines
// without a GPU driver) spends most of a core on each frame's scaling, where
// SDL's own software renderer costs a few per cent. Asked for by name through
// SDL_RENDER_DRIVER, it stays.
bool IsCpuRasterisedGl(SDL_Renderer* renderer) {
  if (std::getenv("SDL_RENDER_DRIVER") != nullptr) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetStringFn = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  if (name == nullptr) return false;
  const std::string_view glRenderer(reinterpret_cast<const char*>(name));
  for (const std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (glRenderer.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

bool ReadyAnnouncementWanted() {
  const char* value = std::getenv("VOQ_READY");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

struct SdlPlatform::Impl {
  SdlOptions options;
  uint64_t clockOrigin = SDL_GetPerformanceCounter();
  uint64_t clockFrequency = SDL_GetPerformanceFrequency();

  bool videoOpen = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;  // the 320x320 playfield, B G R bytes
  SDL_Cursor* cursor = nullptr;
  int32_t cursorFactor = 0;
  Layout layout;
  SdlAudio audio;

  bool leftHeld = false;  // button state as the events last reported it
  bool rightHeld = false;
  // After a focus loss a release over another window never reaches us, and
  // SDL then takes the next press of that button for a repeat and drops it.
  // Until SDL's idea of the buttons agrees with the pointer's real state
  // again, the real state is what the game gets.
  bool buttonsUnsure = false;
  bool captured = false;
  bool announceReady = false;
  std::unique_ptr<WindowPicture> picture;  // made on the first screenshot

  explicit Impl(SdlOptions o) : options(std::move(o)) {}
  ~Impl() {
    Close();
    SDL_Quit();
  }

  bool Open(std::string& error);
  void Close();
  bool CreateRenderer(std::string& error);
  void UpdateLayout();
  void UpdateCursor();
  void Present(const uint8_t* backBuffer);

  void HandleEvent(Run& run, const SDL_Event& event);
  void HandleWindowEvent(Run& run, const SDL_WindowEvent& event);
  void HandleKey(Run& run, const SDL_KeyboardEvent& key);
  void HandleMotion(Run& run, const SDL_MouseMotionEvent& motion);
  void HandleButton(Run& run, const SDL_MouseButtonEvent& button);
  void SetCapture(bool on);
  void SetButtons(Run& run, bool left, bool right);
  void LetGoOfButtons(Run& run);
  void FollowRealButtons(Run& run);
  void ToggleFullscreen();
  void SaveScreenshot(const Run& run);
};

bool SdlPlatform::Impl::Open(std::string& error) {
  // A 50 Hz game paced by its own clock: presenting must never wait for a
  // 60 Hz display. Nearest filtering keeps every pixel a solid block.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A click that activates the window is also a click in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  videoOpen = true;
  if (IsInvisibleFallback(SDL_GetCurrentVideoDriver())) {
    error = "no display found: neither DISPLAY nor WAYLAND_DISPLAY names a usable one";
    Close();
    return false;
  }

  const int32_t scale = options.scale > 0 ? options.scale : ChooseDefaultScale();
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kClientWidth * scale, kClientHeight * scale, flags);
  if (window == nullptr) {
    error = std::string("cannot open the game window: ") + SDL_GetError();
    Close();
    return false;
  }
  SetWindowIcon(window);
  if (!CreateRenderer(error)) {
    Close();
    return false;
  }
  SDL_StopTextInput();  // arrow keys only; no input method popping up
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  UpdateLayout();
  UpdateCursor();
  if (!options.mute) audio.Open();  // no sound is not a reason to stop
  announceReady = ReadyAnnouncementWanted();
  return true;
}

bool SdlPlatform::Impl::CreateRenderer(std::string& error) {
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && IsCpuRasterisedGl(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // Straight to the window through the display server, not through GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = std::string("no usable renderer: ") + SDL_GetError();
    return false;
  }
  frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                            render::kScreenWidth, render::kScreenHeight);
  if (frame == nullptr) {
    error = std::string("no usable renderer: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  return true;
}

void SdlPlatform::Impl::Close() {
  audio.Close();
  SetCapture(false);
  if (frame != nullptr) SDL_DestroyTexture(frame);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  frame = nullptr;
  renderer = nullptr;
  window = nullptr;
  cursor = nullptr;
  if (videoOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoOpen = false;
}

void SdlPlatform::Impl::UpdateLayout() {
  int outputW = 0;
  int outputH = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0) return;
  layout = ComputeLayout(outputW, outputH);
}

// The pointer is drawn at the same size as the playfield's pixels, measured
// in window points (a HiDPI output has more pixels than points).
void SdlPlatform::Impl::UpdateCursor() {
  int windowW = 0;
  int windowH = 0;
  int outputW = 0;
  int outputH = 0;
  SDL_GetWindowSize(window, &windowW, &windowH);
  if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0 || outputW <= 0) return;
  const int32_t factor = std::max(1, layout.Scale * windowW / outputW);
  if (factor == cursorFactor) return;
  SDL_Cursor* fresh = MakeCursor(factor);
  if (fresh == nullptr) return;  // keep the pointer we have
  SDL_SetCursor(fresh);
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  cursor = fresh;
  cursorFactor = factor;
}

void SdlPlatform::Impl::Present(const uint8_t* backBuffer) {
  UpdateLayout();  // cheap, and always true to the output, also after a move to another display
  SDL_UpdateTexture(frame, nullptr, backBuffer, kFramePitch);
  SDL_SetRenderDrawColor(renderer, kLetterbox.R, kLetterbox.G, kLetterbox.B, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  const SDL_Rect client = ScaledRect(layout, 0, 0, kClientWidth, kClientHeight);
  SDL_SetRenderDrawColor(renderer, kNavy.R, kNavy.G, kNavy.B, SDL_ALPHA_OPAQUE);
  SDL_RenderFillRect(renderer, &client);
  const SDL_Rect playfield = ScaledRect(layout, kPlayfieldLeft, kPlayfieldTop, render::kScreenWidth,
                                        render::kScreenHeight);
  SDL_RenderCopy(renderer, frame, nullptr, &playfield);
  SDL_RenderPresent(renderer);
  if (announceReady) {
    // For scripts driving the window: from here on the window is mapped and
    // takes input.
    std::fputs("voq: ready\n", stderr);
    std::fflush(stderr);
    announceReady = false;
  }
}

void SdlPlatform::Impl::HandleEvent(Run& run, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (!run.shell.QuitRequested) FormClose(run);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(run, event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(run, event.key);
      break;
    case SDL_MOUSEMOTION:
      HandleMotion(run, event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(run, event.button);
      break;
    default:
      break;
  }
}

void SdlPlatform::Impl::HandleWindowEvent(Run& run, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_EXPOSED:
      FormActivate(run);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      LetGoOfButtons(run);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateLayout();
      UpdateCursor();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!run.shell.QuitRequested) FormClose(run);
      break;
    default:
      break;
  }
}

void SdlPlatform::Impl::HandleKey(Run& run, const SDL_KeyboardEvent& key) {
  // The shell's own keys act on the window and never reach the game.
  if (key.keysym.sym == SDLK_F12 || IsFullscreenToggle(key)) {
    if (key.type != SDL_KEYDOWN || key.repeat != 0) return;
    if (key.keysym.sym == SDLK_F12) {
      SaveScreenshot(run);
    } else {
      ToggleFullscreen();
    }
    return;
  }
  if (!options.deliverInput) return;
  const std::optional<ArrowKey> arrow = ArrowKeyOf(key.keysym.sym);
  if (!arrow) return;
  if (key.type == SDL_KEYDOWN) {
    FormKeyDown(run, *arrow);
  } else {
    FormKeyUp(run, *arrow);
  }
}

void SdlPlatform::Impl::HandleMotion(Run& run, const SDL_MouseMotionEvent& motion) {
  if (!options.deliverInput) return;
  int windowW = 0;
  int windowH = 0;
  int outputW = 0;
  int outputH = 0;
  SDL_GetWindowSize(window, &windowW, &windowH);
  if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0) return;
  const int32_t x = MapAxis(motion.x, windowW, outputW, layout.OffsetX, layout.Scale, kClientWidth);
  const int32_t y =
      MapAxis(motion.y, windowH, outputH, layout.OffsetY, layout.Scale, kClientHeight);
  FormMouseMove(run, x, y);
}

void SdlPlatform::Impl::HandleButton(Run& run, const SDL_MouseButtonEvent& button) {
  if (!options.deliverInput) return;
  const bool pressed = button.state == SDL_PRESSED;
  if (button.button == SDL_BUTTON_LEFT) {
    leftHeld = pressed;
  } else if (button.button == SDL_BUTTON_RIGHT) {
    rightHeld = pressed;
  } else {
    return;  // the middle and extra buttons mean nothing to the game
  }
  FormMouseButtons(run, leftHeld, rightHeld);
  // While a button is held, a drag past the window's edge keeps aiming.
  SetCapture(leftHeld || rightHeld);
}

void SdlPlatform::Impl::SetButtons(Run& run, bool left, bool right) {
  if (left == leftHeld && right == rightHeld) return;
  leftHeld = left;
  rightHeld = right;
  FormMouseButtons(run, leftHeld, rightHeld);
  SetCapture(leftHeld || rightHeld);
}

// Another window has the player now: the gun stops firing and the pointer is
// free for that window.
void SdlPlatform::Impl::LetGoOfButtons(Run& run) {
  SetCapture(false);
  if (!options.deliverInput) return;
  SetButtons(run, false, false);
  buttonsUnsure = true;
}

void SdlPlatform::Impl::FollowRealButtons(Run& run) {
  if (!buttonsUnsure || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
  constexpr Uint32 kGameButtons = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
  const Uint32 real = SDL_GetGlobalMouseState(nullptr, nullptr) & kGameButtons;
  const Uint32 believed = SDL_GetMouseState(nullptr, nullptr) & kGameButtons;
  SetButtons(run, (real & SDL_BUTTON_LMASK) != 0, (real & SDL_BUTTON_RMASK) != 0);
  if (real == believed) buttonsUnsure = false;
}

void SdlPlatform::Impl::SetCapture(bool on) {
  if (on == captured || !videoOpen) return;
  if (SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE) == 0 || !on) captured = on;
}

void SdlPlatform::Impl::ToggleFullscreen() {
  const bool isFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateLayout();
  UpdateCursor();
}

void SdlPlatform::Impl::SaveScreenshot(const Run& run) {
  if (!picture) picture = std::make_unique<WindowPicture>();
  ComposeWindowPicture(run.render.BackBuffer.data(), *picture);
  const std::string path = ScreenshotPath(options.screenshotDir);
  if (WritePng(path, picture->data(), kPictureWidth, kPictureHeight)) {
    std::fprintf(stderr, "voq: screenshot saved as %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "voq: could not save the screenshot %s\n", path.c_str());
  }
}

SdlPlatform::SdlPlatform(SdlOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Open(std::string& error) {
  return impl_->Open(error);
}

uint64_t SdlPlatform::NowMicros() {
  const uint64_t ticks = SDL_GetPerformanceCounter() - impl_->clockOrigin;
  const uint64_t frequency = impl_->clockFrequency;
  // Split so that ticks * 10^6 cannot overflow however long the game runs.
  return ticks / frequency * kMicrosPerSecond + ticks % frequency * kMicrosPerSecond / frequency;
}

void SdlPlatform::SleepUntil(uint64_t micros) {
  for (;;) {
    const uint64_t now = NowMicros();
    if (now >= micros) return;
    const uint64_t remaining = micros - now;
    if (remaining > kSpinMicros) {
      std::this_thread::sleep_for(std::chrono::microseconds(remaining - kSpinMicros));
    }
  }
}

void SdlPlatform::PumpEvents(Run& run) {
  if (!impl_->videoOpen) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0)
    impl_->HandleEvent(run, event);
  impl_->FollowRealButtons(run);
}

void SdlPlatform::PresentFrame(const uint8_t* backBuffer) {
  if (impl_->renderer != nullptr) impl_->Present(backBuffer);
}

void SdlPlatform::StartEffect(int32_t index) {
  impl_->audio.StartEffect(index);
}

void SdlPlatform::StopEffects() {
  impl_->audio.StopEffects();
}

void SdlPlatform::PlayMusicFile(const std::string& path, bool loop) {
  impl_->audio.PlayMusicFile(path, loop);
}

void SdlPlatform::PlayBuiltinMusic(BuiltinMusic music, bool loop) {
  impl_->audio.PlayBuiltinMusic(music, loop);
}

void SdlPlatform::StopMusic() {
  impl_->audio.StopMusic();
}

void SdlPlatform::ShowMessage(std::string_view text) {
  const std::string boxText = ToMessageBoxText(text);
  // Before the window exists the box stands on its own.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kWindowTitle, boxText.c_str(),
                               impl_->window) != 0) {
    std::fprintf(stderr, "voq: %s\n", boxText.c_str());
  }
}

std::string SdlPlatform::ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return std::string();
  std::string dir(base);
  SDL_free(base);
  return dir;
}

bool SdlPlatform::FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace voq::shell
