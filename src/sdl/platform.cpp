#include "sdl/platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "files/player_files.h"
#include "loop/game_at_stake.h"
#include "loop/input_handlers.h"
#include "loop/pacing.h"
#include "replay/kept_replays.h"
#include "run.h"
#include "sdl/audio.h"
#include "sdl/frame_clock.h"
#include "sdl/input.h"
#include "sdl/live_settings.h"
#include "sdl/menu_input.h"
#include "sdl/message_boxes.h"
#include "sdl/quit_signals.h"
#include "sdl/replay_keys.h"
#include "sdl/screenshot.h"
#include "sdl/window.h"
#include "settings/setting_table.h"
#include "window/pause_state.h"
#include "window/player_notes.h"
#include "window/session_menu.h"
#include "window/window_overlays.h"

namespace voq::sdl {

namespace {

bool ReadyAnnouncementWanted() {
  const char* value = std::getenv("VOQ_READY");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

struct SdlPlatform::Impl {
  SdlOptions options;
  FrameClock clock;
  SdlWindow window;
  SdlInput input{window, options.deliverInput};
  SdlAudio audio;
  window::PauseState pause;
  bool pausedBefore = false;  // the pause as the last pump left it
  bool stillStale = false;    // the paused picture must be drawn again
  LiveSettings settings{window, input, audio, pause};
  window::PlayerNotes notes;
  MenuInput menu;
  std::string dataFolder;  // as the controls screen shows it
  bool closeSeen = false;  // this pump took a close request already
  std::unique_ptr<window::WindowPicture> shotPicture;
  bool announceReady = false;
  PendingMessages pendingMessages;
  ReplayKeys replayKeys;
  // The kept replays the menu lists, best first, and the one chosen to play.
  std::string replaysFolder;
  std::vector<replay::KeptReplayFile> replayFiles;
  std::vector<std::string> replayRows;
  std::string replayChoice;
  bool menuWasOpen = false;
  bool strangersNoted = false;  // the list said once that it passes files over
  int64_t replaySeconds = -1;

  explicit Impl(SdlOptions o) : options(std::move(o)) {}
  ~Impl() {
    pendingMessages.ShowAll(window.Handle());
    Close();
    SDL_Quit();
  }

  bool Open(std::string& error);
  void Close();
  uint64_t NowMicros() const { return clock.NowMicros(); }

  void Pump(Run& run);
  void HandleEvent(Run& run, const SDL_Event& event);
  void HandleWindowEvent(Run& run, const SDL_WindowEvent& event);
  void HandleKey(Run& run, const SDL_KeyboardEvent& key);
  void HandleCommand(Run& run, const WindowCommand& command);
  void HandleMotion(Run& run, const SDL_MouseMotionEvent& motion);
  void HandleButton(Run& run, const SDL_MouseButtonEvent& button);
  void HandlePad(Run& run, const SDL_Event& event);
  bool HoldsFrames() const { return pause.Paused || menu.IsOpen(); }
  void FollowPause(Run& run);
  void AskToQuit(Run& run);
  // What the menu asked for; chosen: the options as the player left them.
  void Carry(Run& run, window::MenuResult result, const window::OptionValues& chosen);
  void SaveScreenshot(const Run& run);
  void ChangeVolume(window::VolumeKey key);
  void ShowNote(std::string text);
  void ListReplays(const Run& run);
  void DeleteChosenReplay();
  void Present(const loop::ShownFrame& frame);
  window::OverlayState Overlays(const loop::ShownFrame& frame);
};

bool SdlPlatform::Impl::Open(std::string& error) {
  // Signals are ours to catch (quit_signals.h), and closing the window is a
  // request the run may answer with a question.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  const WindowLook look{options.settings.Scale, options.settings.Fullscreen, options.gpuRenderer,
                        options.settings.Scaling};
  if (!window.Open(look, error)) return false;
  settings.Start(options.settings, options.keepSettings);
  if (!options.mute) audio.Open();  // no sound is not a reason to stop
  pause.Driven = !options.deliverInput;
  input.Open(NowMicros());
  announceReady = ReadyAnnouncementWanted();
  CatchQuitSignals();
  const char* home = std::getenv("HOME");
  dataFolder = window::PathAsTyped(options.dataFolder, home != nullptr ? home : "");
  if (!options.dataFolder.empty()) {
    replaysFolder = options.dataFolder + "/" + files::kKeptReplaysFolder;
  }
  if (!options.openingNote.empty()) ShowNote(options.openingNote);
  return true;
}

void SdlPlatform::Impl::Close() {
  ReleaseQuitSignals();
  input.Close();
  audio.Close();
  window.Close();
}

void SdlPlatform::Impl::Pump(Run& run) {
  input.BeginPeriod(run);
  closeSeen = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(run, event);
    stillStale = true;  // anything may have changed the paused picture
  }
  // A signal ends the run as a second close request would: no question.
  if (QuitSignalled() && !run.loop.QuitRequested) loop::FormClose(run);
  input.FollowRealButtons(run);
  FollowPause(run);
  if (!HoldsFrames()) input.StepPad(run, NowMicros());
}

void SdlPlatform::Impl::HandleEvent(Run& run, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the last window sends this after its own close event: one request.
      if (!closeSeen) AskToQuit(run);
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
      HandlePad(run, event);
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
      AskToQuit(run);
      closeSeen = true;
      break;
    default:
      break;
  }
}

