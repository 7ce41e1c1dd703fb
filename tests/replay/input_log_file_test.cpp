// Reading an input log from whatever the path names: bounded, never waiting
// on a FIFO nobody writes, and with errors that quote a field safely.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/quoted_field.h"
#include "replay/input_log.h"
#include "support/temp_directory.h"

namespace voq::replay {
namespace {

TEST(InputLogFile, AFifoWithoutAWriterIsAnEmptyLogAndOneWithAWriterIsReadToItsEnd) {
  testing::TempDirectory dir;
  const std::string fifo = dir.Path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string text = "stale";
  std::string error;
  EXPECT_TRUE(ReadInputLogText(fifo, text, error)) << error;  // waiting would hang here
  EXPECT_EQ(text, "");

  // A writer that is there, and slow: the reader waits for the whole log.
  const int keepOpen = ::open(fifo.c_str(), O_RDWR);  // holds the FIFO open for the writer
  ASSERT_GE(keepOpen, 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ::close(keepOpen);
    for (const char* line : {"1 248 208 0 0\n", "37 248 208 1 0\n"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_GT(::write(fd, line, std::strlen(line)), 0);
    }
    ::close(fd);
  });
  EXPECT_TRUE(ReadInputLogText(fifo, text, error)) << error;
  writer.join();
  EXPECT_EQ(text, "1 248 208 0 0\n37 248 208 1 0\n");
}

TEST(InputLogFile, ReadsUpTo64MiBAndNoMore) {
  testing::TempDirectory dir;
  const std::string path = dir.Path() + "/big.log";
  std::string text;
  std::string error;
  for (const off_t size :
       {static_cast<off_t>(kInputLogReadLimit), static_cast<off_t>(kInputLogReadLimit + 1)}) {
    std::ofstream(path).close();
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    const bool read = ReadInputLogText(path, text, error);
    EXPECT_EQ(read, size == static_cast<off_t>(kInputLogReadLimit)) << size;
    EXPECT_EQ(text.size(), read ? kInputLogReadLimit : 0u);
  }
  EXPECT_EQ(error, "voq: " + path + ": larger than 64 MiB");
  // An endless source stops at the bound too.
  EXPECT_FALSE(ReadInputLogText("/dev/zero", text, error));
  EXPECT_EQ(error, "voq: /dev/zero: larger than 64 MiB");
  EXPECT_FALSE(ReadInputLogText(dir.Path(), text, error));
  EXPECT_EQ(error, "voq: --replay: cannot read '" + dir.Path() + "': Is a directory");
}

TEST(InputLogFile, AnErrorQuotesAShortSafeExcerptOfTheField) {
  struct Case {
    std::string field;
    std::string quoted;
  };
  const Case cases[] = {
      {"left", "'left'"},
      {"\x1b[2J\x07", "'\\x1b[2J\\x07'"},
      {"a\\x41", "'a\\x5cx41'"},
      {std::string(10'000'000, '7'), "'" + std::string(files::kQuotedFieldMax, '7') + "...'"},
      {std::string("caf\xC3\xA9"), "'caf\\xc3\\xa9'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::QuoteField(c.field), c.quoted);
    std::vector<InputLogEntry> entries;
    std::string error;
    EXPECT_FALSE(ParseInputLog("1 248 208 " + c.field + " 0\n", "x.log", entries, error));
    EXPECT_EQ(error, "voq: x.log:1: buttons " + c.quoted + " is not an integer from 0 to 3");
  }
}

}  // namespace
}  // namespace voq::replay
