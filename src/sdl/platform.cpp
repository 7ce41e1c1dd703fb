#include "sdl/platform.h"

#include <SDL.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "assets/assets.h"
#include "files/png_writer.h"
#include "files/user_dirs.h"
#include "loop/input_handlers.h"
#include "loop/pacing.h"
#include "run.h"
#include "sdl/audio.h"
#include "sdl/gamepad.h"
#include "sdl/presenter.h"
#include "window/client_area.h"
#include "window/pause_state.h"
#include "window/picture.h"
#include "window/window_layout.h"
#include "window/window_overlays.h"

namespace voq::sdl {

namespace {

constexpr const char* kWindowTitle = "VOQ";
constexpr int32_t kMaxDefaultScale = 3;
// Room left for the title bar and frame when the default scale is chosen
// before the window (and so its decorations) exists.
constexpr int32_t kDecorationAllowance = 48;
// The kernel may wake a sleeper up to its timer slack late (50 us by
// default); a frame deadline wants it on time.
constexpr unsigned long kTimerSlackNanos = 1000;
int32_t ChooseDefaultScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  for (int32_t scale = kMaxDefaultScale; scale > 1; --scale) {
    if (window::kClientWidth * scale <= usable.w &&
        window::kClientHeight * scale + kDecorationAllowance <= usable.h) {
      return scale;
    }
  }
  return 1;
}

std::optional<loop::ArrowKey> ArrowKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return loop::ArrowKey::Left;
    case SDLK_RIGHT:
      return loop::ArrowKey::Right;
    case SDLK_UP:
      return loop::ArrowKey::Up;
    case SDLK_DOWN:
      return loop::ArrowKey::Down;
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

// The game's clock and its sleep both read CLOCK_MONOTONIC, so a deadline
// on one is an absolute wake-up time on the other.
loop::MonotonicTime ReadMonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return {now.tv_sec, now.tv_nsec};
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

// While paused the window wakes this often to let a volume note go.
constexpr int kPausedWakeMillis = 100;

// The shell's sound keys, by key code so they sit where the player's layout
// puts them.
std::optional<window::VolumeKey> VolumeKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return window::VolumeKey::EffectsDown;
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return window::VolumeKey::EffectsUp;
    case SDLK_9:
      return window::VolumeKey::MusicDown;
    case SDLK_0:
      return window::VolumeKey::MusicUp;
    case SDLK_m:
      return window::VolumeKey::Mute;
    default:
      return std::nullopt;
  }
}

window::VolumeNote NoteOf(window::VolumeKey key) {
  switch (key) {
    case window::VolumeKey::EffectsDown:
    case window::VolumeKey::EffectsUp:
      return window::VolumeNote::Effects;
    case window::VolumeKey::MusicDown:
    case window::VolumeKey::MusicUp:
      return window::VolumeNote::Music;
    case window::VolumeKey::Mute:
      break;
  }
  return window::VolumeNote::Mute;
}

bool IsPauseKey(SDL_Keycode key) {
  return key == SDLK_p || key == SDLK_PAUSE;
}

bool PadArrow(const window::PadControls& c, loop::ArrowKey arrow) {
  switch (arrow) {
    case loop::ArrowKey::Left:
      return c.DpadLeft;
    case loop::ArrowKey::Right:
      return c.DpadRight;
    case loop::ArrowKey::Up:
      return c.DpadUp;
    case loop::ArrowKey::Down:
      break;
  }
  return c.DpadDown;
}

constexpr loop::ArrowKey kArrows[] = {loop::ArrowKey::Left, loop::ArrowKey::Right,
                                      loop::ArrowKey::Up, loop::ArrowKey::Down};

