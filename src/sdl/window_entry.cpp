// The window module's one entry, which the program looks up by name once it
// has loaded the module (main.cpp). Everything else the module needs
// of the game it takes from the program itself.
#include <utility>

#include "sdl/platform.h"

extern "C" [[gnu::visibility("default")]] voq::loop::WindowPlatform* voq_create_window_platform(
    voq::sdl::SdlOptions* options) {
  return new voq::sdl::SdlPlatform(std::move(*options));
}
