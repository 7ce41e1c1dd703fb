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
enum class RendererChoice { Software, Gpu };

struct ShotRequest {
  int64_t Frame;     // save after this frame is presented, counted from 1
  std::string Path;  // PNG file
};

struct CommandLine {
  // The settings' options (--scale, --volume, ...) by row of kSettingRows;
  // one not given leaves the settings file's or the default.
  SettingChoices SettingsGiven;
  std::optional<RendererChoice> Renderer;  // none: SDL_RENDER_DRIVER decides
  bool Mute = false;                       // no sound device at all (M's soft mute keeps it)
  std::optional<uint32_t> Seed;            // none: a replay's, else from the clock
  std::string RankingPath;                 // empty: the player's data folder
  // Where the run starts and the display preset it starts with; none: a
  // replay's, else the intro and no preset.
  std::optional<loop::StartPoint> Start;
  std::optional<front::DisplayPreset> Preset;
  bool Autoplay = false;
  std::string ReplayPath;  // empty: none
  std::string RecordPath;  // empty: none
  bool Headless = false;
  std::optional<int64_t> Frames;  // none: a replay's end, else no limit
  std::string DumpPath;           // empty: none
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
bool WantsGpuRenderer(std::optional<RendererChoice> choice, bool renderDriverNamed);

// The --help text, ending in a newline.
std::string HelpText();

}  // namespace voq::settings
