#include "sdl/platform_impl.h"

namespace voq::sdl {

namespace {

bool ReadyAnnouncementWanted() {
  const char* value = std::getenv("VOQ_READY");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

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
    replays.SetFolder(options.dataFolder + "/" + files::kKeptReplaysFolder);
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
  const int32_t row = menu.Menu().Chosen;
  if (result == window::MenuResult::PlayReplay) replayChoice = replays.PathOf(row);
  if (result == window::MenuResult::DeleteReplay) {
    ShowNote(replays.Delete(row));
    ListReplays(run);
  }
}

// Only a player's own run between games lists them: one run at a time.
void SdlPlatform::Impl::ListReplays(const Run& run) {
  const bool allowed =
      options.deliverInput && !options.watchingReplay && !loop::IsGameAtStake(run.loop);
  if (std::string note = replays.Refresh(menu.Menu(), allowed); !note.empty()) {
    ShowNote(std::move(note));
  }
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
  state.Facts.Replays = replays.Rows();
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

}  // namespace voq::sdl
