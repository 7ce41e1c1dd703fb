#include "window/window_scaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "render/render_state.h"
#include "window/picture.h"

namespace voq::window {
namespace {

using Frame = std::array<uint8_t, render::kBackBufferBytes>;

constexpr PixelFormat32 kXrgb{16, 8, 0, 0};
constexpr PixelFormat32 kArgb{16, 8, 0, 0xFF000000u};
constexpr PixelFormat32 kXbgr{0, 8, 16, 0};
constexpr PixelFormat32 kRgba{24, 16, 8, 0xFFu};

std::unique_ptr<Frame> RandomFrame(uint32_t seed) {
  auto frame = std::make_unique<Frame>();
  std::mt19937 random(seed);
  for (uint8_t& byte : *frame)
    byte = static_cast<uint8_t>(random());
  return frame;
}

// A window with room to spare on each side, so that writing outside the
// window shows up as a changed guard pixel.
class TestWindow {
 public:
  static constexpr int32_t kGuard = 2;
  static constexpr uint32_t kGuardPixel = 0x5A5A5A5Au;

  TestWindow(int32_t width, int32_t height, PixelFormat32 format,
             Scaling scaling = Scaling::Integer)
      : scaling_(scaling),
        stride_(width + 2 * kGuard),
        storage_(static_cast<size_t>(stride_) * (height + 2 * kGuard), kGuardPixel) {
    pixels_ = {storage_.data() + kGuard * stride_ + kGuard, stride_, width, height, format};
  }
  const WindowPixels& Pixels() const { return pixels_; }
  WindowLayout Layout() const {
    return ComputeWindowLayout(pixels_.Width, pixels_.Height, scaling_);
  }
  uint32_t At(int32_t x, int32_t y) const { return pixels_.Pixels[y * stride_ + x]; }
  bool GuardsIntact() const {
    for (int32_t y = -kGuard; y < pixels_.Height + kGuard; ++y) {
      for (int32_t x = -kGuard; x < pixels_.Width + kGuard; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < pixels_.Width && y < pixels_.Height;
        if (!inside && pixels_.Pixels[y * stride_ + x] != kGuardPixel) return false;
      }
    }
    return true;
  }

