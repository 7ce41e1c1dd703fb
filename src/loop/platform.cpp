#include "loop/platform.h"

#include "run.h"

namespace voq::loop {

void AttachPlatform(Run& run, Platform& platform) {
  run.platform = &platform;
  run.sound = &platform;
  run.messages = &platform;
  platform.musicFiles_ = &run.musicFiles;
}

}  // namespace voq::loop