// The window's own keys act on the window and never reach the game; while
// the menu is open the arrows and Enter are its own too.
void SdlPlatform::Impl::HandleKey(Run& run, const SDL_KeyboardEvent& key) {
  // A replay's own keys, while no menu takes the arrows.
  if (options.watchingReplay && !menu.IsOpen() && replayKeys.Handle(key)) return;
  if (const std::optional<WindowCommand> command = WindowCommandOf(key)) {
    if (CommandActs(*command, key)) HandleCommand(run, *command);
    return;
  }
  input.HandleKey(run, key);  // held for the menu while it is open
  window::OptionValues chosen = settings.Options();
  Carry(run, menu.Key(key, chosen), chosen);
}

void SdlPlatform::Impl::HandleCommand(Run& run, const WindowCommand& command) {
  switch (command.What) {
    case WindowCommand::Kind::Screenshot:
      SaveScreenshot(run);
      break;
    case WindowCommand::Kind::Fullscreen:
      settings.ToggleFullscreen();
      break;
    case WindowCommand::Kind::Pause:
      if (!menu.IsOpen()) window::TogglePause(pause);
      break;
    case WindowCommand::Kind::Volume:
      ChangeVolume(command.Volume);
      break;
    case WindowCommand::Kind::Menu:
      if (menu.IsOpen()) {
        window::OptionValues chosen = settings.Options();
        Carry(run, window::PressMenuKey(menu.Menu(), window::MenuKey::Back, chosen), chosen);
      } else {
        window::OpenMenu(menu.Menu());
      }
      break;
    case WindowCommand::Kind::Quit:
      AskToQuit(run);
      break;
  }
}

// The game follows the pointer in the menu as in a pause, and gets none of
// its clicks.
void SdlPlatform::Impl::HandleMotion(Run& run, const SDL_MouseMotionEvent& motion) {
  input.HandleMotion(run, motion);
  menu.Motion(window, motion);
}

void SdlPlatform::Impl::HandleButton(Run& run, const SDL_MouseButtonEvent& button) {
  input.HandleButton(run, button);
  const Uint8 pick = settings.Settings().SwapButtons ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
  window::OptionValues chosen = settings.Options();
  Carry(run, menu.Button(window, button, pick, chosen), chosen);
}