bool ReadyAnnouncementWanted() {
  const char* value = std::getenv("VOQ_READY");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

struct SdlPlatform::Impl {
  SdlOptions options;
  loop::MonotonicTime clockOrigin = ReadMonotonicClock();

  bool videoOpen = false;
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlPresenter> presenter;
  SDL_Cursor* cursor = nullptr;
  int32_t cursorFactor = 0;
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
  std::unique_ptr<window::WindowPicture> picture;  // made on the first screenshot

  // The arrow keys as the keyboard holds them; the game sees them or the d-pad.
  bool keyArrows[4] = {};
  SdlGamepads pads;
  bool padDrivesPointer = false;  // the window draws the pointer, the system's is hidden
  uint64_t padClock = 0;          // when the pad's pointer last moved
  window::PauseState pause;
  window::VolumeLevels volume;
  window::VolumeNote note = window::VolumeNote::None;
  uint64_t noteUntil = 0;
  window::WindowOverlays overlays;
  const Run* overlayRun = nullptr;  // the run whose sheet the overlays' font comes from

  explicit Impl(SdlOptions o) : options(std::move(o)) {}
  ~Impl() {
    Close();
    SDL_Quit();
  }

  bool Open(std::string& error);
  void Close();
  uint64_t NowMicros() const;
  bool CreateWindowAndPresenter(int32_t scale, Uint32 flags, std::string& error);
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

  void DeliverButtons(Run& run);
  void DeliverArrow(Run& run, loop::ArrowKey arrow);
  void HandlePadEvent(Run& run, const SDL_Event& event);
  void DeliverPadControls(Run& run);
  void StepPad(Run& run);
  void ShowSystemPointer(bool shown);
  void ChangeVolume(window::VolumeKey key);
  void KeepSettings(uint32_t changed);
  void WaitWhilePaused(Run& run);
  void DrawOverlays(window::OverlayCanvas& canvas);
};

bool SdlPlatform::Impl::Open(std::string& error) {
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
  videoOpen = true;
  if (IsInvisibleFallback(SDL_GetCurrentVideoDriver())) {
    error = "no display found: neither DISPLAY nor WAYLAND_DISPLAY names a usable one";
    Close();
    return false;
  }

  const int32_t scale = options.scale > 0 ? options.scale : ChooseDefaultScale();
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!CreateWindowAndPresenter(scale, flags, error)) {
    Close();
    return false;
  }
  SDL_StopTextInput();  // arrow keys only; no input method popping up
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  UpdateCursor();
  volume = options.volume;
  audio.SetLevels(volume);
  if (!options.mute) audio.Open();  // no sound is not a reason to stop
  pause.Allowed = options.deliverInput;
  pause.FocusPause = options.focusPause;
  // Pads play only when the player does; no pad at all is no reason to stop.
  if (options.deliverInput) pads.Open();
  padClock = NowMicros();
  presenter->SetOverlayHook([this](window::OverlayCanvas& canvas) { DrawOverlays(canvas); });
  announceReady = ReadyAnnouncementWanted();
  return true;
}

uint64_t SdlPlatform::Impl::NowMicros() const {
  return loop::MicrosBetween(clockOrigin, ReadMonotonicClock());
}

bool SdlPlatform::Impl::CreateWindowAndPresenter(int32_t scale, Uint32 flags, std::string& error) {
  const PlainTitleLocale plainTitle;
  window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            window::kClientWidth * scale, window::kClientHeight * scale, flags);
  if (window == nullptr) {
    error = std::string("cannot open the game window: ") + SDL_GetError();
    return false;
  }
  SetWindowIcon(window);
  if (options.gpuRenderer) {
    presenter = CreateRendererPresenter(window, error);
  } else {
    presenter = CreateSurfacePresenter(window, error);
    // A video driver may give a window no pixels of its own (Wayland's
    // does not in SDL 2); a renderer still draws there.
    if (!presenter) presenter = CreateRendererPresenter(window, error);
  }
  return presenter != nullptr;
}

void SdlPlatform::Impl::Close() {
  pads.Close();
  audio.Close();
  SetCapture(false);
  presenter.reset();
  if (window != nullptr) SDL_DestroyWindow(window);
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  window = nullptr;
  cursor = nullptr;
  if (videoOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoOpen = false;
}

// The pointer is drawn at the same size as the playfield's pixels, measured
// in window points (a HiDPI output has more pixels than points).
void SdlPlatform::Impl::UpdateCursor() {
  int windowW = 0;
  int windowH = 0;
  int outputW = 0;
  int outputH = 0;
  SDL_GetWindowSize(window, &windowW, &windowH);
  if (!presenter->OutputSize(outputW, outputH) || outputW <= 0) return;
  const int32_t factor = std::max(1, presenter->Layout().Scale * windowW / outputW);
  if (factor == cursorFactor) return;
  SDL_Cursor* fresh = MakeCursor(factor);
  if (fresh == nullptr) return;  // keep the pointer we have
  SDL_SetCursor(fresh);
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  cursor = fresh;
  cursorFactor = factor;
}

void SdlPlatform::Impl::Present(const uint8_t* backBuffer) {
  presenter->Present(backBuffer);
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
      if (!run.loop.QuitRequested) loop::FormClose(run);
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
      HandlePadEvent(run, event);
      break;
  }
}

