#include "shell/platform.h"

#include "run.h"

namespace voq::shell {

void AttachPlatform(Run& run, Platform& platform) {
  run.platform = &platform;
  run.sound = &platform;
  run.messages = &platform;
  platform.musicFiles_ = &run.musicFiles;
}

}  // namespace voq::shell
