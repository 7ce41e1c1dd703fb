/*
 * Points run and platform at each other and gathers what a frame shows.
 */
#include "loop/platform.h"

#include "run.h"
#include "window/client_area.h"

namespace voq::loop {

ShownFrame ShownFrameOf(const Run& run) {
  const InputState& input = run.loop.Input;
  return {&run.render, input.MouseX + window::kPointerOffsetX,
          input.MouseY + window::kPointerOffsetY};
}

void AttachPlatform(Run& run, Platform& platform) {
  run.platform = &platform;
  run.sound = &platform;
  run.messages = &platform;
  // Borrowed, not copied: the run must outlive the platform's music requests.
  platform.musicFiles_ = &run.musicFiles;
}

}  // namespace voq::loop
