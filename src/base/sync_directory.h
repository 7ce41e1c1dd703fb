// Syncing a folder makes a rename or link done in it survive a power cut.
#pragma once

#include <string>

namespace voq::base {

// Best effort: the file itself is already complete, so a folder that cannot
// be opened or synced is no failure of the write that came before.
void SyncDirectory(const std::string& dir);

}  // namespace voq::base
