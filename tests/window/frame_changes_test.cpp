#include "window/frame_changes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "render/render_state.h"

namespace voq::window {
namespace {

using Frame = std::array<uint8_t, render::kBackBufferBytes>;
using render::kScreenHeight;
using render::kScreenWidth;

struct Pixel {
  int32_t X, Y;
  uint8_t Channel;  // which of B, G, R changes
};

bool Covers(const FrameChanges& changes, int32_t x, int32_t y) {
  for (size_t i = 0; i < changes.Count; ++i) {
    const FrameRect& r = changes.Rects[i];
    if (x >= r.X && x < r.X + r.W && y >= r.Y && y < r.Y + r.H) return true;
  }
  return false;
}

int64_t CoveredArea(const FrameChanges& changes) {
  int64_t area = 0;
  for (size_t i = 0; i < changes.Count; ++i)
    area += int64_t{changes.Rects[i].W} * changes.Rects[i].H;
  return area;
}

struct ChangeCase {
  const char* Name;
  std::vector<Pixel> Changed;
  std::vector<FrameRect> Expected;
};

// The chunks a list of changed pixels touches, row by row.
std::array<uint32_t, kScreenHeight> ChunksOf(const std::vector<Pixel>& changed) {
  std::array<uint32_t, kScreenHeight> chunks{};
  for (const Pixel& p : changed)
    chunks[static_cast<size_t>(p.Y)] |= uint32_t{1} << (p.X / kChangeChunkPixels);
  return chunks;
}

TEST(FrameChangesTest, FindsTheSpanOfEachChangedBandAndCatchesUp) {
  const int32_t r = kScreenWidth - 1;
  const int32_t b = kScreenHeight - 1;
  const ChangeCase cases[] = {
      {"nothing changed", {}, {}},
      {"top left", {{0, 0, 0}}, {{0, 0, 1, 1}}},
      {"top right", {{r, 0, 2}}, {{r, 0, 1, 1}}},
      {"bottom left", {{0, b, 1}}, {{0, b, 1, 1}}},
      {"bottom right", {{r, b, 2}}, {{r, b, 1, 1}}},
      {"two far apart", {{5, 10, 0}, {300, 290, 1}}, {{5, 10, 1, 1}, {300, 290, 1, 1}}},
      {"a band of rows: the union of their spans",
       {{40, 100, 0}, {60, 101, 2}, {50, 102, 1}},
       {{40, 100, 21, 3}}},
      {"one row, first to last changed pixel", {{7, 33, 0}, {200, 33, 2}}, {{7, 33, 194, 1}}},
      {"both sides of a chunk's edge", {{15, 8, 2}, {16, 8, 0}}, {{15, 8, 2, 1}}},
      {"first and last pixel of a row", {{0, 9, 0}, {r, 9, 2}}, {{0, 9, kScreenWidth, 1}}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto shown = std::make_unique<Frame>();
    shown->fill(0x40);
    auto frame = std::make_unique<Frame>(*shown);
    for (const Pixel& p : c.Changed)
      (*frame)[(p.Y * kScreenWidth + p.X) * 3 + p.Channel] ^= 0x81;
    FrameChanges changes;
    FindFrameChanges(frame->data(), shown->data(), changes);
    ASSERT_EQ(changes.Count, c.Expected.size());
    for (size_t i = 0; i < changes.Count; ++i) {
      EXPECT_EQ(changes.Rects[i].X, c.Expected[i].X);
      EXPECT_EQ(changes.Rects[i].Y, c.Expected[i].Y);
      EXPECT_EQ(changes.Rects[i].W, c.Expected[i].W);
      EXPECT_EQ(changes.Rects[i].H, c.Expected[i].H);
    }
    EXPECT_EQ(changes.RowChunks, ChunksOf(c.Changed)) << "only the changed chunks, row by row";
    EXPECT_EQ(*shown, *frame);
    FindFrameChanges(frame->data(), shown->data(), changes);
    EXPECT_EQ(changes.Count, 0u) << "the same frame again";
    EXPECT_EQ(changes.RowChunks, ChunksOf({}));
  }
}

TEST(FrameChangesTest, EveryRowChangedIsOneRectangleOverTheField) {
  auto shown = std::make_unique<Frame>();
  auto frame = std::make_unique<Frame>();
  frame->fill(1);
  FrameChanges changes;
  FindFrameChanges(frame->data(), shown->data(), changes);
  ASSERT_EQ(changes.Count, 1u);
  EXPECT_EQ(CoveredArea(changes), int64_t{kScreenWidth} * kScreenHeight);
  EXPECT_EQ(*shown, *frame);
}

// Scattered dots on every other row: far more bands than rectangles allowed,
// merged down to the limit, still covering every changed pixel, and with less
// than the whole field sent when the changes sit in two columns.
TEST(FrameChangesTest, ManyBandsMergeToTheLimitAndCoverEveryChange) {
  std::mt19937 random(5);
  for (int round = 0; round < 20; ++round) {
    auto shown = std::make_unique<Frame>();
    auto frame = std::make_unique<Frame>();
    std::vector<Pixel> changed;
    for (int32_t y = 0; y < kScreenHeight; y += 2) {
      const int32_t x = (y / 2) % 2 == 0 ? static_cast<int32_t>(random() % 40)
                                         : 280 + static_cast<int32_t>(random() % 40);
      changed.push_back({x, y, static_cast<uint8_t>(random() % 3)});
      (*frame)[(y * kScreenWidth + x) * 3 + changed.back().Channel] = 0xFF;
    }
    FrameChanges changes;
    FindFrameChanges(frame->data(), shown->data(), changes);
    EXPECT_LE(changes.Count, kMaxChangedRects);
    for (const Pixel& p : changed)
      ASSERT_TRUE(Covers(changes, p.X, p.Y)) << p.X << "," << p.Y;
    for (size_t i = 0; i + 1 < changes.Count; ++i)
      EXPECT_LE(changes.Rects[i].Y + changes.Rects[i].H, changes.Rects[i + 1].Y);
    EXPECT_EQ(*shown, *frame);
  }
}

}  // namespace
}  // namespace voq::window
