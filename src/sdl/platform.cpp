#include "sdl/platform.h"

#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "loop/input_handlers.h"
#include "loop/pacing.h"
#include "run.h"
#include "sdl/audio.h"
#include "sdl/input.h"
#include "sdl/window.h"
#include "settings/setting_table.h"
#include "window/pause_state.h"
#include "window/window_overlays.h"

namespace voq::sdl {

namespace {

// A run that fails to save its ranking again and again keeps this many
// boxes for the player, not one a frame.
constexpr size_t kMaxPendingMessages = 8;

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

// The game's clock and its sleep both read CLOCK_MONOTONIC, so a deadline
// on one is an absolute wake-up time on the other.
loop::MonotonicTime ReadMonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return {now.tv_sec, now.tv_nsec};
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

bool ReadyAnnouncementWanted() {
  const char* value = std::getenv("VOQ_READY");
  return value != nullptr && std::string_view(value) == "1";
}

void ShowMessageBox(SDL_Window* parent, std::string_view text) {
  const std::string boxText = ToMessageBoxText(text);
  // Before the window exists the box stands on its own.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kWindowTitle, boxText.c_str(), parent) !=
      0) {
    std::fprintf(stderr, "voq: %s\n", boxText.c_str());
  }
}

}  // namespace

struct SdlPlatform::Impl {
  SdlOptions options;
  loop::MonotonicTime clockOrigin = ReadMonotonicClock();
  SdlWindow window;
  SdlInput input{window, options.deliverInput};
  SdlAudio audio;
  window::PauseState pause;
  bool pausedBefore = false;  // the pause as the last pump left it
  bool stillStale = false;    // the paused picture must be drawn again
  window::VolumeLevels volume;
  window::VolumeNote note = window::VolumeNote::None;
  uint64_t noteUntil = 0;
  bool announceReady = false;
  std::vector<std::string> pendingMessages;
  loop::ReplayControls replayAsked;  // since the viewer last asked
  int64_t replaySeconds = -1;

  explicit Impl(SdlOptions o) : options(std::move(o)) {}
  ~Impl() {
    ShowPending();
    Close();
    SDL_Quit();
  }

  bool Open(std::string& error);
  void Close();
  uint64_t NowMicros() const { return loop::MicrosBetween(clockOrigin, ReadMonotonicClock()); }

  void Pump(Run& run);
  void HandleEvent(Run& run, const SDL_Event& event);
  void HandleWindowEvent(Run& run, const SDL_WindowEvent& event);
  void HandleKey(Run& run, const SDL_KeyboardEvent& key);
  bool HandleReplayKey(const SDL_KeyboardEvent& key);
  void FollowPause();
  void ChangeVolume(window::VolumeKey key);
  void ToggleFullscreen();
  void KeepSettings(uint32_t changed);
  void Present(const loop::ShownFrame& frame);
  window::OverlayState Overlays(const loop::ShownFrame& frame);
  void ShowPending();
};

bool SdlPlatform::Impl::Open(std::string& error) {
  const WindowLook look{options.settings.Scale, options.settings.Fullscreen, options.gpuRenderer,
                        options.settings.Scaling};
  if (!window.Open(look, error)) return false;
  volume = options.settings.Volume;
  audio.SetLevels(volume);
  if (!options.mute) audio.Open();  // no sound is not a reason to stop
  // A replay is paused by the player, never by a lost focus.
  pause.Allowed = options.deliverInput || options.watchingReplay;
  pause.FocusPause = options.settings.FocusPause && options.deliverInput;
  input.SetSwappedButtons(options.settings.SwapButtons);
  input.SetPadSpeed(options.settings.PadSpeed);
  input.Open(NowMicros());
  announceReady = ReadyAnnouncementWanted();
  return true;
}

void SdlPlatform::Impl::Close() {
  input.Close();
  audio.Close();
  window.Close();
}

void SdlPlatform::Impl::Pump(Run& run) {
  input.BeginPeriod(run);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(run, event);
    stillStale = true;  // anything may have changed the paused picture
  }
  input.FollowRealButtons(run);
  FollowPause();
  if (!pause.Paused) input.StepPad(run, NowMicros());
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
      input.HandleMotion(run, event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input.HandleButton(run, event.button);
      break;
    default:
      if (input.HandlePadEvent(run, event)) window::TogglePause(pause);
      break;
  }
}

void SdlPlatform::Impl::HandleWindowEvent(Run& run, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      input.Resync(run);
      loop::FormActivate(run);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      window.Invalidate();
      loop::FormActivate(run);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input.LetGo(run);
      window::PauseForLostFocus(pause);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      window.FollowSize();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!run.loop.QuitRequested) loop::FormClose(run);
      break;
    default:
      break;
  }
}

// The window's own keys act on the window and never reach the game.
void SdlPlatform::Impl::HandleKey(Run& run, const SDL_KeyboardEvent& key) {
  if (options.watchingReplay && HandleReplayKey(key)) return;
  const std::optional<WindowCommand> command = WindowCommandOf(key);
  if (!command) {
    input.HandleKey(run, key);
    return;
  }
  if (!CommandActs(*command, key)) return;
  switch (command->What) {
    case WindowCommand::Kind::Screenshot:
      window.SaveScreenshot(run.render, options.screenshotDir);
      break;
    case WindowCommand::Kind::Fullscreen:
      ToggleFullscreen();
      break;
    case WindowCommand::Kind::Pause:
      window::TogglePause(pause);
      break;
    case WindowCommand::Kind::Volume:
      ChangeVolume(command->Volume);
      break;
  }
}

