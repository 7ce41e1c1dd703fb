// The command line: every option the game takes, parsed into one plain
// struct before anything is opened or written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "front/title.h"
#include "loop/start_point.h"
#include "settings/setting_table.h"

namespace voq::settings {

// How the window shows its frames: chosen once at start-up.
enum class RendererChoice { Unset, Software, Gpu };

struct ShotRequest {
  int64_t Frame;     // save after this frame is presented, counted from 1
  std::string Path;  // PNG file
};

struct CommandLine {
  // The settings' options (--scale, --volume, ...) by row of kSettingRows;
  // one not given leaves the settings file's or the default.
  SettingChoices SettingsGiven;
  RendererChoice Renderer = RendererChoice::Unset;
  bool Mute = false;  // no sound device at all (M's soft mute keeps it)
  bool HasSeed = false;
  uint32_t Seed = 0;
  std::string RankingPath;  // empty: the player's data folder
  bool HasStart = false;    // --start was given (a replay's header fills in the rest)
  loop::StartPoint Start = loop::StartPoint::Intro;
  bool HasPreset = false;
  front::DisplayPreset Preset = front::DisplayPreset::None;
  bool Autoplay = false;
  std::string ReplayPath;  // empty: none
  std::string RecordPath;  // empty: none
  bool Headless = false;
  int64_t Frames = 0;    // 0: no limit
  std::string DumpPath;  // empty: none
  int64_t DumpEvery = 1;
  std::vector<ShotRequest> Shots;  // in the order given
};

enum class ParseOutcome { Run, Help, Version, Error };

struct ParseResult {
  ParseOutcome Outcome = ParseOutcome::Run;
  CommandLine Options;
  std::string Error;  // for Error: the one line to print, "voq: ..."
};

// args are the arguments after the program name.
ParseResult ParseCommandLine(std::span<const std::string_view> args);

// The settings of this run: the file's, with the command line's on top.
Settings ApplyCommandLine(Settings settings, const CommandLine& options);

// Whether the window draws through an SDL renderer: --renderer gpu, or no
// --renderer and SDL_RENDER_DRIVER set to name one; else straight into the window.
bool WantsGpuRenderer(RendererChoice choice, bool renderDriverNamed);

// The --help text, ending in a newline.
std::string HelpText();

}  // namespace voq::settings