void SdlPlatform::Impl::HandleWindowEvent(Run& run, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      pads.Resync();
      DeliverPadControls(run);
      loop::FormActivate(run);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      presenter->Invalidate();
      loop::FormActivate(run);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      LetGoOfButtons(run);
      window::PauseForLostFocus(pause);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      presenter->Invalidate();
      UpdateCursor();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!run.loop.QuitRequested) loop::FormClose(run);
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
  if (const std::optional<window::VolumeKey> volumeKey = VolumeKeyOf(key.keysym.sym)) {
    // Holding a level key steps on; holding M does not flicker.
    const bool once = key.repeat == 0 || *volumeKey != window::VolumeKey::Mute;
    if (key.type == SDL_KEYDOWN && once) ChangeVolume(*volumeKey);
    return;
  }
  if (IsPauseKey(key.keysym.sym)) {
    if (key.type == SDL_KEYDOWN && key.repeat == 0) window::TogglePause(pause);
    return;
  }
  if (!options.deliverInput) return;
  const std::optional<loop::ArrowKey> arrow = ArrowKeyOf(key.keysym.sym);
  if (!arrow) return;
  keyArrows[static_cast<size_t>(*arrow)] = key.type == SDL_KEYDOWN;
  DeliverArrow(run, *arrow);
}

void SdlPlatform::Impl::HandleMotion(Run& run, const SDL_MouseMotionEvent& motion) {
  if (!options.deliverInput) return;
  int windowW = 0;
  int windowH = 0;
  int outputW = 0;
  int outputH = 0;
  SDL_GetWindowSize(window, &windowW, &windowH);
  if (!presenter->OutputSize(outputW, outputH)) return;
  const window::WindowLayout& layout = presenter->Layout();
  const int32_t x = window::MapWindowAxis(motion.x, windowW, outputW, layout.OffsetX, layout.Scale,
                                          window::kClientWidth);
  const int32_t y = window::MapWindowAxis(motion.y, windowH, outputH, layout.OffsetY, layout.Scale,
                                          window::kClientHeight);
  loop::FormMouseMove(run, x, y);
  // The mouse has the pointer back; a pad goes on from here when it moves.
  if (motion.xrel != 0 || motion.yrel != 0) {
    ShowSystemPointer(true);
    window::PlacePadPointer(pads.Pointer(), x, y);
  }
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
  DeliverButtons(run);
  // While a button is held, a drag past the window's edge keeps aiming.
  SetCapture(leftHeld || rightHeld);
}

void SdlPlatform::Impl::SetButtons(Run& run, bool left, bool right) {
  if (left == leftHeld && right == rightHeld) return;
  leftHeld = left;
  rightHeld = right;
  DeliverButtons(run);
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
  presenter->Invalidate();
  UpdateCursor();
  KeepSettings(settings::kSettingFullscreen);
}

