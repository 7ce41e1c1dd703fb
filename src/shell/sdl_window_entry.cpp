// The window module's one entry, which the program looks up by name once it
// has loaded the module (shell/main.cpp). Everything else the module needs
// of the game it takes from the program itself.
#include <utility>

#include "shell/sdl_platform.h"

extern "C" [[gnu::visibility("default")]] voq::shell::WindowPlatform* voq_create_window_platform(
    voq::shell::SdlOptions* options) {
  return new voq::shell::SdlPlatform(std::move(*options));
}
