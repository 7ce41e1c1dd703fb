#include "assetgen/sheet.h"

#include <cstdio>
#include <cstdlib>

#include "assetgen/art.h"
#include "assetgen/font.h"
#include "render/render_state.h"
#include "render/sprite_rects.h"

namespace voq::assetgen {

namespace {

constexpr int kFirstEnemyEntry = 5;  // enemy kind k is entry k + 4
constexpr int kBossEntry = 16;
constexpr int kHitSparkEntry = 17;
constexpr int kFireEntry = 21;
constexpr int kWarpEntry = 27;
constexpr int kBallEntry = 39;
constexpr int kHebEntry = 40;
constexpr int kLogoEntry = 42;
constexpr int kGlowEntry = 45;
constexpr int kGlowFrames = 6;

Image DrawEntry(int id) {
  if (id >= 1 && id <= 4) return DrawShot(id - 1);
  if (id >= kFirstEnemyEntry && id < kBossEntry) return DrawEnemy(id - 4);
  if (id == kBossEntry) return DrawBoss();
  if (id < kFireEntry) return DrawHitSpark(id - kHitSparkEntry);
  if (id < kWarpEntry) return DrawFireExplosion(id - kFireEntry);
  if (id < kBallEntry) return DrawWarpRing(id - kWarpEntry);
  if (id == kBallEntry) return DrawSoftBall();
  if (id < kLogoEntry) return DrawHebRings(id - kHebEntry);
  if (id < kGlowEntry) return DrawLogoLetter(id - kLogoEntry);
  const int glow = id - kGlowEntry;
  return DrawGlow(glow / kGlowFrames, glow % kGlowFrames);
}

}  // namespace

Image BuildSpriteSheet() {
  Image sheet(render::kSheetWidth, render::kSheetHeight);
  DrawFont(sheet);
  // Entry 0 lies inside a warp-ring frame and has no picture of its own.
  for (int id = 1; id < render::kSpriteEntries; ++id) {
    const render::SpriteRect& r = render::SpriteRects[static_cast<size_t>(id)];
    const Image picture = DrawEntry(id);
    if (picture.Width() != r.W || picture.Height() != r.H) {
      std::fprintf(stderr, "voq_assetgen: entry %d is %dx%d, its rectangle %dx%d\n", id,
                   picture.Width(), picture.Height(), r.W, r.H);
      std::exit(1);
    }
    sheet.Paste(picture, r.X, r.Y);
  }
  return sheet;
}

Bytes SheetPixelBytes(const Image& sheet) {
  Bytes out;
  out.reserve(static_cast<size_t>(sheet.Width()) * sheet.Height() * 3);
  for (int y = 0; y < sheet.Height(); ++y) {
    for (int x = 0; x < sheet.Width(); ++x) {
      const Rgb c = sheet.At(x, y);
      out.insert(out.end(), {c.B, c.G, c.R});
    }
  }
  return out;
}

}  // namespace voq::assetgen