void SdlPlatform::Impl::HandlePad(Run& run, const SDL_Event& event) {
  const bool back = input.HandlePadEvent(run, event);
  if (options.watchingReplay) replayKeys.HoldFastByPad(input.PadControls().RightShoulder);
  window::OptionValues chosen = settings.Options();
  Carry(run, menu.Pad(input.PadControls(), input.LeftStick(), back, chosen), chosen);
}

// No steps run and no frame is counted while paused or in the menu (the
// loop asks HoldsFrames); the sound holds where it is, and the pad's pointer
// does not leap for the time that stood still.
void SdlPlatform::Impl::FollowPause(Run& run) {
  // The menu is a pause of its own: closing it resumes the run.
  if (menu.IsOpen()) pause.Paused = false;
  if (menu.IsOpen() && !menuWasOpen) ListReplays(run);
  menuWasOpen = menu.IsOpen();
  input.HoldForMenu(run, menu.IsOpen());
  const bool held = HoldsFrames();
  if (held == pausedBefore) return;
  pausedBefore = held;
  audio.Pause(held);
  stillStale = true;
  if (!held) input.RestartPadClock(NowMicros());
}

// Ctrl+Q, the menu's "quit" or a close request: during a game the player is
// asked first.
void SdlPlatform::Impl::AskToQuit(Run& run) {
  if (run.loop.QuitRequested) return;
  if (window::RequestQuit(menu.Menu(), loop::IsGameAtStake(run.loop)) == window::MenuResult::Quit) {
    loop::FormClose(run);
  }
}

void SdlPlatform::Impl::Carry(Run& run, window::MenuResult result,
                              const window::OptionValues& chosen) {
  if (result == window::MenuResult::Changed || chosen != settings.Options()) settings.Apply(chosen);
  if (result == window::MenuResult::Quit) AskToQuit(run);
  const auto chosenRow = static_cast<size_t>(menu.Menu().Chosen);
  if (result == window::MenuResult::PlayReplay && chosenRow < replayFiles.size()) {
    replayChoice = replaysFolder + "/" + replayFiles[chosenRow].Name;
  }
  if (result == window::MenuResult::DeleteReplay) {
    DeleteChosenReplay();
    ListReplays(run);
  }
}

// Only a player's own run between games lists them: one run at a time.
void SdlPlatform::Impl::ListReplays(const Run& run) {
  window::SessionMenu& m = menu.Menu();
  m.ReplaysAllowed =
      options.deliverInput && !options.watchingReplay && !loop::IsGameAtStake(run.loop);
  replayFiles = replaysFolder.empty() ? std::vector<replay::KeptReplayFile>{}
                                      : replay::ListKeptReplays(replaysFolder);
  if (replayFiles.size() > static_cast<size_t>(window::kListedReplays)) {
    replayFiles.resize(static_cast<size_t>(window::kListedReplays));
  }
  replayRows.clear();
  for (const replay::KeptReplayFile& kept : replayFiles)
    replayRows.push_back(replay::DescribeKeptReplay(replaysFolder, kept));
  m.ReplayCount = static_cast<int32_t>(replayFiles.size());
  if (const size_t strangers = replay::CountStrangeReplayFiles(replaysFolder);
      strangers > 0 && !strangersNoted && m.ReplaysAllowed) {
    strangersNoted = true;
    ShowNote(std::to_string(strangers) + (strangers == 1 ? " file" : " files") +
             " in replays not listed: not the game's");
  }
  if (m.Screen == window::MenuScreen::Replays && m.Row >= m.ReplayCount) {
    m.Row = m.ReplayCount > 0 ? m.ReplayCount - 1 : window::kListedReplays;
  }
}

void SdlPlatform::Impl::DeleteChosenReplay() {
  const auto row = static_cast<size_t>(menu.Menu().Chosen);
  if (row >= replayFiles.size()) return;
  const bool deleted = replay::DeleteKeptReplay(replaysFolder, replayFiles[row].Name);
  ShowNote(deleted ? "replay deleted" : "replay not deleted");
}

