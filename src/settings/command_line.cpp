#include "settings/command_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "files/parse_integer.h"
#include "files/quoted_field.h"

namespace voq::settings {

namespace {

using front::DisplayPreset;

// One option that is no setting's: its name, then either the flag it sets or
// what its value must be and how it is stored, then what --help says of it.
// Apply returns false when the value is not what the option expects.
struct OptionRule {
  std::string_view Name;
  bool CommandLine::*Flag;
  const char* Expects;
  bool (*Apply)(CommandLine& options, std::string_view value);
  std::string_view Value;  // what --help calls the value
  std::string_view Help;   // '\n' before each further line
  // In --help, the setting whose option this one follows; empty: after them all.
  std::string_view ShownAfter = {};
};

bool ParsePositive(std::string_view text, int64_t& out) {
  return files::ParseInRange<int64_t>(text, 1, std::numeric_limits<int64_t>::max(), out);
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
  o.Seed = seed;
  return true;
}

bool ApplyStart(CommandLine& o, std::string_view v) {
  loop::StartPoint start = loop::StartPoint::Intro;
  if (!loop::ParseStartPointName(v, start)) return false;
  o.Start = start;
  return true;
}

bool ApplyPreset(CommandLine& o, std::string_view v) {
  DisplayPreset preset = DisplayPreset::None;
  if (!loop::ParsePresetName(v, preset)) return false;
  o.Preset = preset;
  return true;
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
  int64_t frames = 0;
  if (!ParsePositive(v, frames)) return false;
  o.Frames = frames;
  return true;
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

constexpr auto kOptions = std::to_array<OptionRule>({
    {"--renderer", nullptr, "software or gpu", ApplyRenderer, "R",
     "software (default) | gpu: software draws the frames straight into\n"
     "the window, at the least cost; gpu draws them through an SDL\n"
     "renderer (OpenGL or the like)",
     "fullscreen"},
    {"--mute", &CommandLine::Mute, nullptr, nullptr, "",
     "no sound at all: no audio device is opened (M mutes softly)", "fullscreen"},
    {"--seed", nullptr, "an unsigned 32-bit integer (0 to 4294967295)", ApplySeed, "N",
     "seed the random generator (unsigned 32-bit; default: from the clock)"},
    {"--ranking", nullptr, "a file name", ApplyRanking, "FILE",
     "the ranking file (default: voqropsc.dat in the data folder; an old\n"
     "voqropsc.dat in the current directory is read once when that is missing)"},
    {"--start", nullptr, "intro, title, game, boss or ending", ApplyStart, "WHERE",
     "intro (default) | title | game | boss | ending: title skips the\n"
     "intro; game starts a game at once; boss starts one whose boss phase\n"
     "begins on frame 1; ending plays the boss's destruction, the ending\n"
     "and the all-clear report"},
    {"--preset", nullptr, "none, left, right, up or down", ApplyPreset, "P",
     "none (default) | left | right | up | down: the display settings that\n"
     "holding that arrow key on the title menu selects (with --start game,\n"
     "boss or ending)"},
    {"--autoplay", &CommandLine::Autoplay, nullptr, nullptr, "",
     "the built-in player drives the pointer and buttons"},
    {"--replay", nullptr, "an input log file", ApplyReplay, "FILE",
     "drive input from an input log instead of mouse and keys; its\n"
     "header gives the seed, start, preset and ranking, which options\n"
     "given here override"},
    {"--record", nullptr, "a file name", ApplyRecord, "FILE",
     "write this run's input as an input log, with that header"},
    {"--headless", &CommandLine::Headless, nullptr, nullptr, "",
     "no window, no sound device, no pacing: frames run as fast as possible\n"
     "(without --frames, until the game quits by itself)"},
    {"--frames", nullptr, "a positive integer", ApplyFrames, "N", "stop after N frames"},
    {"--dump", nullptr, "a file name", ApplyDump, "FILE", "write one JSON line of state per frame"},
    {"--dump-every", nullptr, "a positive integer", ApplyDumpEvery, "K",
     "with --dump, write only every K-th frame"},
    {"--shot", nullptr, "FRAME:FILE with FRAME a positive integer", ApplyShot, "N:FILE",
     "after frame N is shown, save the 480x413 window picture as PNG\n"
     "(repeatable)"},
});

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

std::string ExpectsMessage(std::string_view name, std::string_view expects,
                           std::optional<std::string_view> got) {
  std::string message = std::string(name) + " expects " + std::string(expects) + ", got ";
  if (got) {
    message += files::QuoteField(*got);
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
  const loop::StartPoint start = o.Start.value_or(loop::StartPoint::Intro);
  const bool startsInGame = start == loop::StartPoint::Game || start == loop::StartPoint::Boss ||
                            start == loop::StartPoint::Ending;
  if (o.Preset.value_or(DisplayPreset::None) != DisplayPreset::None && !startsInGame) {
    return "--preset needs --start game, boss or ending (the title menu picks its own)";
  }
  return {};
}

std::optional<int32_t>& GivenSetting(CommandLine& o, const SettingRow& setting) {
  return o.SettingsGiven[static_cast<size_t>(&setting - kSettingRows.data())];
}

// A flag: a rule's is set, a setting's takes the value its row gives it.
void TakeFlag(CommandLine& o, const SettingRow* setting, const OptionRule* option) {
  if (option != nullptr) {
    o.*(option->Flag) = true;
  } else {
    GivenSetting(o, *setting) = setting->OptionSets;
  }
}

// An option's value (nullopt: none was given), stored as its rule says or as
// its setting's. False when it is not what the option expects.
bool TakeValue(CommandLine& o, const SettingRow* setting, const OptionRule* option,
               std::optional<std::string_view> value) {
  if (!value) return false;
  if (option != nullptr) return option->Apply(o, *value);
  GivenSetting(o, *setting) = ParseSettingValue(*setting, *value);
  return GivenSetting(o, *setting).has_value();
}

// One option's lines in --help: its name and value in a column of their own,
// its text beside them and each further line of it under the first.
void AppendHelp(std::string& text, std::string_view name, std::string_view value,
                std::string_view help) {
  constexpr size_t kTextColumn = 19;
  std::string label(2, ' ');
  label += name;
  if (!value.empty()) {
    label += ' ';
    label += value;
  }
  label.resize(std::max(label.size() + 1, kTextColumn), ' ');
  text += label;
  for (size_t start = 0;;) {
    const size_t end = help.find('\n', start);
    text += help.substr(start, end - start);
    text += '\n';
    if (end == std::string_view::npos) return;
    text.append(kTextColumn, ' ');
    start = end + 1;
  }
}

void AppendOptionHelp(std::string& text, std::string_view shownAfter) {
  for (const OptionRule& option : kOptions) {
    if (option.ShownAfter == shownAfter) AppendHelp(text, option.Name, option.Value, option.Help);
  }
}

constexpr std::string_view kHelpStart = R"(Usage: voq [options]
A mouse-aimed arcade shooter: aim with the mouse, left button fires, right button fires the HEB.

)";

constexpr std::string_view kHelpEnd = R"(
Keys: Esc opens the menu (resume, options, controls, replays, quit); Ctrl+Q
quits; F11 or Alt+Enter toggles full screen; F12 saves a screenshot; P or
Pause pauses and resumes; - and = lower and raise the effects, 9 and 0 the
music; M mutes and unmutes. During a game, quitting or closing the window asks
first ("quit? this game will not be ranked"); a second request quits. SIGINT
and SIGTERM quit at once. The menu's options screen sets the volumes, mute,
full screen, scaling, focus pause, swapped buttons and the pad pointer's speed,
each kept at once; its controls screen lists every control. The window can be
resized; the picture follows the scaling setting. A replay in the window opens
at its game; Tab held runs it fast, the left and right arrows jump ten seconds,
Home starts its game again.

Gamepad: the left stick moves the pointer, the right stick aims from the gun;
A, the right shoulder or the left trigger is the left button, B or the right
trigger the right button, Start a click, the d-pad the arrow keys, Back the
menu (in it the d-pad or left stick moves, A picks, B goes back).

Files: the data folder is $XDG_DATA_HOME/voq (~/.local/share/voq when
XDG_DATA_HOME is unset): the ranking file voqropsc.dat, F12 screenshots in
screenshots/ and, in replays/, the best 50 of your ranked games to replay.
Settings (scale, full screen, volumes, mute, focus pause, scaling, swapped
buttons, pad pointer speed) are kept in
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

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult result;
  bool dumpEveryGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") return {ParseOutcome::Help, {}, {}};
    if (arg == "--version") return {ParseOutcome::Version, {}, {}};

    // Both "--scale 2" and "--scale=2" are accepted.
    std::optional<std::string_view> value;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const SettingRow* setting = FindSettingOption(arg);
    const OptionRule* option = setting == nullptr ? FindOption(arg) : nullptr;
    if (setting == nullptr && option == nullptr) {
      if (!arg.starts_with("-")) return Fail("unexpected argument " + files::QuoteField(arg));
      return Fail("unknown option " + files::QuoteField(arg) + " (try --help)");
    }
    if (setting != nullptr ? setting->Form == SettingForm::Flag : option->Flag != nullptr) {
      if (value) return Fail(std::string(arg) + " takes no value");
      TakeFlag(result.Options, setting, option);
      continue;
    }
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!TakeValue(result.Options, setting, option, value)) {
      return Fail(ExpectsMessage(
          arg, option != nullptr ? option->Expects : DescribeSettingValues(*setting), value));
    }
    if (arg == "--dump-every") dumpEveryGiven = true;
  }
  if (std::string conflict = FindConflict(result.Options, dumpEveryGiven); !conflict.empty()) {
    return Fail(std::move(conflict));
  }
  return result;
}

Settings ApplyCommandLine(Settings s, const CommandLine& o) {
  for (size_t i = 0; i < kSettingCount; ++i) {
    if (o.SettingsGiven[i]) kSettingRows[i].Field.Write(s, *o.SettingsGiven[i]);
  }
  return s;
}

bool WantsGpuRenderer(std::optional<RendererChoice> choice, bool renderDriverNamed) {
  if (!choice) return renderDriverNamed;
  return choice == RendererChoice::Gpu;
}

std::string HelpText() {
  std::string text(kHelpStart);
  for (const SettingRow& row : kSettingRows) {
    if (!row.Option.empty()) AppendHelp(text, row.Option, row.Value, row.Help);
    AppendOptionHelp(text, row.Key);
  }
  AppendOptionHelp(text, {});
  AppendHelp(text, "--help", "", "show this text");
  AppendHelp(text, "--version", "", "show the version");
  text += kHelpEnd;
  return text;
}

}  // namespace voq::settings
