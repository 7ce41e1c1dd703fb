#include "files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/temp_directory.h"

namespace voq::files {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A device node of the test's own: where the test may not make one, it says so.
bool MakeDevice(const std::string& path, unsigned minor) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return true;
  std::printf("[ SKIPPED  ] no device node can be made here\n");
  return false;
}

constexpr unsigned kNullMinor = 3;
constexpr unsigned kFullMinor = 7;

TEST(OutputFile, ARunRemovesOnlyTheRegularFileItCreated) {
  testing::TempDirectory dir;
  const std::string made = dir.Path() + "/made.log";
  const std::string there = dir.Path() + "/there.log";
  std::ofstream(there) << "old contents";
  std::string error;
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(made, error)) << error;
    file.Discard();
    EXPECT_FALSE(Exists(made));
  }
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(there, error)) << error;
    std::fputs("new", file.Stream());
    file.Discard();
    EXPECT_EQ(Contents(there), "new") << "truncated and written, but kept";
  }
  {
    // Someone else's file moved into the place of the one the run made.
    OutputFile file;
    ASSERT_TRUE(file.Open(made, error)) << error;
    std::ofstream(dir.Path() + "/other") << "theirs";
    std::filesystem::rename(dir.Path() + "/other", made);
    file.Discard();
    EXPECT_EQ(Contents(made), "theirs");
  }
}

TEST(OutputFile, DevicesAreWrittenAndNeverRemoved) {
  testing::TempDirectory dir;
  const std::string null = dir.Path() + "/null";
  const std::string full = dir.Path() + "/full";
  if (!MakeDevice(null, kNullMinor) || !MakeDevice(full, kFullMinor)) return;
  std::string error;
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(null, error)) << error;
    std::fputs("anything", file.Stream());
    EXPECT_TRUE(file.Close(error)) << error;
    ASSERT_TRUE(file.Open(null, error)) << error;
    file.Discard();
    EXPECT_TRUE(Exists(null));
  }
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(full, error)) << error;
    std::fputs("anything", file.Stream());
    EXPECT_FALSE(file.Close(error));
    EXPECT_EQ(error, "voq: " + full + ": No space left on device");
    EXPECT_TRUE(Exists(full));
  }
}

TEST(OutputFile, AFifoIsWrittenWhenReadAndRefusedAtOnceWhenNot) {
  testing::TempDirectory dir;
  const std::string fifo = dir.Path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  OutputFile file;
  EXPECT_FALSE(file.Open(fifo, error));  // waiting here for a reader would hang the run
  EXPECT_EQ(error, "voq: " + fifo + ": no process is reading it");

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(file.Open(fifo, error)) << error;
  std::fputs("frame", file.Stream());
  EXPECT_TRUE(file.Close(error)) << error;
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  ::close(reader);
  EXPECT_TRUE(Exists(fifo));
}

TEST(OutputFile, AFileThatWasThereIsLeftAsItWasUntilTheRunStarts) {
  testing::TempDirectory dir;
  const std::string path = dir.Path() + "/mine.log";
  std::ofstream(path) << "the player's own\n";
  std::string error;
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(path, error, OutputFile::Started::Later)) << error;
    file.Write("# header\n");
    EXPECT_EQ(Contents(path), "the player's own\n");
    file.Discard();  // the run failed before its first frame
    EXPECT_EQ(Contents(path), "the player's own\n");
  }
  OutputFile file;
  ASSERT_TRUE(file.Open(path, error, OutputFile::Started::Later)) << error;
  file.Write("# header\n");
  file.Start();
  file.Write("1 0 0 0 0\n", OutputFile::Flush::Now);
  EXPECT_EQ(Contents(path), "# header\n1 0 0 0 0\n");  // a killed run keeps this much
  EXPECT_TRUE(file.Close(error)) << error;
}

// What may stand at an output's name when a run fails before its first
// frame: whatever it is, it is as it was afterwards, and nothing is left
// that the run made.
TEST(OutputFile, EveryKindOfFileIsLeftAsItWasByARunThatNeverStarted) {
  namespace fs = std::filesystem;
  struct Kind {
    const char* name;
    std::function<void(const std::string& path, const std::string& dir)> make;
    bool opens;
  };
  const bool root = ::geteuid() == 0;
  const Kind kinds[] = {
      {"regular", [](const std::string& p, const std::string&) { std::ofstream(p) << "mine"; },
       true},
      {"mode000",
       [](const std::string& p, const std::string&) {
         std::ofstream(p) << "mine";
         fs::permissions(p, fs::perms::none);
       },
       root},  // root opens any file; it still must not change
      {"symlink",
       [](const std::string& p, const std::string& d) {
         std::ofstream(d + "/target") << "mine";
         fs::create_symlink("target", p);
       },
       true},
      {"dangling", [](const std::string& p, const std::string&) { fs::create_symlink("gone", p); },
       true},
      {"fifo", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0600); },
       false},  // nobody reads it
      {"device",
       [](const std::string& p, const std::string&) { fs::create_symlink("/dev/null", p); }, true},
      {"directory", [](const std::string& p, const std::string&) { fs::create_directory(p); },
       false},
  };
  for (const Kind& kind : kinds) {
    testing::TempDirectory dir;
    const std::string path = dir.Path() + "/out";
    kind.make(path, dir.Path());
    std::set<std::string> before;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      before.insert(entry.path().filename().string() + ":" +
                    std::to_string(static_cast<int>(entry.symlink_status().type())));
    const std::string target = dir.Path() + "/target";
    std::string error;
    OutputFile file;
    EXPECT_EQ(file.Open(path, error, OutputFile::Started::Later), kind.opens) << kind.name << error;
    file.Write("# a header\n");
    file.Discard();
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      after.insert(entry.path().filename().string() + ":" +
                   std::to_string(static_cast<int>(entry.symlink_status().type())));
    EXPECT_EQ(after, before) << kind.name;
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(Contents(path), "mine") << kind.name;
    }
  }
}

TEST(OutputFile, APathThatCannotBeMadeSaysWhy) {
  testing::TempDirectory dir;
  std::string error;
  OutputFile file;
  EXPECT_FALSE(file.Open(dir.Path() + "/missing/out.jsonl", error));
  EXPECT_EQ(error, "voq: " + dir.Path() + "/missing/out.jsonl: No such file or directory");
  EXPECT_FALSE(file.Open(dir.Path(), error));
  EXPECT_EQ(error, "voq: " + dir.Path() + ": Is a directory");
  EXPECT_TRUE(Exists(dir.Path()));
  // A name the player gave is shown escaped, in full up to 200 bytes.
  const std::string hostile = "/nonexistent/\x1b[2J" + std::string(300, 'n');
  EXPECT_FALSE(file.Open(hostile, error));
  EXPECT_EQ(error, "voq: /nonexistent/\\x1b[2J" + std::string(200 - 17, 'n') +
                       "...: No such file or directory");
}

}  // namespace
}  // namespace voq::files
