#include "window/picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "render/render_state.h"

namespace voq::window {
namespace {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb PixelAt(const WindowPicture& picture, int32_t x, int32_t y) {
  const uint8_t* p = picture.data() + (y * kClientWidth + x) * 3;
  return {p[0], p[1], p[2]};
}

class ComposeWindowPictureTest : public ::testing::Test {
 protected:
  void SetPixel(int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = frame->data() + (y * render::kScreenWidth + x) * 3;
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
  const WindowPicture& Compose() {
    ComposeWindowPicture(frame->data(), *picture);
    return *picture;
  }

  std::unique_ptr<std::array<uint8_t, render::kBackBufferBytes>> frame =
      std::make_unique<std::array<uint8_t, render::kBackBufferBytes>>();
  std::unique_ptr<WindowPicture> picture = std::make_unique<WindowPicture>();
};

TEST_F(ComposeWindowPictureTest, PlacesTheFrameAtEightyFortyInRedGreenBlue) {
  SetPixel(0, 0, 1, 2, 3);
  SetPixel(319, 319, 30, 20, 10);
  const WindowPicture& p = Compose();
  EXPECT_EQ(PixelAt(p, 80, 40), (Rgb{3, 2, 1}));
  EXPECT_EQ(PixelAt(p, 399, 359), (Rgb{10, 20, 30}));
}

TEST_F(ComposeWindowPictureTest, BorderIsNavyAllAround) {
  const Rgb navy{0, 0, 128};
  const WindowPicture& p = Compose();
  for (const auto& [x, y] :
       {std::pair{0, 0}, {79, 40}, {400, 200}, {240, 39}, {240, 360}, {479, 412}, {0, 412}}) {
    EXPECT_EQ(PixelAt(p, x, y), navy) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(p, 80, 40), (Rgb{0, 0, 0}));  // black frame, not border
}

TEST_F(ComposeWindowPictureTest, FirstFrameRowShowsOnClientRowForty) {
  for (int32_t x = 0; x < render::kScreenWidth; ++x)
    SetPixel(x, 0, 255, 255, 255);
  const WindowPicture& p = Compose();
  for (const int32_t x : {80, 240, 399}) {
    EXPECT_EQ(PixelAt(p, x, 40), (Rgb{255, 255, 255})) << x;
    EXPECT_EQ(PixelAt(p, x, 41), (Rgb{0, 0, 0})) << x;
    EXPECT_EQ(PixelAt(p, x, 39), (Rgb{0, 0, 128})) << x;
  }
  EXPECT_EQ(PixelAt(p, 79, 40), (Rgb{0, 0, 128}));
  EXPECT_EQ(PixelAt(p, 400, 40), (Rgb{0, 0, 128}));
}

}  // namespace
}  // namespace voq::window
