#include "settings/command_line.h"

#include <array>
#include <cstdint>
#include <limits>

#include "files/parse_integer.h"
#include "window/volume.h"

namespace voq::settings {

namespace {

using front::DisplayPreset;

// One option: its name, then either the flag it sets or what its value must be
// and how it is stored. Apply returns false when the value is not what the
// option expects.
struct OptionRule {
  std::string_view Name;
  bool CommandLine::*Flag;
  const char* Expects;
  bool (*Apply)(CommandLine& options, std::string_view value);
};

bool ParsePositive(std::string_view text, int64_t& out) {
  return files::ParseInRange<int64_t>(text, 1, std::numeric_limits<int64_t>::max(), out);
}

bool ApplyScale(CommandLine& o, std::string_view v) {
  int32_t scale = 0;
  if (!files::ParseInRange<int32_t>(v, kMinScale, kMaxScale, scale)) return false;
  o.Scale = scale;
  return true;
}

bool ParseVolume(std::string_view text, int32_t& out) {
  int32_t level = 0;
  if (!files::ParseInRange<int32_t>(text, window::kVolumeMin, window::kVolumeMax, level))
    return false;
  out = level;
  return true;
}

bool ApplyVolume(CommandLine& o, std::string_view v) {
  return ParseVolume(v, o.EffectsVolume);
}
bool ApplyMusicVolume(CommandLine& o, std::string_view v) {
  return ParseVolume(v, o.MusicVolume);
}

bool ApplyRenderer(CommandLine& o, std::string_view v) {
  if (v == "software") {
    o.Renderer = RendererChoice::Software;
  } else if (v == "gpu") {
    o.Renderer = RendererChoice::Gpu;
  } else {
    return false;
  }
  return true;
}

bool ApplySeed(CommandLine& o, std::string_view v) {
  uint32_t seed = 0;
  if (!files::ParseInRange<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max(), seed))
    return false;
  o.HasSeed = true;
  o.Seed = seed;
  return true;
}

bool ApplyStart(CommandLine& o, std::string_view v) {
  o.HasStart = loop::ParseStartPointName(v, o.Start);
  return o.HasStart;
}

bool ApplyPreset(CommandLine& o, std::string_view v) {
  o.HasPreset = loop::ParsePresetName(v, o.Preset);
  return o.HasPreset;
}

bool StoreFileName(std::string& field, std::string_view v) {
  if (v.empty()) return false;
  field = std::string(v);
  return true;
}

bool ApplyRanking(CommandLine& o, std::string_view v) {
  return StoreFileName(o.RankingPath, v);
}
bool ApplyReplay(CommandLine& o, std::string_view v) {
  return StoreFileName(o.ReplayPath, v);
}
bool ApplyRecord(CommandLine& o, std::string_view v) {
  return StoreFileName(o.RecordPath, v);
}
bool ApplyDump(CommandLine& o, std::string_view v) {
  return StoreFileName(o.DumpPath, v);
}

bool ApplyFrames(CommandLine& o, std::string_view v) {
  return ParsePositive(v, o.Frames);
}
bool ApplyDumpEvery(CommandLine& o, std::string_view v) {
  return ParsePositive(v, o.DumpEvery);
}

bool ApplyShot(CommandLine& o, std::string_view v) {
  const size_t colon = v.find(':');
  if (colon == std::string_view::npos) return false;
  ShotRequest shot{0, std::string(v.substr(colon + 1))};
  if (!ParsePositive(v.substr(0, colon), shot.Frame) || shot.Path.empty()) return false;
  o.Shots.push_back(std::move(shot));
  return true;
}

constexpr std::array<OptionRule, 19> kOptions = {{
    {"--scale", nullptr, "an integer from 1 to 8", ApplyScale},
    {"--fullscreen", &CommandLine::Fullscreen, nullptr, nullptr},
    {"--renderer", nullptr, "software or gpu", ApplyRenderer},
    {"--mute", &CommandLine::Mute, nullptr, nullptr},
    {"--volume", nullptr, "an integer from 0 to 10", ApplyVolume},
    {"--music-volume", nullptr, "an integer from 0 to 10", ApplyMusicVolume},
    {"--no-focus-pause", &CommandLine::NoFocusPause, nullptr, nullptr},
    {"--seed", nullptr, "an unsigned 32-bit integer (0 to 4294967295)", ApplySeed},
    {"--ranking", nullptr, "a file name", ApplyRanking},
    {"--start", nullptr, "intro, title, game, boss or ending", ApplyStart},
    {"--preset", nullptr, "none, left, right, up or down", ApplyPreset},
    {"--autoplay", &CommandLine::Autoplay, nullptr, nullptr},
    {"--replay", nullptr, "an input log file", ApplyReplay},
    {"--record", nullptr, "a file name", ApplyRecord},
    {"--headless", &CommandLine::Headless, nullptr, nullptr},
    {"--frames", nullptr, "a positive integer", ApplyFrames},
    {"--dump", nullptr, "a file name", ApplyDump},
    {"--dump-every", nullptr, "a positive integer", ApplyDumpEvery},
    {"--shot", nullptr, "FRAME:FILE with FRAME a positive integer", ApplyShot},
}};

const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& option : kOptions) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

ParseResult Fail(std::string message) {
  ParseResult result;
  result.Outcome = ParseOutcome::Error;
  result.Error = "voq: " + std::move(message);
  return result;
}

std::string ExpectsMessage(const OptionRule& option, std::string_view got, bool hasValue) {
  std::string message = std::string(option.Name) + " expects " + option.Expects + ", got ";
  if (hasValue) {
    message += "'";
    message += got;
    message += "'";
  } else {
    message += "nothing";
  }
  return message;
}