// A replay's keys: Tab held runs it fast, the left and right arrows jump
// ten seconds back or forward, Home starts its game again.
bool SdlPlatform::Impl::HandleReplayKey(const SDL_KeyboardEvent& key) {
  constexpr int32_t kJumpSeconds = 10;
  const bool press = key.type == SDL_KEYDOWN && key.repeat == 0;
  switch (key.keysym.sym) {
    case SDLK_TAB:
      replayAsked.Fast = key.type == SDL_KEYDOWN;
      return true;
    case SDLK_LEFT:
      if (press) replayAsked.JumpSeconds -= kJumpSeconds;
      return true;
    case SDLK_RIGHT:
      if (press) replayAsked.JumpSeconds += kJumpSeconds;
      return true;
    case SDLK_HOME:
      if (press) replayAsked.Restart = true;
      return true;
    default:
      return false;
  }
}

// No steps run and no frame is counted while paused (the loop asks
// HoldsFrames); the sound holds where it is, and the pad's pointer does not
// leap for the time that stood still.
void SdlPlatform::Impl::FollowPause() {
  if (pause.Paused == pausedBefore) return;
  pausedBefore = pause.Paused;
  audio.Pause(pause.Paused);
  stillStale = true;
  if (!pause.Paused) input.RestartPadClock(NowMicros());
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

void SdlPlatform::Impl::ToggleFullscreen() {
  window.ToggleFullscreen();
  KeepSettings(settings::SettingBit("fullscreen"));
}

void SdlPlatform::Impl::KeepSettings(uint32_t changed) {
  if (!options.keepSettings) return;
  settings::Settings now = options.settings;
  now.Fullscreen = window.IsFullscreen();
  now.Volume = volume;
  options.keepSettings(now, changed);
}

window::OverlayState SdlPlatform::Impl::Overlays(const loop::ShownFrame& frame) {
  if (note != window::VolumeNote::None && NowMicros() >= noteUntil) note = window::VolumeNote::None;
  window::OverlayState state;
  state.Paused = pause.Paused;
  state.Note = note;
  state.Volume = volume;
  state.PadPointer = input.PadDrivesPointer();
  state.PointerX = frame.PointerX;
  state.PointerY = frame.PointerY;
  state.ReplaySeconds = replaySeconds;
  state.ReplayFast = replayAsked.Fast;
  return state;
}

void SdlPlatform::Impl::Present(const loop::ShownFrame& frame) {
  // A paused picture is drawn again only when something may have changed
  // it: an event, or a volume note showing or just gone.
  if (pause.Paused && !stillStale && note == window::VolumeNote::None) return;
  stillStale = false;
  window.Present(frame, Overlays(frame));
  if (announceReady) {
    // For scripts driving the window: from here on the window is mapped and
    // takes input.
    std::fputs("voq: ready\n", stderr);
    std::fflush(stderr);
    announceReady = false;
  }
}

void SdlPlatform::Impl::ShowPending() {
  for (const std::string& text : pendingMessages)
    ShowMessageBox(window.Handle(), text);
  pendingMessages.clear();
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
  if (impl_->window.IsOpen()) impl_->Pump(run);
}

bool SdlPlatform::HoldsFrames() const {
  return impl_->pause.Paused;
}

// The events stay queued for the next pump: one event loop.
void SdlPlatform::WaitForEvents(uint64_t untilMicros) {
  const uint64_t now = impl_->NowMicros();
  if (untilMicros <= now) return;
  const uint64_t millis = (untilMicros - now + 999) / 1000;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(millis));
}

void SdlPlatform::PresentFrame(const loop::ShownFrame& frame) {
  if (impl_->window.IsOpen()) impl_->Present(frame);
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

void SdlPlatform::PlayMusicCueFrom(const loop::MusicCue& cue, uint64_t micros) {
  impl_->audio.PlayMusicFrom(cue, micros);
}

// Before the window opens (the ranking's load message) nothing runs yet and
// the box is shown at once; afterwards it waits for the end of the frame.
void SdlPlatform::ShowMessage(std::string_view text) {
  if (!impl_->window.IsOpen()) {
    ShowMessageBox(nullptr, text);
  } else if (impl_->pendingMessages.size() < kMaxPendingMessages) {
    impl_->pendingMessages.emplace_back(text);
  }
}

loop::ReplayControls SdlPlatform::TakeReplayControls() {
  const loop::ReplayControls asked = impl_->replayAsked;
  impl_->replayAsked.JumpSeconds = 0;
  impl_->replayAsked.Restart = false;
  return asked;
}

void SdlPlatform::ShowReplayClock(int64_t seconds, bool fast) {
  (void)fast;  // the window knows the Tab key itself
  impl_->replaySeconds = seconds;
}

void SdlPlatform::ShowPendingMessages() {
  if (!impl_->pendingMessages.empty()) impl_->ShowPending();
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