void SdlPlatform::Impl::SaveScreenshot(const Run& run) {
  if (!shotPicture) shotPicture = std::make_unique<window::WindowPicture>();
  std::string error;
  const std::string name =
      sdl::SaveScreenshot(run.render, options.screenshotDir, *shotPicture, error);
  ShowNote(name.empty() ? "screenshot not saved" : "screenshot saved: " + name);
}

void SdlPlatform::Impl::ChangeVolume(window::VolumeKey key) {
  settings.PressVolumeKey(key);
  window::ShowVolumeNote(notes, key, NowMicros());
}

void SdlPlatform::Impl::ShowNote(std::string text) {
  window::ShowTextNote(notes, std::move(text), NowMicros());
  stillStale = true;
}

window::OverlayState SdlPlatform::Impl::Overlays(const loop::ShownFrame& frame) {
  window::ExpireNotes(notes, NowMicros());
  window::OverlayState state;
  state.Paused = pause.Paused;
  state.Note = notes.Volume;
  state.Volume = settings.Volume();
  state.Message = notes.Text;
  state.Menu = &menu.Menu();
  state.Options = settings.Options();
  state.Facts.DataFolder = dataFolder;
  state.Facts.Replays = replayRows;
  state.PadPointer = input.PadDrivesPointer();
  state.PointerX = frame.PointerX;
  state.PointerY = frame.PointerY;
  state.ReplaySeconds = replaySeconds;
  state.ReplayFast = replayKeys.Fast();
  return state;
}

void SdlPlatform::Impl::Present(const loop::ShownFrame& frame) {
  // A paused picture is drawn again only when something may have changed
  // it: an event, or a note showing or just gone.
  if (HoldsFrames() && !stillStale && !window::AnyNoteUp(notes)) return;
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

SdlPlatform::SdlPlatform(SdlOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Open(std::string& error) {
  return impl_->Open(error);
}

uint64_t SdlPlatform::NowMicros() {
  return impl_->NowMicros();
}

void SdlPlatform::SleepUntil(uint64_t micros) {
  impl_->clock.SleepUntil(micros);
}

void SdlPlatform::PumpEvents(Run& run) {
  if (impl_->window.IsOpen()) impl_->Pump(run);
}

bool SdlPlatform::HoldsFrames() const {
  return impl_->HoldsFrames();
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

void SdlPlatform::PlayMusicCueFrom(const loop::MusicCue& cue, uint64_t micros) {
  impl_->audio.PlayMusicFrom(cue, micros);
}

void SdlPlatform::StopMusic() {
  impl_->audio.StopMusic();
}

// Before the window opens (the ranking's load message) nothing runs yet and
// the box is shown at once; afterwards it waits for the end of the frame.
void SdlPlatform::ShowMessage(std::string_view text) {
  if (!impl_->window.IsOpen()) {
    ShowMessageBox(nullptr, text);
  } else if (impl_->pendingMessages.Keep(text)) {
    if (std::string note = window::NoteOfMessage(text); !note.empty()) {
      impl_->ShowNote(std::move(note));
    }
  }
}

void SdlPlatform::ShowNote(std::string_view text) {
  impl_->ShowNote(std::string(text));
}

std::string SdlPlatform::TakeReplayChoice() {
  std::string chosen;
  chosen.swap(impl_->replayChoice);
  return chosen;
}

loop::ReplayControls SdlPlatform::TakeReplayControls() {
  return impl_->replayKeys.Take();
}

void SdlPlatform::ShowReplayClock(int64_t seconds, bool fast) {
  (void)fast;  // the window knows the Tab key itself
  impl_->replaySeconds = seconds;
}

void SdlPlatform::ShowPendingMessages() {
  if (!impl_->pendingMessages.Empty()) impl_->pendingMessages.ShowAll(impl_->window.Handle());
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
