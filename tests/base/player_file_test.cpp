// What a killed instance leaves beside a player's file, and what may be removed of it.
#include "base/player_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_directory.h"

namespace voq::base {
namespace {

namespace fs = std::filesystem;

// No process ever has this PID: above the kernel's largest.
constexpr long kGonePid = 2147483640;

TEST(TemporaryOwner, ReadsThePidOfOurOwnNamesOnly) {
  const std::string target = "/data/voq/voqropsc.dat";
  struct Case {
    std::string name;
    long owner;
  };
  const Case cases[] = {
      {"voqropsc.dat.123-4.tmp", 123},
      {PlayerFileCalls::TemporaryName(target, 7).substr(10), ::getpid()},
      {"voqropsc.dat.123-.tmp", 0},
      {"voqropsc.dat.-4.tmp", 0},
      {"voqropsc.dat.12a-4.tmp", 0},
      {"voqropsc.dat.123-4.tmp.bak", 0},
      {"voq.ini.123-4.tmp", 0},
      {"voqropsc.dat", 0},
      {"voqropsc.dat.lock", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerFileCalls::TemporaryOwner(target, c.name), c.owner) << c.name;
}

TEST(RemoveStaleTemporaries, RemovesOnlyRegularFilesOfProcessesThatAreGone) {
  voq::testing::TempDirectory temp;
  const fs::path dir = temp.Path();
  const std::string target = (dir / "voqropsc.dat").string();
  const std::string gone = "voqropsc.dat." + std::to_string(kGonePid);
  const std::string running = "voqropsc.dat." + std::to_string(::getpid());
  for (const std::string& name : {gone + "-1.tmp", gone + "-2.tmp", running + "-1.tmp",
                                  std::string("voqropsc.dat"), std::string("notes.tmp")}) {
    std::ofstream(dir / name) << "x";
  }
  fs::create_directory(dir / (gone + "-3.tmp"));                      // not a file
  fs::create_symlink(dir / "voqropsc.dat", dir / (gone + "-4.tmp"));  // not a file either
  ::mkfifo((dir / (gone + "-5.tmp")).c_str(), 0600);                  // nor this
  RemoveStaleTemporaries(target);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{running + "-1.tmp", "voqropsc.dat", "notes.tmp",
                                         gone + "-3.tmp", gone + "-4.tmp", gone + "-5.tmp"}));
}

}  // namespace
}  // namespace voq::base
