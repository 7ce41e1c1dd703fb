// The desktop platform's parts and the state that ties them (platform.h):
// shared by the files that carry out its interface and its behaviour.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/replay_list.h"
#include "files/player_files.h"
#include "loop/game_at_stake.h"
#include "loop/input_handlers.h"
#include "loop/pacing.h"
#include "run.h"
#include "sdl/audio.h"
#include "sdl/frame_clock.h"
#include "sdl/input.h"
#include "sdl/live_settings.h"
#include "sdl/menu_input.h"
#include "sdl/message_boxes.h"
#include "sdl/platform.h"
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
  app::ReplayList replays;
  std::string replayChoice;
  bool menuWasOpen = false;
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
  void Present(const loop::ShownFrame& frame);
  window::OverlayState Overlays(const loop::ShownFrame& frame);
};

}  // namespace voq::sdl