 private:
  Scaling scaling_;
  int32_t stride_;
  std::vector<uint32_t> storage_;
  WindowPixels pixels_;
};

// What a renderer scaling the texture nearest shows: the screenshot picture
// with every pixel a block of the window's pixels nearest to it (a scale x
// scale block at a whole scale), black bars around it.
uint32_t ExpectedPixel(const WindowPicture& picture, const WindowLayout& layout,
                       const PixelFormat32& format, int32_t x, int32_t y) {
  const int32_t cx = x - layout.OffsetX;
  const int32_t cy = y - layout.OffsetY;
  if (cx < 0 || cy < 0 || cx >= layout.Width || cy >= layout.Height) {
    return format.Pack(0, 0, 0);
  }
  // The client pixel under the window pixel's centre.
  const int32_t px = (2 * cx + 1) * kClientWidth / (2 * layout.Width);
  const int32_t py = (2 * cy + 1) * kClientHeight / (2 * layout.Height);
  const uint8_t* p = picture.data() + (py * kClientWidth + px) * 3;
  return format.Pack(p[0], p[1], p[2]);
}

// The first pixel that differs from the expected picture, or -1.
int64_t FirstMismatch(const TestWindow& window, const Frame& frame) {
  auto picture = std::make_unique<WindowPicture>();
  ComposeWindowPicture(frame.data(), *picture);
  const WindowLayout layout = window.Layout();
  const WindowPixels& pixels = window.Pixels();
  for (int32_t y = 0; y < pixels.Height; ++y) {
    for (int32_t x = 0; x < pixels.Width; ++x) {
      if (window.At(x, y) != ExpectedPixel(*picture, layout, pixels.Format, x, y)) {
        return int64_t{y} * pixels.Width + x;
      }
    }
  }
  return -1;
}

// Every frame pixel changed: the most the presenter draws between two frames.
void DrawWholePlayfield(const WindowPixels& window, const WindowLayout& layout,
                        const uint8_t* frame) {
  FrameChanges all;
  MarkWholeFrameChanged(all);
  DrawFrameChanges(window, layout, frame, all);
}

struct WindowCase {
  int32_t Width, Height;
  PixelFormat32 Format;
  Scaling Scale = Scaling::Integer;
};

TEST(WindowScalerTest, TheWholeWindowEqualsTheScreenshotScaledWithBars) {
  const WindowCase cases[] = {
      {480, 413, kXrgb},                   // scale 1
      {960, 826, kArgb},                   // scale 2
      {1440, 1239, kXbgr},                 // scale 3
      {1920, 1652, kRgba},                 // scale 4
      {1920, 1652, kArgb},                 // scale 4 in the frame's byte order
      {2400, 2065, kXrgb},                 // scale 5
      {2880, 2478, kXrgb},                 // scale 6, through the loop for any scale
      {1280, 1024, kXrgb},                 // full screen: scale 2 with bars on all sides
      {1001, 500, kXrgb},                  // odd bars
      {300, 200, kXrgb},                   // smaller than the client area: nothing written outside
      {1001, 500, kXrgb, Scaling::Fill},   // fill: as tall as the window, bars at the sides
      {1100, 1000, kArgb, Scaling::Fill},  // as wide as the window, bars above and below
      {960, 826, kXrgb, Scaling::Fill},    // fill of a whole scale is that scale
      {1920, 1080, kRgba, Scaling::Fill},  // a full-HD screen
      {300, 200, kXrgb, Scaling::Fill},    // smaller: as at scale 1
  };
  const auto frame = RandomFrame(7);
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
    TestWindow window(c.Width, c.Height, c.Format, c.Scale);
    DrawWholeWindow(window.Pixels(), window.Layout(), frame->data());
    EXPECT_TRUE(window.GuardsIntact());
    if (c.Width >= kClientWidth) {
      EXPECT_EQ(FirstMismatch(window, *frame), -1);
    }
  }
}

TEST(WindowScalerTest, APlayfieldUpdateBringsTheWindowToTheNewFrame) {
  const auto first = RandomFrame(1);
  const auto second = RandomFrame(2);
  for (const int32_t scale : {1, 2, 3}) {
    TestWindow window(kClientWidth * scale + 11, kClientHeight * scale + 6, kArgb);
    DrawWholeWindow(window.Pixels(), window.Layout(), first->data());
    DrawWholePlayfield(window.Pixels(), window.Layout(), second->data());
    EXPECT_EQ(FirstMismatch(window, *second), -1) << "scale " << scale;
    EXPECT_TRUE(window.GuardsIntact());
  }
}

// Frames that change a little each time, as in play: a block moves, a row
// flickers, a corner pixel blinks. After each only the changes are drawn, and
// the window equals the last frame scaled.
TEST(WindowScalerTest, DrawingOnlyTheChangesKeepsTheWindowOnTheLastFrame) {
  for (const int32_t scale : {1, 2, 5, 0}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    // Scale 0 stands for a fill of a window no whole scale fits.
    TestWindow window = scale > 0
                            ? TestWindow(kClientWidth * scale + 3, kClientHeight * scale + 8, kXrgb)
                            : TestWindow(1234, 1111, kXrgb, Scaling::Fill);
    auto frame = RandomFrame(4);
    auto shown = std::make_unique<Frame>(*frame);
    DrawWholeWindow(window.Pixels(), window.Layout(), frame->data());
    std::mt19937 random(9);
    FrameChanges changes;
    for (int32_t step = 0; step < 12; ++step) {
      for (int32_t y = 0; y < 16; ++y) {
        const int32_t top = (step * 23 + y) % render::kScreenHeight;
        std::fill_n(frame->data() + top * render::kScreenRowBytes + step * 3 * 20, 16 * 3,
                    static_cast<uint8_t>(random()));
      }
      (*frame)[static_cast<size_t>(random() % render::kBackBufferBytes)] ^= 0xFF;
      (*frame)[render::kBackBufferBytes - 1] = static_cast<uint8_t>(step);
      FindFrameChanges(frame->data(), shown->data(), changes);
      DrawFrameChanges(window.Pixels(), window.Layout(), frame->data(), changes);
      ASSERT_EQ(FirstMismatch(window, *frame), -1) << "step " << step;
    }
    EXPECT_TRUE(window.GuardsIntact());
  }
}

class OverlayDrawingTest : public ::testing::Test {
 protected:
  static constexpr int32_t kScale = 2;
  TestWindow window{kClientWidth * kScale, kClientHeight* kScale, kXrgb};
  TestWindow filled{1234, 1111, kXrgb, Scaling::Fill};
  std::unique_ptr<Frame> frame = RandomFrame(3);
  std::unique_ptr<OverlayCanvas> canvas = std::make_unique<OverlayCanvas>();

