// The entry point: reads the command line, picks the window or the headless
// platform, and runs the game.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "files/player_files.h"
#include "files/png_writer.h"
#include "front/ranking_messages.h"
#include "front/ranking_store.h"
#include "loop/headless_platform.h"
#include "sdl/platform.h"
#include "settings/command_line.h"
#include "settings/settings_file.h"

namespace {

using namespace voq;
using namespace voq::sdl;

// Messages follow the player's language settings; the texts are our own, so
// no locale needs to be installed for them.
voq::base::Language PlayerLanguage() {
  return voq::front::LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                        std::getenv("LANG"));
}

bool EnvironmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) == "1";
}

// A positive integer from the environment, else 0.
int64_t EnvironmentCount(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return 0;
  char* end = nullptr;
  const long long count = std::strtoll(value, &end, 10);
  return end != value && *end == '\0' && count > 0 ? count : 0;
}

// Without --seed every run is a new one; the clock is read here only, never by the game.
uint32_t SeedFromClock() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  const auto bits = static_cast<uint64_t>(ticks);
  return static_cast<uint32_t>(bits ^ (bits >> 32));
}

// The settings file's settings, each problem with it one line on stderr.
settings::Settings ReadStoredSettings(const std::string& path) {
  if (path.empty()) return {};
  std::vector<std::string> warnings;
  const settings::Settings stored = settings::ReadSettingsFile(path, warnings);
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "%s\n", warning.c_str());
  return stored;
}

SdlOptions WindowOptions(const settings::CommandLine& options, const settings::Settings& settings,
                         settings::SettingsKeeper& keeper) {
  SdlOptions sdl;
  sdl.settings = settings;
  sdl.keepSettings = [&keeper](const settings::Settings& now, uint32_t changed) {
    keeper.Keep(now, changed);
  };
  sdl.gpuRenderer =
      settings::WantsGpuRenderer(options.Renderer, std::getenv("SDL_RENDER_DRIVER") != nullptr);
  sdl.mute = options.Mute;
  sdl.deliverInput = options.ReplayPath.empty() && !options.Autoplay;
  sdl.screenshotDir = files::LocateScreenshotFolder();
  return sdl;
}

// Docks match a window to its desktop entry, and so to its icon, by the
// window's class on X11 and its app id on Wayland: both are the entry's name.
// A class the player set in the environment is left as it is.
void NameWindowClass() {
  constexpr const char* kDesktopEntryName = "io.github.voq.Voq";
  ::setenv("SDL_VIDEO_X11_WMCLASS", kDesktopEntryName, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopEntryName, 0);
}

// The folder this program runs from, as the kernel names it: not what the
// environment or the working folder say.
std::string ProgramDir() {
  std::array<char, 4096> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  const std::string_view program(path.data(), static_cast<size_t>(length));
  return std::string(program.substr(0, program.rfind('/')));
}

// The window module lies beside the program in the build tree, and in the
// game's folder of libexec once installed: found from the program wherever
// the installed tree was put, and where it was installed for a copy of the
// program taken elsewhere. It stays loaded for the rest of the run: the
// window platform's code is in it.
std::unique_ptr<WindowPlatform> LoadWindowPlatform(SdlOptions options, std::string& error) {
  using Create = WindowPlatform* (*)(SdlOptions*);
  std::vector<std::string> places;
  if (const std::string dir = ProgramDir(); !dir.empty()) {
    places.push_back(dir + "/" VOQ_WINDOW_MODULE);
    places.push_back(dir + "/" VOQ_WINDOW_MODULE_FROM_BIN "/" VOQ_WINDOW_MODULE);
  }
  places.emplace_back(VOQ_WINDOW_MODULE_DIR "/" VOQ_WINDOW_MODULE);
  for (const std::string& module : places) {
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // A module that is there but does not load tells more than one that is missing.
      const char* why = ::dlerror();
      if (error.empty() || ::access(module.c_str(), F_OK) == 0) error = why;
      continue;
    }
    const auto create = reinterpret_cast<Create>(::dlsym(handle, "voq_create_window_platform"));
    if (create == nullptr) {
      error = module + " is not the game's window module";
      return nullptr;
    }
    return std::unique_ptr<WindowPlatform>(create(&options));
  }
  error = "cannot load the game window: " + error;
  return nullptr;
}

