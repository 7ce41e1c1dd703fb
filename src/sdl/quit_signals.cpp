#include "sdl/quit_signals.h"

#include <csignal>

namespace voq::sdl {

namespace {

// The one thing a signal handler may touch.
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void RaiseQuitFlag(int) {
  quitSignalled = 1;
}

}  // namespace

void CatchQuitSignals() {
  std::signal(SIGINT, RaiseQuitFlag);
  std::signal(SIGTERM, RaiseQuitFlag);
}

void ReleaseQuitSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

bool QuitSignalled() {
  return quitSignalled != 0;
}

}  // namespace voq::sdl
