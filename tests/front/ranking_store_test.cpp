#include "front/ranking_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "front/ranking.h"
#include "front/ranking_fixture.h"

namespace voq::front {
namespace {

using testing::EncodeScores;
using testing::kDefaultScores;
using testing::kLoadMessage;
using testing::kSaveMessage;
using testing::kStoredScores;
using testing::ReadBytes;
using testing::TableScores;
using testing::WriteBytes;

enum class Fault { None, WriteHalfThenFail, WriteNothing, Sync, Rename, Read };

// The real store with one system call made to fail on demand.
class FaultyStore : public RankingStore {
 public:
  using RankingStore::RankingStore;
  Fault fault = Fault::None;

 protected:
  ssize_t ReadSome(int fd, char* data, size_t size) override {
    if (fault == Fault::Read) return Fail();
    return RankingStore::ReadSome(fd, data, size);
  }
  ssize_t WriteSome(int fd, const char* data, size_t size) override {
    if (fault == Fault::WriteNothing) return 0;
    if (fault == Fault::WriteHalfThenFail) {
      if (written_ > 0) return Fail();
      written_ = RankingStore::WriteSome(fd, data, size / 2);
      return written_;
    }
    return RankingStore::WriteSome(fd, data, size);
  }
  int SyncFile(int fd) override {
    return fault == Fault::Sync ? static_cast<int>(Fail()) : RankingStore::SyncFile(fd);
  }
  int RenameFile(const std::string& from, const std::string& to) override {
    return fault == Fault::Rename ? static_cast<int>(Fail()) : RankingStore::RenameFile(from, to);
  }

 private:
  static ssize_t Fail() {
    errno = EIO;
    return -1;
  }
  ssize_t written_ = 0;
};

using Rig = testing::RankingRig<FaultyStore>;

TEST(RankingStore, AFailedSaveLeavesThePreviousFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    Fault fault;
  };
  for (const Case c :
       {Case{"a write that fails part-way", Fault::WriteHalfThenFail},
        Case{"a write that writes nothing", Fault::WriteNothing},
        Case{"a failing sync", Fault::Sync}, Case{"a failing rename", Fault::Rename}}) {
    Rig rig;
    WriteBytes(rig.file, EncodeScores(kStoredScores));
    LoadRanking(*rig.run);
    const std::string before = ReadBytes(rig.file);
    rig.store.fault = c.fault;

    rig.run->ranking.RankingTable[kCandidateSlot].Score = 100000;
    EXPECT_EQ(InsertRanking(*rig.run), 0) << c.name;
    EXPECT_EQ(rig.run->ranking.RankingTable[0].Score, 100000) << c.name << ": play goes on";
    EXPECT_EQ(rig.platform.log, std::vector<std::string>{kSaveMessage}) << c.name;
    EXPECT_EQ(ReadBytes(rig.file), before) << c.name;
    EXPECT_FALSE(rig.TempFileLeft()) << c.name;

    rig.store.fault = Fault::None;
    rig.Restart();
    LoadRanking(*rig.run);
    EXPECT_EQ(TableScores(*rig.run), kStoredScores) << c.name << ": the next start keeps it";
    EXPECT_TRUE(rig.platform.log.empty()) << c.name;
  }
}

TEST(RankingStore, AFileThatCannotBeReadGivesTheDefaults) {
  Rig rig;
  WriteBytes(rig.file, EncodeScores(kStoredScores));
  rig.store.fault = Fault::Read;
  LoadRanking(*rig.run);
  EXPECT_EQ(TableScores(*rig.run), kDefaultScores);
  EXPECT_EQ(rig.platform.log, std::vector<std::string>{kLoadMessage});
}

TEST(RankingStore, AMissingDirectoryFailsTheSaveWithTheMessage) {
  testing::TempDirectory dir;
  RankingStore store(dir.Path() + "/no/such/place/voqropsc.dat");
  auto run = MakeRun();
  testing::FakePlatform platform;
  shell::AttachPlatform(*run, platform);
  run->rankingStore = &store;
  LoadRanking(*run);
  EXPECT_EQ(TableScores(*run), kDefaultScores);
  EXPECT_EQ(platform.log, (std::vector<std::string>{kLoadMessage, kSaveMessage}));
}

TEST(RankingStore, AnOldFileCarriesItsScoresOverOnceAndIsLeftAsItIs) {
  testing::TempDirectory dir;
  const std::string old = dir.Path() + "/voqropsc.dat";
  const std::string file = dir.Path() + "/data/voqropsc.dat";
  std::filesystem::create_directory(dir.Path() + "/data");
  std::string oldBytes = EncodeScores(kStoredScores);
  WriteBytes(old, oldBytes);
  for (int start = 1; start <= 2; ++start) {
    RankingStore store(file, old);
    auto run = MakeRun();
    testing::FakePlatform platform;
    shell::AttachPlatform(*run, platform);
    run->rankingStore = &store;
    LoadRanking(*run);
    EXPECT_EQ(TableScores(*run), kStoredScores) << "start " << start;
    EXPECT_TRUE(platform.log.empty()) << "start " << start;
    EXPECT_EQ(ReadBytes(old), oldBytes);
    // From the second start on, the new file is read: the old one no longer counts.
    oldBytes = "damaged";
    WriteBytes(old, oldBytes);
  }
}

TEST(RankingStore, ReadsNoMoreThanItsLimit) {
  testing::TempDirectory dir;
  const std::string path = dir.Path() + "/big";
  WriteBytes(path, std::string(kRankingReadLimit + 4096, '7'));
  RankingStore store(path);
  std::string bytes;
  ASSERT_TRUE(store.Read(bytes));
  EXPECT_EQ(bytes.size(), kRankingReadLimit);
}

TEST(RankingStore, ReplacesTheFileWholeWithAPlainNewOne) {
  testing::TempDirectory dir;
  const std::string path = dir.Path() + "/r.dat";
  WriteBytes(path, std::string(5000, 'x'));
  RankingStore store(path);
  ASSERT_TRUE(store.Save("new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  std::string bytes;
  ASSERT_TRUE(store.Read(bytes));
  EXPECT_EQ(bytes, "new");
}

}  // namespace
}  // namespace voq::front
