#include "loop/held_latch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voq::loop {
namespace {

// Each step is what happened to the control within one period ('d' down,
// 'u' up, in order); the result is what each frame's sample saw.
std::string Sampled(const std::vector<std::string>& periods) {
  HeldLatch latch;
  std::string seen;
  for (const std::string& events : periods) {
    for (const char e : events)
      latch.Set(e == 'd');
    seen += latch.Shown() ? 'H' : '.';
    latch.NextPeriod();
  }
  return seen;
}

TEST(HeldLatch, EveryPressReachesAFrameAndEveryReleaseToo) {
  struct Case {
    const char* what;
    std::vector<std::string> periods;
    const char* seen;
  };
  const Case cases[] = {
      {"a press held over frames", {"d", "", "", "u", ""}, "HHH.."},
      {"a click inside one period is one frame held", {"du", "", ""}, "H.."},
      {"a release and press again inside a period is one frame released",
       {"d", "ud", "", "u"},
       "H.H."},
      {"two clicks in one period: the first counts, the rest is ended", {"dudu", "", ""}, "H.."},
      {"a click while held changes nothing", {"d", "", "u", ""}, "HH.."},
      {"nothing", {"", ""}, ".."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sampled(c.periods), c.seen) << c.what;
}

}  // namespace
}  // namespace voq::loop
