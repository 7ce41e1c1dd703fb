// The embedded sprite sheet as the game receives it: layout, font, pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "assets/assets.h"
#include "render/render_state.h"
#include "render/sprite_rects.h"

namespace voq::assets {
namespace {

using render::SpriteRect;
using render::SpriteRects;

constexpr int kSheetSize = 256;
constexpr int kGlyph = 8;
constexpr int kFontRows = 16;
constexpr int kFirstShip = 5, kBoss = 16;  // enemies 1..11 and the boss
constexpr int kBaseline = 6;               // lowest row of digits and capitals

struct Pixel {
  uint8_t B, G, R;
  bool Black() const { return B == 0 && G == 0 && R == 0; }
  bool White() const { return B == 255 && G == 255 && R == 255; }
  int Brightest() const { return std::max({B, G, R}); }
};

class SheetArt : public ::testing::Test {
 protected:
  const Blob sheet_ = SpriteSheetPixels();

  Pixel At(int x, int y) const {
    const uint8_t* p = sheet_.Data + (static_cast<size_t>(y) * kSheetSize + x) * 3;
    return {p[0], p[1], p[2]};
  }
  Pixel In(const SpriteRect& r, int x, int y) const { return At(r.X + x, r.Y + y); }
  bool GlyphLit(int cell, int x, int y) const {
    return At((cell % 32) * kGlyph + x, (cell / 32) * kGlyph + y).White();
  }
  std::vector<bool> GlyphBits(int cell) const {
    std::vector<bool> bits;
    for (int y = 0; y < kGlyph; ++y) {
      for (int x = 0; x < kGlyph; ++x)
        bits.push_back(GlyphLit(cell, x, y));
    }
    return bits;
  }
};

bool HasGlyph(int cell) {
  return (cell >= 1 && cell <= 11) || (cell >= 32 && cell <= 62);
}

TEST_F(SheetArt, HoldsOneWholeSheet) {
  ASSERT_NE(sheet_.Data, nullptr);
  EXPECT_EQ(sheet_.Size, static_cast<size_t>(render::kSheetBytes));
}

TEST_F(SheetArt, FontCellsAreWhiteOnBlackExactlyWhereTheFontTableHasGlyphs) {
  for (int cell = 0; cell < 64; ++cell) {
    int lit = 0;
    for (int y = 0; y < kGlyph; ++y) {
      for (int x = 0; x < kGlyph; ++x) {
        const Pixel p = At((cell % 32) * kGlyph + x, (cell / 32) * kGlyph + y);
        EXPECT_TRUE(p.White() || p.Black()) << "cell " << cell << " pixel " << x << "," << y;
        lit += p.White();
      }
    }
    EXPECT_EQ(lit > 0, HasGlyph(cell)) << "cell " << cell;
  }
}

TEST_F(SheetArt, EveryGlyphIsDistinct) {
  std::set<std::vector<bool>> seen;
  for (int cell = 0; cell < 64; ++cell) {
    if (HasGlyph(cell)) {
      EXPECT_TRUE(seen.insert(GlyphBits(cell)).second) << "cell " << cell;
    }
  }
}

TEST_F(SheetArt, DigitsAndLettersStandOnOneBaselineWithAGapAfterThem) {
  for (int cell = 0; cell < 64; ++cell) {
    if (!((cell >= 1 && cell <= 10) || (cell >= 32 && cell <= 57))) continue;
    int top = kGlyph, bottom = -1;
    for (int y = 0; y < kGlyph; ++y) {
      for (int x = 0; x < kGlyph; ++x) {
        if (!GlyphLit(cell, x, y)) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        EXPECT_LT(x, kGlyph - 1) << "cell " << cell << " touches its right neighbour";
      }
    }
    EXPECT_EQ(top, 0) << "cell " << cell;
    EXPECT_EQ(bottom, kBaseline) << "cell " << cell;
  }
}

TEST_F(SheetArt, TextReadsUprightAsTheGameCopiesIt) {
  // "!" (cell 62): the stroke on top, a gap, the dot on the baseline.
  auto rowLit = [&](int y) {
    for (int x = 0; x < kGlyph; ++x) {
      if (GlyphLit(62, x, y)) return true;
    }
    return false;
  };
  EXPECT_TRUE(rowLit(0));
  EXPECT_FALSE(rowLit(5));
  EXPECT_TRUE(rowLit(6));
}

TEST_F(SheetArt, NothingIsDrawnOutsideTheFontAndThePictures) {
  for (int y = kFontRows; y < kSheetSize; ++y) {
    for (int x = 0; x < kSheetSize; ++x) {
      bool covered = false;
      for (const SpriteRect& r : SpriteRects) {
        covered |= x >= r.X && x < r.X + r.W && y >= r.Y && y < r.Y + r.H;
      }
      if (!covered) {
        EXPECT_TRUE(At(x, y).Black()) << x << "," << y;
      }
    }
  }
}

// Entry 0 is part of a warp-ring frame; every other entry is a picture of
// its own that keeps its outermost ring of pixels clear.
TEST_F(SheetArt, EveryPictureIsPresentAndStaysClearOfItsNeighbours) {
  for (int id = 1; id < render::kSpriteEntries; ++id) {
    const SpriteRect& r = SpriteRects[static_cast<size_t>(id)];
    int lit = 0;
    for (int y = 0; y < r.H; ++y) {
      for (int x = 0; x < r.W; ++x) {
        const bool edge = x == 0 || y == 0 || x == r.W - 1 || y == r.H - 1;
        const bool black = In(r, x, y).Black();
        lit += !black;
        if (edge) {
          EXPECT_TRUE(black) << "entry " << id << " touches its edge at " << x << "," << y;
        }
      }
    }
    EXPECT_GE(lit * 20, r.W * r.H) << "entry " << id << " is nearly empty";
  }
}

TEST_F(SheetArt, ShipsShotsAndLettersAreSizedToAndCentredInTheirRectangles) {
  std::vector<int> ids = {1, 2, 3, 4, 40, 41, 42, 43, 44};
  for (int id = kFirstShip; id <= kBoss; ++id)
    ids.push_back(id);
  for (int id : ids) {
    const SpriteRect& r = SpriteRects[static_cast<size_t>(id)];
    int left = r.W, right = -1, top = r.H, bottom = -1;
    for (int y = 0; y < r.H; ++y) {
      for (int x = 0; x < r.W; ++x) {
        if (In(r, x, y).Black()) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << "entry " << id;
    EXPECT_GE((right - left + 1) * 10, r.W * 6) << "entry " << id << " is too narrow";
    EXPECT_GE((bottom - top + 1) * 10, r.H * 6) << "entry " << id << " is too short";
    EXPECT_LE(std::abs(left - (r.W - 1 - right)), std::max(2, r.W / 8)) << "entry " << id;
    EXPECT_LE(std::abs(top - (r.H - 1 - bottom)), std::max(2, r.H / 8)) << "entry " << id;
  }
}

// Sizes of the transparent areas that are cut off from the rectangle's edge.
std::vector<int> EnclosedOpenings(const SpriteRect& r, auto&& isBlack) {
  std::vector<int> region(static_cast<size_t>(r.W * r.H), -1);
  std::vector<int> sizes;
  for (int start = 0; start < r.W * r.H; ++start) {
    if (region[static_cast<size_t>(start)] >= 0 || !isBlack(start % r.W, start / r.W)) continue;
    const int id = static_cast<int>(sizes.size());
    int size = 0;
    bool touchesEdge = false;
    std::vector<int> todo = {start};
    region[static_cast<size_t>(start)] = id;
    while (!todo.empty()) {
      const int i = todo.back();
      todo.pop_back();
      const int x = i % r.W, y = i / r.W;
      ++size;
      touchesEdge |= x == 0 || y == 0 || x == r.W - 1 || y == r.H - 1;
      const std::array<std::array<int, 2>, 4> next = {
          {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}};
      for (const auto& [nx, ny] : next) {
        if (nx < 0 || ny < 0 || nx >= r.W || ny >= r.H) continue;
        const int j = ny * r.W + nx;
        if (region[static_cast<size_t>(j)] >= 0 || !isBlack(nx, ny)) continue;
        region[static_cast<size_t>(j)] = id;
        todo.push_back(j);
      }
    }
    sizes.push_back(touchesEdge ? 0 : size);
  }
  sizes.erase(std::remove(sizes.begin(), sizes.end(), 0), sizes.end());
  return sizes;
}

// Pure black is transparent: a shadow that came out pure black would be a
// pinhole showing the stars through a ship. Openings are drawn on purpose
// (between the tower's girders, the boss's engines) and are never that small.
TEST_F(SheetArt, ShipsHaveNoPinholesAndNearBlackOutlines) {
  constexpr int kSmallestOpening = 6;
  for (int id = kFirstShip; id <= kBoss; ++id) {
    const SpriteRect& r = SpriteRects[static_cast<size_t>(id)];
    auto black = [&](int x, int y) { return In(r, x, y).Black(); };
    for (int size : EnclosedOpenings(r, black)) {
      EXPECT_GE(size, kSmallestOpening) << "entry " << id << " has a pinhole";
    }
    // Whatever borders transparency is the dark outline.
    for (int y = 0; y < r.H; ++y) {
      for (int x = 0; x < r.W; ++x) {
        const Pixel p = In(r, x, y);
        if (p.Black()) continue;
        const bool bordersClear = (x > 0 && black(x - 1, y)) || (x + 1 < r.W && black(x + 1, y)) ||
                                  (y > 0 && black(x, y - 1)) || (y + 1 < r.H && black(x, y + 1));
        if (bordersClear) {
          EXPECT_LE(p.Brightest(), 40) << "entry " << id << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(SheetArt, BossShowsItsFlamesThroughTwoOpeningsAndFiresFromItsCannon) {
  const SpriteRect& boss = SpriteRects[kBoss];
  // The flames behind it are drawn at (14, 61) and (49, 61), 32 pixels square.
  EXPECT_TRUE(In(boss, 30, 77).Black());
  EXPECT_TRUE(In(boss, 65, 77).Black());
  // Missiles leave from (10, 88): the barrel ends there.
  EXPECT_FALSE(In(boss, 10, 86).Black());
  EXPECT_TRUE(In(boss, 10, 91).Black());
}

TEST_F(SheetArt, RocketClusterHasItsNozzlesAtTheTopCentre) {
  // The rockets' exhaust is spawned at the top centre of the picture.
  const SpriteRect& rockets = SpriteRects[15];
  EXPECT_FALSE(In(rockets, 16, 3).Black());
  EXPECT_FALSE(In(rockets, 15, 3).Black());
}

TEST_F(SheetArt, EffectAnimationsStartAsBrightLight) {
  // The first picture of every effect and the glows' brightest frames.
  for (int id : {17, 21, 27, 39, 40, 41, 45, 51}) {
    const SpriteRect& r = SpriteRects[static_cast<size_t>(id)];
    int brightest = 0;
    for (int y = 0; y < r.H; ++y) {
      for (int x = 0; x < r.W; ++x)
        brightest = std::max(brightest, In(r, x, y).Brightest());
    }
    EXPECT_GE(brightest, 200) << "entry " << id;
  }
}

}  // namespace
}  // namespace voq::assets
