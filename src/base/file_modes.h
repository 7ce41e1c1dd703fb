// The permissions every file the game creates asks for: read and write for
// all, narrowed by the process's umask as any new file.
#pragma once

namespace voq::base {

inline constexpr unsigned kNewFileMode = 0666;

}  // namespace voq::base
