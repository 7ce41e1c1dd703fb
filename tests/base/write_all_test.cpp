#include "base/write_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace voq::base {
namespace {

// A descriptor that takes what each call of the script allows: a count of
// bytes, or -1 with the errno given.
struct ScriptedWrites {
  struct Step {
    ssize_t Result;
    int Error;
  };
  std::vector<Step> Steps;
  size_t Next = 0;
  std::string Taken;

  ssize_t operator()(const char* data, size_t size) {
    if (Next == Steps.size()) return 0;
    const Step s = Steps[Next++];
    if (s.Result < 0) {
      errno = s.Error;
      return -1;
    }
    const size_t n = std::min(size, static_cast<size_t>(s.Result));
    Taken.append(data, n);
    return static_cast<ssize_t>(n);
  }
};

TEST(WriteAll, GoesOnThroughShortWritesAndSignalsAndStopsAtAnyOtherFailure) {
  struct Case {
    const char* name;
    std::vector<ScriptedWrites::Step> steps;
    bool whole;
    int error;  // errno after a failure
  };
  const std::string text = "0123456789";
  const Case cases[] = {
      {"at once", {{10, 0}}, true, 0},
      {"short writes", {{3, 0}, {1, 0}, {6, 0}}, true, 0},
      {"a signal in between", {{4, 0}, {-1, EINTR}, {6, 0}}, true, 0},
      {"a full disk", {{4, 0}, {-1, ENOSPC}}, false, ENOSPC},
      {"a write that puts nothing", {{4, 0}, {0, 0}}, false, 0},
  };
  for (const Case& c : cases) {
    ScriptedWrites writes;
    writes.Steps = c.steps;
    errno = 0;
    const bool whole = WriteAll(text, [&](const char* d, size_t n) { return writes(d, n); });
    EXPECT_EQ(whole, c.whole) << c.name;
    if (c.whole) {
      EXPECT_EQ(writes.Taken, text) << c.name;
    } else if (c.error != 0) {
      EXPECT_EQ(errno, c.error) << c.name;
    }
    EXPECT_EQ(writes.Next, c.steps.size()) << c.name << ": no write after the last answer";
  }
}

}  // namespace
}  // namespace voq::base
