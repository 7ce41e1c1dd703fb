#include "render/screen_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/random.h"
#include "render_fixture.h"

namespace voq::render {
namespace {

using base::Random;
using base::Rng;
using base::SeedRandom;

using testing::FillScreen;
using testing::MakeRenderer;
using testing::PixelAt;
using testing::Rgb;
using testing::SetPixel;

using Picture = std::array<uint8_t, kBackBufferBytes>;

// The filters as the design states them, one byte at a time in storage order
// with bounds checks everywhere: the yardstick for the fast passes.
void ReferenceFilter(Picture& b, int32_t mode, int32_t firstRow, int32_t rowCount) {
  const auto at = [&](int64_t i) -> uint32_t {
    return i >= 0 && i < kBackBufferBytes ? b[static_cast<size_t>(i)] : 0;
  };
  const auto rowsOf = [&](auto apply) {
    for (int64_t row = firstRow; row < int64_t{firstRow} + rowCount; ++row) {
      if (row < 0 || row >= kScreenHeight) continue;
      for (int64_t i = row * 960; i < row * 960 + 960; i += 3)
        apply(&b[static_cast<size_t>(i)]);
    }
  };
  switch (mode) {
    case 1:
      for (uint8_t& v : b)
        v = v / 2;
      return;
    case 81:
      return rowsOf([](uint8_t* p) {
        p[0] = p[0] / 2;
        p[1] = p[1] / 2;
        p[2] = p[2] ^ 0xFF;
      });
    case 99:
      return rowsOf([](uint8_t* p) { p[0] = p[1] = p[2] = 0; });
    case 32:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 70:
    case 133:
      break;
    default:
      b.fill(0);
      return;
  }
  const int64_t first = int64_t{firstRow} * kScreenWidth + 1;
  for (int64_t p = first; p < first + int64_t{rowCount} * kScreenWidth; ++p) {
    if (p < 0 || p >= kScreenPixels) continue;
    for (int64_t ch = 0; ch < 3; ++ch) {
      const int64_t i = p * 3 + ch;
      const uint32_t c = at(i), l = at(i - 3), r = at(i + 3), u = at(i - 960), d = at(i + 960);
      const uint32_t s = l + r + u + d;
      uint32_t v = 0;
      switch (mode) {
        case 32:
          v = (c + c / 2 + l + r) / 4;
          break;
        case 64:
          v = s / 4;
          break;
        case 65:
          v = (s - 3) / 16;
          break;
        case 66:
          v = (s - 99) / 16;
          break;
        case 67:
          v = (s - 1) / 4;
          break;
        case 68:
          v = (s + 11) / 4;
          break;
        case 70:
          v = (s / 4) & 0x7F;
          break;
        case 133:
          v = ch == 0 ? (c > 2 ? c - 2 : 0) : ch == 1 ? c - c / 4 : (2 * c + u + d) / 4;
      }
      b[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
    }
  }
}

struct Band {
  int32_t firstRow, rowCount;
};

// A filter by its mode number, as the cases here list them: numbers without
// a filter of their own among them.
constexpr render::ScreenFilter Mode(int32_t number) {
  return render::ScreenFilter{number};
}

const int32_t kModes[] = {0, 1, 7, 32, 64, 65, 66, 67, 68, 70, 81, 99, 133, 200};
const Band kBands[] = {{0, 320},  {0, 1},   {32, 96}, {148, 40}, {300, 20}, {319, 1},
                       {310, 20}, {-5, 10}, {0, 0},   {5, -3},   {-1, 322}};

class ScreenFilter : public ::testing::TestWithParam<std::tuple<int32_t, Band>> {};

// Random bytes, or blocks of 4 x 4 pixels near black or white in each
// channel: inside the blocks and along their edges the sums of the blurs fall
// below their subtracted constants or rise past a byte often enough that
// every wrap-around gets taken.
Picture RandomPicture(uint32_t seed, bool blocks) {
  Rng rng;
  SeedRandom(rng, seed);
  std::array<bool, (kScreenPixels / 16) * 3> bright;
  for (auto&& b : bright)
    b = Random(rng, 2) == 1;
  Picture picture;
  for (int32_t i = 0; i < kBackBufferBytes; ++i) {
    const int32_t pixel = i / 3, x = pixel % kScreenWidth, y = pixel / kScreenWidth;
    const int32_t block = (y / 4) * (kScreenWidth / 4) + x / 4;
    const int32_t near = Random(rng, 4);
    const bool white = bright[static_cast<size_t>(block * 3 + i % 3)];
    picture[static_cast<size_t>(i)] = static_cast<uint8_t>(!blocks ? Random(rng, 256)
                                                           : white ? 255 - near
                                                                   : near);
  }
  return picture;
}

// Where two pictures first differ, or -1.
int32_t FirstDifference(const Picture& a, const Picture& b) {
  const auto at = std::mismatch(a.begin(), a.end(), b.begin());
  return at.first == a.end() ? -1 : static_cast<int32_t>(at.first - a.begin());
}

// Both paths over both kinds of picture, so wrap-arounds, saturation and the
// in-place order all get exercised; bands touching row 0 and row 319 show
// (under AddressSanitizer) that nothing outside the picture is read or
// written, and that the bytes just past a band are left alone.
TEST_P(ScreenFilter, MatchesTheByteByByteRule) {
  const auto& [mode, band] = GetParam();
  auto r = MakeRenderer();
  for (const bool blocks : {false, true}) {
    const Picture picture =
        RandomPicture(static_cast<uint32_t>(mode * 1000 + band.firstRow), blocks);
    Picture expected = picture;
    ReferenceFilter(expected, mode, band.firstRow, band.rowCount);
    for (const FilterPath path : {FilterPath::Portable, FilterPath::Vector}) {
      r->BackBuffer = picture;
      ApplyScreenFilterBy(path, *r, Mode(mode), band.firstRow, band.rowCount);
      EXPECT_EQ(FirstDifference(r->BackBuffer, expected), -1)
          << (path == FilterPath::Vector ? "vector" : "portable")
          << (blocks ? ", blocks near black or white" : ", random bytes");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndBand, ScreenFilter,
                         ::testing::Combine(::testing::ValuesIn(kModes),
                                            ::testing::ValuesIn(kBands)),
                         [](const auto& info) {
                           const Band& b = std::get<1>(info.param);
                           const auto num = [](int32_t v) {
                             std::string text = v < 0 ? "Minus" : "";
                             text += std::to_string(v < 0 ? -v : v);
                             return text;
                           };
                           return "Mode" + std::to_string(std::get<0>(info.param)) + "_Rows" +
                                  num(b.firstRow) + "_Count" + num(b.rowCount);
                         });

TEST(ScreenFilterModes, ClearsAndHalves) {
  auto r = MakeRenderer();
  FillScreen(*r, {255, 255, 255});
  ApplyScreenFilter(*r, Mode(99), 10, 2);
  EXPECT_EQ(PixelAt(*r, 319, 9), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(*r, 0, 10), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(*r, 319, 11), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(*r, 0, 12), (Rgb{255, 255, 255}));

  ApplyScreenFilter(*r, Mode(1), 200, 1);  // rows ignored: the whole picture
  EXPECT_EQ(PixelAt(*r, 0, 0), (Rgb{127, 127, 127}));
  EXPECT_EQ(PixelAt(*r, 319, 319), (Rgb{127, 127, 127}));

  for (const int32_t mode : {0, 7, 200, -1}) {
    FillScreen(*r, {1, 2, 3});
    ApplyScreenFilter(*r, Mode(mode), 5, 1);
    EXPECT_EQ(testing::FindDrawn(*r).Count, 0) << mode;
  }
}

// White gives the blur its largest sums, which two pixels a link must still
// hold without wrapping.
TEST(ScreenFilterModes, BlurKeepsUniformWhiteGreyAndBlack) {
  for (const int32_t grey : {255, 100, 0}) {
    auto r = MakeRenderer();
    FillScreen(*r, {grey, grey, grey});
    ApplyScreenFilter(*r, Mode(64), 100, 20);
    EXPECT_EQ(testing::FindDrawn(*r, {grey, grey, grey}).Count, 0) << grey;
  }
}

// Over an all-black picture only the wrap-arounds make anything of a band's
// first pixel; the second one already sees the filtered first as its left.
TEST(ScreenFilterModes, WrapAroundsOnBlack) {
  struct Case {
    int32_t mode, firstPixel, secondPixel;
  };
  const Case cases[] = {
      {65, 255, 15},  // (0 - 3) div 16 wraps to 255; then (255 - 3) div 16
      {66, 249, 9},   // (0 - 99) div 16 wraps to 249; then (249 - 99) div 16
      {67, 255, 63},  // (0 - 1) div 4 wraps to 255; then (255 - 1) div 4
      {68, 2, 3},     // (0 + 11) div 4; then (2 + 11) div 4
      {64, 0, 0},    {70, 0, 0}, {32, 0, 0}, {133, 0, 0},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    ApplyScreenFilter(*r, Mode(c.mode), 32, 96);
    EXPECT_EQ(PixelAt(*r, 1, 32).B, c.firstPixel) << c.mode;
    EXPECT_EQ(PixelAt(*r, 2, 32).B, c.secondPixel) << c.mode;
    EXPECT_EQ(PixelAt(*r, 0, 32).B, 0) << c.mode;  // the band starts one pixel in
  }
}

TEST(ScreenFilterModes, RisingBlurWrapsToZeroOrOneAtTheTop) {
  auto r = MakeRenderer();
  FillScreen(*r, {255, 255, 255});
  ApplyScreenFilter(*r, Mode(68), 100, 2);
  EXPECT_EQ(PixelAt(*r, 1, 100), (Rgb{1, 1, 1}));  // (1020 + 11) div 4 = 257
}

TEST(ScreenFilterModes, NeighboursOffThePictureReadAsBlack) {
  auto r = MakeRenderer();
  FillScreen(*r, {255, 255, 255});
  ApplyScreenFilter(*r, Mode(64), 0, 320);
  EXPECT_EQ(PixelAt(*r, 1, 0).B, 191);  // nothing above row 0: (255 + 255 + 0 + 255) div 4

  auto bottom = MakeRenderer();
  FillScreen(*bottom, {255, 255, 255});
  ApplyScreenFilter(*bottom, Mode(133), 319, 1);
  EXPECT_EQ(PixelAt(*bottom, 5, 319).R, 191);  // (2 * 255 + 255 + 0) div 4
}

TEST(ScreenFilterModes, RowsWrapHorizontally) {
  auto r = MakeRenderer();
  SetPixel(*r, 0, 11, {0, 0, 100});
  SetPixel(*r, 1, 11, {0, 0, 200});
  ApplyScreenFilter(*r, Mode(32), 10, 1);  // pixels (1, 10) .. (0, 11)
  // The row's last pixel sees the next row's first as its right neighbour...
  EXPECT_EQ(PixelAt(*r, 319, 10).B, 25);  // (0 + 0 + 0 + 100) div 4
  // ...and that one sees the filtered last pixel of the row above as its left.
  EXPECT_EQ(PixelAt(*r, 0, 11).B, 93);   // (100 + 50 + 25 + 200) div 4
  EXPECT_EQ(PixelAt(*r, 1, 11).B, 200);  // past the band
}

TEST(ScreenFilterModes, WarningFlashInvertsRedAndHalvesTheRest) {
  auto r = MakeRenderer();
  FillScreen(*r, {200, 100, 51});
  ApplyScreenFilter(*r, Mode(81), 50, 10);
  EXPECT_EQ(PixelAt(*r, 0, 50), (Rgb{55, 50, 25}));
  EXPECT_EQ(PixelAt(*r, 319, 59), (Rgb{55, 50, 25}));
  EXPECT_EQ(PixelAt(*r, 319, 49), (Rgb{200, 100, 51}));
  EXPECT_EQ(PixelAt(*r, 0, 60), (Rgb{200, 100, 51}));
  ApplyScreenFilter(*r, Mode(81), 50, 10);
  EXPECT_EQ(PixelAt(*r, 0, 50).R, 200);
}

TEST(ScreenFilterModes, FireFadesBlueAndGreenAndSpreadsRed) {
  auto r = MakeRenderer();
  SetPixel(*r, 10, 150, {100, 4, 1});
  SetPixel(*r, 10, 149, {40, 0, 0});
  SetPixel(*r, 10, 151, {20, 0, 0});
  SetPixel(*r, 11, 150, {0, 200, 9});
  ApplyScreenFilter(*r, Mode(133), 150, 1);
  EXPECT_EQ(PixelAt(*r, 10, 150), (Rgb{65, 3, 0}));   // (200 + 40 + 20) div 4
  EXPECT_EQ(PixelAt(*r, 11, 150), (Rgb{0, 150, 7}));  // green loses a quarter, blue 2
}

}  // namespace
}  // namespace voq::render