  void Present() {
    canvas->BeginFrame();
    if (draw) draw(*canvas);
    DrawWholePlayfield(window.Pixels(), window.Layout(), frame->data());
    DrawOverlays(window.Pixels(), window.Layout(), frame->data(), *canvas);
  }
  std::function<void(OverlayCanvas&)> draw;
};

TEST_F(OverlayDrawingTest, OverlappingOverlaysBlendOnceAndLeaveNoTraceWhenGone) {
  DrawWholeWindow(window.Pixels(), window.Layout(), frame->data());
  // A dimmed client area with an opaque note over the navy frame and the field.
  draw = [](OverlayCanvas& c) {
    c.Dim({0, 0, kClientWidth, kClientHeight}, 128);
    c.Fill({60, 20, 40, 40}, {255, 255, 255, 255});
  };
  Present();
  Present();  // a second frame over the first: still blended once
  const PixelFormat32 f = window.Pixels().Format;
  // Navy at the corner, dimmed once: 128 * 127 / 255 rounded.
  EXPECT_EQ(window.At(0, 0), f.Pack(0, 0, 64));
  EXPECT_EQ(window.At(61 * kScale, 21 * kScale), f.Pack(255, 255, 255));
  const uint8_t* p = frame->data() + (10 * render::kScreenWidth + 30) * 3;  // frame (30, 10)
  EXPECT_EQ(
      window.At((kPlayfieldLeft + 30) * kScale + 1, (kPlayfieldTop + 10) * kScale),
      f.Pack(BlendChannel(p[2], 0, 128), BlendChannel(p[1], 0, 128), BlendChannel(p[0], 0, 128)));
  draw = nullptr;
  Present();
  EXPECT_EQ(FirstMismatch(window, *frame), -1);
}

TEST_F(OverlayDrawingTest, AtAFillScaleOverlaysCoverTheirPixelsAndLeaveNoTrace) {
  const WindowLayout layout = filled.Layout();
  ASSERT_FALSE(layout.IsWhole());
  DrawWholeWindow(filled.Pixels(), layout, frame->data());
  canvas->BeginFrame();
  canvas->Fill({60, 20, 40, 40}, {255, 255, 255, 255});
  DrawOverlays(filled.Pixels(), layout, frame->data(), *canvas);
  const PixelFormat32 f = filled.Pixels().Format;
  const WindowRect box = ScaleClientRect(layout, {60, 20, 40, 40});
  for (const auto& [x, y] :
       {std::pair{box.X, box.Y}, std::pair{box.X + box.W - 1, box.Y + box.H - 1}}) {
    EXPECT_EQ(filled.At(x, y), f.Pack(255, 255, 255));
  }
  EXPECT_NE(filled.At(box.X - 1, box.Y), f.Pack(255, 255, 255));
  canvas->BeginFrame();
  DrawOverlays(filled.Pixels(), layout, frame->data(), *canvas);
  EXPECT_EQ(FirstMismatch(filled, *frame), -1);
  EXPECT_TRUE(filled.GuardsIntact());
}

}  // namespace
}  // namespace voq::window
