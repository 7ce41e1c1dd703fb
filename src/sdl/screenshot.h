// F12: the window's picture saved as voq-YYYYMMDD-HHMMSS.png in the
// screenshots folder.
#pragma once

#include <string>

#include "render/render_state.h"
#include "window/picture.h"

namespace voq::sdl {

// The frame's 480x413 picture (composed into picture) as a new PNG in
// folder. Returns the file's name, or empty with the reason in error; the
// outcome is also one line on stderr.
std::string SaveScreenshot(const render::RenderState& r, const std::string& folder,
                           window::WindowPicture& picture, std::string& error);

}  // namespace voq::sdl
