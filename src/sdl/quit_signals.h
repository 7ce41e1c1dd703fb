// SIGINT and SIGTERM end a window run as closing the window does, without
// asking: the handler only raises a flag, which the platform reads when it
// next pumps its events, so the run ends through its ordinary way out (the
// settings kept, the input log flushed and closed).
#pragma once

namespace voq::sdl {

void CatchQuitSignals();
void ReleaseQuitSignals();
bool QuitSignalled();

}  // namespace voq::sdl
