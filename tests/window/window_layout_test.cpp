#include "window/window_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "window/client_area.h"

namespace voq::window {
namespace {

struct LayoutCase {
  int32_t OutputW, OutputH;
  Scaling How;
  WindowLayout Expected;
};

TEST(WindowLayout, TheClientAreaAtTheLargestWholeScaleOrAsLargeAsFits) {
  const LayoutCase cases[] = {
      {480, 413, Scaling::Integer, {1, 0, 0, 480, 413}},
      {1280, 1024, Scaling::Integer, {2, 160, 99, 960, 826}},
      {1920, 1080, Scaling::Integer, {2, 480, 127, 960, 826}},
      {1920, 1080, Scaling::Fill, {2, 332, 0, 1255, 1080}},  // as tall as the screen
      {1100, 1000, Scaling::Fill, {2, 0, 27, 1100, 946}},    // as wide as the window
      {960, 826, Scaling::Fill, {2, 0, 0, 960, 826}},        // a whole scale exactly
      {300, 200, Scaling::Fill, {1, -90, -106, 480, 413}},   // smaller: as at scale 1
  };
  for (const LayoutCase& c : cases) {
    const WindowLayout l = ComputeWindowLayout(c.OutputW, c.OutputH, c.How);
    const WindowLayout& e = c.Expected;
    EXPECT_EQ((std::array{l.Scale, l.OffsetX, l.OffsetY, l.Width, l.Height}),
              (std::array{e.Scale, e.OffsetX, e.OffsetY, e.Width, e.Height}))
        << c.OutputW << "x" << c.OutputH;
  }
}

// Every window pixel of a client pixel's block maps back to that client
// pixel, and the blocks tile the client area's place without a gap.
TEST(WindowLayout, EveryWindowPixelMapsBackToTheClientPixelItShows) {
  for (const auto& [w, h, how] :
       {std::tuple{960, 826, Scaling::Integer}, std::tuple{1100, 1000, Scaling::Fill},
        std::tuple{1920, 1080, Scaling::Fill}, std::tuple{1234, 1111, Scaling::Fill}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const WindowLayout l = ComputeWindowLayout(w, h, how);
    EXPECT_EQ(ClientToWindowX(l, 0), l.OffsetX);
    EXPECT_EQ(ClientToWindowX(l, kClientWidth), l.OffsetX + l.Width);
    EXPECT_EQ(ClientToWindowY(l, kClientHeight), l.OffsetY + l.Height);
    for (int32_t x = 0; x < kClientWidth; ++x) {
      const int32_t from = ClientToWindowX(l, x);
      const int32_t to = ClientToWindowX(l, x + 1);
      ASSERT_GE(to - from, l.Scale) << x;  // never narrower than the whole scale
      for (const int32_t p : {from, to - 1}) {
        ASSERT_EQ(MapWindowAxis(p, w, w, l.OffsetX, l.Width, kClientWidth), x) << p;
      }
    }
    for (int32_t y = 0; y < kClientHeight; ++y) {
      const int32_t from = ClientToWindowY(l, y);
      ASSERT_EQ(MapWindowAxis(from, h, h, l.OffsetY, l.Height, kClientHeight), y);
    }
    // The bars hold the pointer to the edges.
    EXPECT_EQ(MapWindowAxis(0, w, w, l.OffsetX, l.Width, kClientWidth), 0);
    EXPECT_EQ(MapWindowAxis(w - 1, w, w, l.OffsetX, l.Width, kClientWidth), kClientWidth - 1);
  }
}

}  // namespace
}  // namespace voq::window