// A player at the window, not the built-in player nor a replay: their ranked
// games are kept to watch again.
bool IsPlayersWindowRun(const settings::CommandLine& options) {
  return !options.Headless && !options.Autoplay && options.ReplayPath.empty();
}

}  // namespace

int main(int argc, char** argv) {
  // The character set only, for the window system's message boxes: numbers
  // (the pacing report's decimal points) stay as C prints them.
  std::setlocale(LC_CTYPE, "");
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const settings::ParseResult parsed = settings::ParseCommandLine(args);
  switch (parsed.Outcome) {
    case settings::ParseOutcome::Help:
      std::fputs(settings::HelpText().data(), stdout);
      return app::kExitOk;
    case settings::ParseOutcome::Version:
      std::printf("voq %s\n", VOQ_VERSION);
      return app::kExitOk;
    case settings::ParseOutcome::Error:
      std::fprintf(stderr, "%s\n", parsed.Error.c_str());
      return app::kExitUsage;
    case settings::ParseOutcome::Run:
      break;
  }
  const settings::CommandLine& options = parsed.Options;
  const uint32_t seed = options.Seed ? *options.Seed : SeedFromClock();
  app::Session session(options, seed, files::WritePng, EnvironmentFlag("VOQ_PACING_REPORT"));
  session.HoldStepsAfter(EnvironmentCount("VOQ_TEST_HOLD_AFTER"));
  // An output whose reader goes away fails its writes and the run's status, not the game.
  std::signal(SIGPIPE, SIG_IGN);
  if (std::string error; !session.Prepare(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return session.ExitStatus();
  }

  // A replay that brings its own ranking never touches the file.
  const files::RankingLocation ranking = session.UsesRankingFile()
                                             ? files::LocateRankingFile(options.RankingPath)
                                             : files::RankingLocation{};
  if (std::string error; !ranking.Folder.empty() && !files::MakeUserDir(ranking.Folder, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());  // the load and save messages follow
  }
  voq::front::RankingStore rankingStore(ranking.Path, ranking.CarryOverPath);
  if (const std::string kept = files::LocateKeptReplaysFolder();
      IsPlayersWindowRun(options) && !kept.empty()) {
    session.KeepRankedGames(kept);
  }
  // A window run takes the player's settings; what changes in play is kept.
  const std::string settingsPath = options.Headless ? std::string() : files::LocateSettingsFile();
  const settings::Settings stored = ReadStoredSettings(settingsPath);
  settings::SettingsKeeper settingsKeeper(settingsPath, stored);
  std::unique_ptr<loop::Platform> platform;
  WindowPlatform* window = nullptr;
  if (options.Headless) {
    platform = std::make_unique<loop::HeadlessPlatform>();
  } else {
    NameWindowClass();
    std::string error;
    auto loaded = LoadWindowPlatform(
        WindowOptions(options, settings::ApplyCommandLine(stored, options), settingsKeeper), error);
    if (loaded == nullptr) {
      std::fprintf(stderr, "voq: %s (try --headless)\n", error.c_str());
      return app::kExitFailure;
    }
    window = loaded.get();
    platform = std::move(loaded);
  }
  session.CreateRun(*platform, &rankingStore, PlayerLanguage());
  if (std::string error; window != nullptr && !window->Open(error)) {
    std::fprintf(stderr, "voq: %s (try --headless)\n", error.c_str());
    session.Abandon();
    return app::kExitFailure;
  }
  return session.Play();
}
