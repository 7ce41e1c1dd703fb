#include "base/sync_directory.h"

#include <fcntl.h>
#include <unistd.h>

namespace voq::base {

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace voq::base
