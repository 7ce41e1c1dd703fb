#include "window/overlay_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace voq::window {
namespace {

bool SameRect(const OverlayRect& a, const OverlayRect& b) {
  return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H;
}

class OverlayCanvasTest : public ::testing::Test {
 protected:
  std::unique_ptr<OverlayCanvas> canvas = std::make_unique<OverlayCanvas>();
};

TEST_F(OverlayCanvasTest, DrawingMarksWhatItTouchesClippedToTheClientArea) {
  struct Case {
    OverlayRect drawn;
    bool marked;
    OverlayRect expected;
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, true, {10, 20, 30, 40}},
      {{-5, -6, 10, 10}, true, {0, 0, 5, 4}},
      {{470, 400, 50, 50}, true, {470, 400, 10, 13}},
      {{480, 0, 5, 5}, false, {}},
      {{0, 0, 0, 9}, false, {}},
      {{0, 0, -3, 9}, false, {}},
  };
  for (const Case& c : cases) {
    canvas->BeginFrame();
    canvas->Fill(c.drawn, {1, 2, 3, 255});
    ASSERT_EQ(canvas->Touched().size(), c.marked ? 1u : 0u);
    if (c.marked) {
      EXPECT_TRUE(SameRect(canvas->Touched()[0], c.expected));
    }
  }
}

TEST_F(OverlayCanvasTest, ANewFrameWipesTheOldOverlaysAndRemembersWhereTheyWere) {
  canvas->Fill({5, 5, 2, 2}, {9, 9, 9, 255});
  canvas->BeginFrame();
  EXPECT_TRUE(canvas->Empty());
  ASSERT_EQ(canvas->Previous().size(), 1u);
  EXPECT_TRUE(SameRect(canvas->Previous()[0], {5, 5, 2, 2}));
  EXPECT_EQ(canvas->At(5, 5).A, 0);
  canvas->BeginFrame();
  EXPECT_TRUE(canvas->Previous().empty());
}

TEST_F(OverlayCanvasTest, RectanglesBeyondTheTableMergeIntoTheLast) {
  for (int32_t i = 0; i < 10; ++i)
    canvas->Fill({i * 10, 0, 2, 2}, {0, 0, 0, 255});
  ASSERT_EQ(canvas->Touched().size(), OverlayCanvas::kMaxRects);
  EXPECT_TRUE(SameRect(canvas->Touched().back(), {70, 0, 22, 2}));
}

TEST_F(OverlayCanvasTest, ImagesLieOverWhatIsThereAndSkipClearPixels) {
  canvas->Dim({0, 0, 4, 1}, 128);
  // Opaque red, clear, half white, clear.
  const std::vector<uint8_t> image = {255, 0, 0, 255, 9, 9, 9, 0, 255, 255, 255, 128, 0, 0, 0, 0};
  canvas->Draw(image.data(), 4, 1, 0, 0);
  EXPECT_EQ(canvas->At(0, 0).R, 255);
  EXPECT_EQ(canvas->At(0, 0).A, 255);
  EXPECT_EQ(canvas->At(1, 0).R, 0);
  EXPECT_EQ(canvas->At(1, 0).A, 128);
  // Half white over half black: two thirds of the colour, three quarters cover.
  EXPECT_EQ(canvas->At(2, 0).A, 128 + 127 * 128 / 255);
  EXPECT_NEAR(canvas->At(2, 0).R, 170, 1);
  EXPECT_EQ(canvas->Touched().size(), 2u);
}

TEST(BlendChannelTest, EndsShowOneSideAndTheMiddleRounds) {
  EXPECT_EQ(BlendChannel(10, 200, 0), 10);
  EXPECT_EQ(BlendChannel(10, 200, 255), 200);
  EXPECT_EQ(BlendChannel(0, 255, 128), 128);
}

}  // namespace
}  // namespace voq::window
