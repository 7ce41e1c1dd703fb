#include "window/button_latch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voq::window {
namespace {

// Events between frames as a string: 'd' down, 'u' up, '|' a frame takes
// its input. What each frame saw, in order.
std::vector<bool> FramesSee(const std::string& events) {
  ButtonLatch b;
  std::vector<bool> seen;
  for (const char e : events) {
    if (e == 'd') HoldButton(b, true);
    if (e == 'u') HoldButton(b, false);
    if (e == '|') {
      SampleButton(b);
      seen.push_back(b.Held);
    }
  }
  return seen;
}

TEST(ButtonLatch, EveryPressReachesAFrameAndReleasesFollow) {
  struct Case {
    const char* events;
    std::vector<bool> seen;
  };
  const Case cases[] = {
      {"d|u|", {true, false}},           // an ordinary press over a frame
      {"du||", {true, false}},           // a click between two frames is still seen once
      {"du|du||", {true, true, false}},  // two quick clicks, one frame each
      {"d||u||", {true, true, false, false}},
      {"dud|u|", {true, false}},  // pressed again before a frame: held through it
      {"|u|", {false, false}},    // a release with nothing held
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FramesSee(c.events), c.seen) << c.events;
  }
}

}  // namespace
}  // namespace voq::window