void SdlPlatform::Impl::SaveScreenshot(const Run& run) {
  if (!picture) picture = std::make_unique<window::WindowPicture>();
  window::ComposeWindowPicture(run.render.BackBuffer.data(), *picture);
  if (std::string error; !files::MakeUserDir(options.screenshotDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return;
  }
  const std::string path = ScreenshotPath(options.screenshotDir);
  if (std::string error;
      files::WritePng(path, picture->data(), window::kClientWidth, window::kClientHeight, error)) {
    std::fprintf(stderr, "voq: screenshot saved as %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "voq: could not save the screenshot (%s)\n", error.c_str());
  }
}

// The game's buttons and arrows are held while the mouse, the keyboard or a
// pad holds them.
void SdlPlatform::Impl::DeliverButtons(Run& run) {
  const window::PadControls& pad = pads.Controls();
  loop::FormMouseButtons(run, leftHeld || window::PadLeftButton(pad),
                         rightHeld || window::PadRightButton(pad));
}

void SdlPlatform::Impl::DeliverArrow(Run& run, loop::ArrowKey arrow) {
  if (keyArrows[static_cast<size_t>(arrow)] || PadArrow(pads.Controls(), arrow)) {
    loop::FormKeyDown(run, arrow);
  } else {
    loop::FormKeyUp(run, arrow);
  }
}

void SdlPlatform::Impl::HandlePadEvent(Run& run, const SDL_Event& event) {
  PadReport report;
  if (!pads.HandleEvent(event, report)) return;
  if (report.backPressed) window::TogglePause(pause);
  if (report.controlsChanged) DeliverPadControls(run);
}

void SdlPlatform::Impl::DeliverPadControls(Run& run) {
  if (!options.deliverInput) return;
  DeliverButtons(run);
  for (const loop::ArrowKey arrow : kArrows)
    DeliverArrow(run, arrow);
}

// The pad's pointer moves by the time since the last frame, so its speed is
// the same at any frame rate and any scale.
void SdlPlatform::Impl::StepPad(Run& run) {
  const uint64_t now = NowMicros();
  const uint64_t elapsed = now - padClock;
  padClock = now;
  window::PadPointer& pointer = pads.Pointer();
  if (pads.Count() == 0) ShowSystemPointer(true);
  if (pointer.Driving == window::PadStick::None) return;
  if (!padDrivesPointer) {
    // The pad takes the pointer from where the game last saw it.
    pointer.X = run.loop.Input.MouseX + window::kPointerOffsetX + 0.5;
    pointer.Y = run.loop.Input.MouseY + window::kPointerOffsetY + 0.5;
    ShowSystemPointer(false);
  }
  int32_t x = 0;
  int32_t y = 0;
  if (window::AdvancePadPointer(pointer, elapsed, x, y)) loop::FormMouseMove(run, x, y);
}

// While a pad drives, the system's pointer would stand still where the mouse
// left it; the window draws the game's own instead.
void SdlPlatform::Impl::ShowSystemPointer(bool shown) {
  if (padDrivesPointer != shown) return;
  padDrivesPointer = !shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::Impl::ChangeVolume(window::VolumeKey key) {
  const window::VolumeLevels next = window::PressVolumeKey(volume, key);
  note = NoteOf(key);
  noteUntil = NowMicros() + window::kVolumeNoteMicros;
  if (next == volume) return;
  settings::Settings before;
  before.Volume = volume;
  settings::Settings after;
  after.Volume = next;
  volume = next;
  audio.SetLevels(volume);
  KeepSettings(settings::DifferentSettings(before, after));
}

void SdlPlatform::Impl::KeepSettings(uint32_t changed) {
  if (!options.keepSettings) return;
  settings::Settings now;
  now.Scale = options.scale;
  now.Fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  now.Volume = volume;
  now.FocusPause = options.focusPause;
  options.keepSettings(now, changed);
}

// No steps run and no frame is counted until the player resumes: the loop
// simply waits here, inside its pump, with the sound held.
void SdlPlatform::Impl::WaitWhilePaused(Run& run) {
  audio.Pause(true);
  Present(run.render.BackBuffer.data());
  while (pause.Paused && !run.loop.QuitRequested) {
    SDL_Event event;
    // A still picture is drawn again only when something may have changed
    // it: an event, or a volume note showing or just gone.
    bool redraw = note != window::VolumeNote::None;
    if (SDL_WaitEventTimeout(&event, kPausedWakeMillis) != 0) {
      HandleEvent(run, event);
      while (SDL_PollEvent(&event) != 0)
        HandleEvent(run, event);
      redraw = true;
    }
    FollowRealButtons(run);
    if (redraw) Present(run.render.BackBuffer.data());
  }
  audio.Pause(false);
  padClock = NowMicros();  // the pad's pointer does not leap for the time stood still
}

void SdlPlatform::Impl::DrawOverlays(window::OverlayCanvas& canvas) {
  if (overlayRun == nullptr) return;
  const render::RenderState& r = overlayRun->render;
  if (pause.Paused) overlays.DrawPaused(canvas, r);
  if (note != window::VolumeNote::None && NowMicros() < noteUntil) {
    overlays.DrawVolumeNote(canvas, r, note, volume);
  } else {
    note = window::VolumeNote::None;
  }
  if (padDrivesPointer) {
    const loop::InputState& input = overlayRun->loop.Input;
    overlays.DrawPadPointer(canvas, input.MouseX + window::kPointerOffsetX,
                            input.MouseY + window::kPointerOffsetY);
  }
}

SdlPlatform::SdlPlatform(SdlOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Open(std::string& error) {
  return impl_->Open(error);
}

uint64_t SdlPlatform::NowMicros() {
  return impl_->NowMicros();
}

// One absolute sleep to the deadline: no spin, and no drift from the time
// spent between reading the clock and going to sleep.
void SdlPlatform::SleepUntil(uint64_t micros) {
  const loop::MonotonicTime wake = loop::MonotonicAfter(impl_->clockOrigin, micros);
  const timespec deadline{static_cast<time_t>(wake.Seconds), static_cast<long>(wake.Nanos)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

void SdlPlatform::PumpEvents(Run& run) {
  if (!impl_->videoOpen) return;
  SDL_Event event;
  impl_->overlayRun = &run;
  while (SDL_PollEvent(&event) != 0)
    impl_->HandleEvent(run, event);
  impl_->FollowRealButtons(run);
  impl_->StepPad(run);
  if (impl_->pause.Paused) impl_->WaitWhilePaused(run);
}

void SdlPlatform::PresentFrame(const uint8_t* backBuffer) {
  if (impl_->presenter) impl_->Present(backBuffer);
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

void SdlPlatform::PlayBuiltinMusic(base::BuiltinMusic music, bool loop) {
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

}  // namespace voq::sdl