// Options that are each fine alone but do not make sense together.
std::string FindConflict(const CommandLine& o, bool dumpEveryGiven) {
  if (o.Autoplay && !o.ReplayPath.empty()) {
    return "--autoplay and --replay both drive the input; give only one";
  }
  if (dumpEveryGiven && o.DumpPath.empty()) return "--dump-every needs --dump FILE";
  const bool startsInGame = o.Start == loop::StartPoint::Game ||
                            o.Start == loop::StartPoint::Boss ||
                            o.Start == loop::StartPoint::Ending;
  if (o.Preset != DisplayPreset::None && !startsInGame) {
    return "--preset needs --start game, boss or ending (the title menu picks its own)";
  }
  return {};
}

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult result;
  bool dumpEveryGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") return {ParseOutcome::Help, {}, {}};
    if (arg == "--version") return {ParseOutcome::Version, {}, {}};

    // Both "--scale 2" and "--scale=2" are accepted.
    std::string_view value;
    bool hasInlineValue = false;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    const OptionRule* option = FindOption(arg);
    if (option == nullptr) {
      if (!arg.starts_with("-")) return Fail("unexpected argument '" + std::string(arg) + "'");
      return Fail("unknown option '" + std::string(arg) + "' (try --help)");
    }
    if (option->Flag != nullptr) {
      if (hasInlineValue) return Fail(std::string(option->Name) + " takes no value");
      result.Options.*(option->Flag) = true;
      continue;
    }
    const bool hasValue = hasInlineValue || i + 1 < args.size();
    if (!hasInlineValue && hasValue) value = args[++i];
    if (!hasValue || !option->Apply(result.Options, value)) {
      return Fail(ExpectsMessage(*option, value, hasValue));
    }
    if (option->Name == "--dump-every") dumpEveryGiven = true;
  }
  if (std::string conflict = FindConflict(result.Options, dumpEveryGiven); !conflict.empty()) {
    return Fail(std::move(conflict));
  }
  return result;
}

bool WantsGpuRenderer(RendererChoice choice, bool renderDriverNamed) {
  if (choice == RendererChoice::Unset) return renderDriverNamed;
  return choice == RendererChoice::Gpu;
}

std::string_view HelpText() {
  return R"(Usage: voq [options]
A mouse-aimed arcade shooter: aim with the mouse, left button fires, right button fires the HEB.

  --scale N        window scale, an integer from 1 to 8 (default: the largest scale
                   up to 3 whose window fits the desktop)
  --fullscreen     start full screen (F11 or Alt+Enter toggle it while running)
  --renderer R     software (default) | gpu: software draws the frames straight into
                   the window, at the least cost; gpu draws them through an SDL
                   renderer (OpenGL or the like)
  --mute           no sound at all: no audio device is opened (M mutes softly)
  --volume N       effects volume, 0 to 10 (default 10, or the settings file's)
  --music-volume N music volume, 0 to 10 (default 8, or the settings file's)
  --no-focus-pause losing the window's focus does not pause the game
  --seed N         seed the random generator (unsigned 32-bit; default: from the clock)
  --ranking FILE   the ranking file (default: voqropsc.dat in the data folder; an old
                   voqropsc.dat in the current directory is read once when that is missing)
  --start WHERE    intro (default) | title | game | boss | ending: title skips the
                   intro; game starts a game at once; boss starts one whose boss phase
                   begins on frame 1; ending plays the boss's destruction, the ending
                   and the all-clear report
  --preset P       none (default) | left | right | up | down: the display settings that
                   holding that arrow key on the title menu selects (with --start game,
                   boss or ending)
  --autoplay       the built-in player drives the pointer and buttons
  --replay FILE    drive input from an input log instead of mouse and keys; its
                   header gives the seed, start, preset and ranking, which options
                   given here override
  --record FILE    write this run's input as an input log, with that header
  --headless       no window, no sound device, no pacing: frames run as fast as possible
                   (without --frames, until the game quits by itself)
  --frames N       stop after N frames
  --dump FILE      write one JSON line of state per frame
  --dump-every K   with --dump, write only every K-th frame
  --shot N:FILE    after frame N is shown, save the 480x413 window picture as PNG
                   (repeatable)
  --help           show this text
  --version        show the version

Keys: F11 or Alt+Enter toggles full screen; F12 saves a screenshot; P or Pause
pauses and resumes; - and = lower and raise the effects, 9 and 0 the music;
M mutes and unmutes.

Gamepad: the left stick moves the pointer, the right stick aims from the gun;
A, the right shoulder or the left trigger is the left button, B or the right
trigger the right button, Start a click, the d-pad the arrow keys, Back pauses.

Files: the data folder is $XDG_DATA_HOME/voq (~/.local/share/voq when
XDG_DATA_HOME is unset): the ranking file voqropsc.dat, F12 screenshots in
screenshots/ and, in replays/, the best 50 of your ranked games to replay.
Settings (scale, full screen, volumes, mute, focus pause) are kept in
$XDG_CONFIG_HOME/voq/voq.ini (~/.config/voq/voq.ini), written when one changes
in play; options on the command line win over it for that run.

Environment:
  LC_ALL, LC_MESSAGES, LANG
                       the first one set chooses the messages' language:
                       Japanese when it starts with ja, else English
  VOQ_PACING_REPORT=1  at exit, print the mean, median and 99th-percentile frame
                       period in milliseconds
  VOQ_READY=1          print "voq: ready" once the first frame has been shown
  SDL_RENDER_DRIVER    without --renderer, draw through the SDL renderer it names

Exit status: 0 normal end, 1 no display or a file that could not be written,
2 a bad option, value or input log.
)";
}

}  // namespace voq::settings
