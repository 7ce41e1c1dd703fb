/*
 * Turns a destroyed object into an explosion of effects and particles. Its kind picks a table of
 * blast descriptions laid out around the sprite's centre, and each description is resolved into a
 * fire effect. Wreckage scaled by the kind follows, and then loose sparks, unless particles are
 * switched off. All three steps draw from the run's one random generator, so their order, and the
 * number of draws in each, decides what every later draw returns.
 */
#include "game/destruction.h"

#include <array>
#include <span>

#include "base/angle.h"
#include "base/random.h"
#include "effects/effect_tables.h"
#include "game/enemies.h"
#include "render/blit.h"
#include "render/sprite_rects.h"
#include "run.h"

namespace voq::game {

namespace {

using effects::kFireKind;
using effects::kRingKind;
using effects::kSparkKind;
using render::kNaturalScale;

enum class Motion : int8_t {
  Still,     // angle 0, speed 0
  Drifting,  // RandomAngle(), speed SpeedBase + Random(SpeedRange)
  Fixed,     // angle Angle, speed SpeedBase, nothing random
};

// One fire explosion of a composition, placed at an offset from the object's centre
// (sub-pixels). A range of 0 draws no random number at all.
struct Blast {
  // Each offset is the low end of its range, not the middle: Dx 448 with DxRange 128 lands about 7
  // to 9 pixels right of the centre, and -576 with 128 is its mirror image.
  int32_t Dx, DxRange, Dy, DyRange;
  Motion Move;
  int32_t Angle, SpeedBase, SpeedRange;
  int32_t Frame;
  int32_t Scale;
};

// Draws random numbers for the position alone, so it costs two draws, or one where a range is 0.
constexpr Blast Still(int32_t dx, int32_t dxRange, int32_t dy, int32_t dyRange, int32_t frame,
                      int32_t scale = kNaturalScale) {
  return {dx, dxRange, dy, dyRange, Motion::Still, 0, 0, 0, frame, scale};
}

// Costs up to two draws more than a still blast, for the angle and the speed. Leaving out the
// scale selects natural size.
constexpr Blast Drift(int32_t dx, int32_t dxRange, int32_t dy, int32_t dyRange, int32_t speedBase,
                      int32_t speedRange, int32_t frame, int32_t scale = kNaturalScale) {
  return {dx, dxRange, dy, dyRange, Motion::Drifting, 0, speedBase, speedRange, frame, scale};
}

// The speed range is stored as 0, and the angle and speed are used exactly as given; only the
// position is random.
constexpr Blast Aimed(int32_t dx, int32_t dxRange, int32_t dy, int32_t dyRange, int32_t angle,
                      int32_t speed, int32_t frame) {
  return {dx, dxRange, dy, dyRange, Motion::Fixed, angle, speed, 0, frame, kNaturalScale};
}

// The compositions follow each sprite's outline: wings, hulls, the long rocket's spine.
constexpr std::array kSmallCraft = {
    Still(-256, 256, -256, 128, 0),
    Drift(-256, 128, -256, 128, 8, 16, 0),
};

constexpr std::array kKind4 = {
    Still(-64, 128, -64, 128, -1),
    Still(448, 128, 192, 128, 0),
    Still(-576, 128, 160, 128, 0),
    Drift(-512, 256, -256, 128, 8, 16, -2, 512),
    Drift(-512, 256, -256, 128, 16, 24, -3, 512),
};

constexpr std::array kKind5 = {
    Still(-64, 128, -64, 128, -1),
    Still(448, 128, 448, 128, 0),
    Still(-576, 128, 448, 128, 0),
    Still(448, 128, -576, 128, 0),
    Still(-576, 128, -576, 128, 0),
    Drift(-128, 256, -64, 128, 8, 16, -2, 512),
    Drift(-128, 256, -64, 128, 16, 24, -3, 512),
    Drift(-128, 256, -64, 128, 24, 24, -4, 512),
};

// The still blasts reach about 17 pixels to each side but stay in a narrow band vertically, each
// with its own scale.
constexpr std::array kKind6 = {
    Still(-64, 128, -64, 128, -1, 384),          Still(448, 128, 192, 128, 0, 384),
    Still(-576, 128, 96, 128, 0, 300),           Still(960, 128, 192, 128, 0, 384),
    Still(-1088, 128, 96, 128, 0, 440),          Drift(-128, 256, -64, 128, 8, 16, -2, 384),
    Drift(-128, 256, -64, 128, 16, 24, -3, 384), Drift(-128, 256, -64, 128, 24, 16, -4, 512),
    Drift(-128, 256, -64, 128, 32, 24, -5, 384),
};

constexpr std::array kKind7 = {
    Still(-64, 128, -64, 128, -1),          Still(448, 128, -1600, 128, 0),
    Still(-576, 128, -1600, 128, 0),        Still(704, 128, 192, 128, 0),
    Still(704, 128, 448, 128, 0),           Still(960, 128, 960, 128, 0),
    Still(960, 128, 1472, 128, 0),          Drift(-128, 256, -64, 128, 8, 16, -2, 400),
    Drift(-128, 256, -64, 128, 16, 24, -3),
};

// Six still blasts form two columns of three, 1024 sub-pixels (16 pixels) apart vertically. Two
// kinds share this table, so an edit changes both.
constexpr std::array kKinds8And9 = {
    Still(-576, 128, -64, 128, 0),
    Still(448, 128, -64, 128, 0),
    Still(-576, 128, 960, 128, 0),
    Still(448, 128, 960, 128, 0),
    Still(-576, 128, -1088, 128, 0),
    Still(448, 128, -1088, 128, 0),
    Drift(-128, 256, -64, 128, 8, 16, -2, 512),
    Drift(-128, 256, -64, 128, 16, 24, -3, 512),
    Drift(-128, 256, -64, 128, 8, 16, -4, 512),
    Drift(-128, 256, -64, 128, 16, 24, -5, 512),
};

// A burst at the core, a late flash, then eight large blasts thrown to all sides.
constexpr std::array kKind10 = {
    Aimed(-64, 128, -64, 128, 0, 32, 0),
    Aimed(-64, 128, -64, 128, 64, 32, 0),
    Aimed(-64, 128, -64, 128, 128, 32, 0),
    Aimed(-64, 128, -64, 128, 192, 32, 0),
    Still(-64, 128, -64, 128, -8),
    Drift(-128 - 2048, 256, -64, 128, 0, 16, 0, 512),
    Drift(-128, 256, -64 + 2048, 128, 0, 8, 0, 512),
    Drift(-128 + 2048, 256, -64, 128, 0, 16, -1, 512),
    Drift(-128, 256, -64 - 2048, 128, 0, 8, -1, 512),
    Drift(-128 + 1536, 256, -64 + 1536, 128, 0, 8, -2, 512),
    Drift(-128 - 1536, 256, -64 + 1536, 128, 0, 16, -2, 512),
    Drift(-128 - 1536, 256, -64 - 1536, 128, 0, 8, -3, 512),
    Drift(-128 + 1536, 256, -64 - 1536, 128, 0, 16, -3, 512),
};

// The rocket bursts along its length, alternating sides (the two 3074s are deliberate).
constexpr int32_t kRocketRightX = -64 + 512;
constexpr int32_t kRocketLeftX = -64 - 512;
// The still blasts have a vertical range of 0, so they sit at exact heights and cost one draw
// each. Giving one a range would add a draw and shift all the random results after it.
constexpr std::array kKind11 = {
    Still(kRocketRightX, 128, 512, 0, -2, 512),  Still(kRocketLeftX, 128, 1024, 0, -1, 512),
    Still(kRocketLeftX, 128, 1536, 0, -1, 512),  Still(kRocketRightX, 128, 2048, 0, -1, 512),
    Still(kRocketRightX, 128, 2560, 0, 0, 512),  Still(kRocketLeftX, 128, 3074, 0, 0, 512),
    Still(kRocketLeftX, 128, 3584, 0, 0, 512),   Still(kRocketRightX, 128, 4096, 0, 0, 512),
    Still(kRocketRightX, 128, -512, 0, -1, 512), Still(kRocketLeftX, 128, -1024, 0, -2, 512),
    Still(kRocketLeftX, 128, -1536, 0, 0, 512),  Still(kRocketRightX, 128, -2048, 0, 0, 512),
    Still(kRocketRightX, 128, -2560, 0, 0, 512), Still(kRocketLeftX, 128, -3074, 0, -1, 512),
    Still(kRocketLeftX, 128, -3584, 0, -2, 512), Still(kRocketRightX, 128, -4096, 0, -1, 512),
    Drift(-128, 256, 4096, 128, 8, 32, 0),       Drift(-128, 256, 4096, 128, 16, 48, 0),
    Drift(-128, 256, 4096, 128, 8, 32, 0),       Drift(-128, 256, 4096, 128, 16, 48, 0),
};

constexpr std::array kKind12 = {
    Still(-192, 128, -64, 128, 0),          Still(64, 128, -64, 128, -1),
    Still(-192, 128, 192, 128, 0),          Still(64, 128, 192, 128, -1),
    Still(-192, 128, -320, 128, 0),         Still(64, 128, -320, 128, -1),
    Drift(-128, 256, -64, 128, 16, 32, -2), Drift(-128, 256, -64, 128, 24, 48, -3),
    Drift(-128, 256, -64, 128, 24, 32, -4), Drift(-128, 256, -64, 128, 32, 48, -5),
};

// Indexed by kind; kinds without an entry get only the common wreckage.
constexpr std::array<std::span<const Blast>, kEnemyKinds + 1> kCompositions = {
    std::span<const Blast>{},
    kSmallCraft,
    kSmallCraft,
    kSmallCraft,
    kKind4,
    kKind5,
    kKind6,
    kKind7,
    kKinds8And9,
    kKinds8And9,
    kKind10,
    kKind11,
    kKind12,
};

struct Point {
  int32_t X, Y;
};

// The zero case skips the generator entirely instead of drawing and ignoring the result, which
// keeps the sequence unmoved.
int32_t RandomOffset(Run& run, int32_t base, int32_t range) {
  return range == 0 ? base : base + base::Random(run.rng, range);
}

// Draws in a fixed order: x, y, then angle and speed for drifting blasts. Swapping these lines
// would change the explosion a given generator state produces.
void SpawnBlast(Run& run, Point centre, const Blast& blast) {
  const int32_t x = centre.X + RandomOffset(run, blast.Dx, blast.DxRange);
  const int32_t y = centre.Y + RandomOffset(run, blast.Dy, blast.DyRange);
  int32_t angle = 0;
  int32_t speed = 0;
  if (blast.Move == Motion::Drifting) {
    angle = base::RandomAngle(run.rng);
    speed = RandomOffset(run, blast.SpeedBase, blast.SpeedRange);
  } else if (blast.Move == Motion::Fixed) {
    angle = blast.Angle;
    speed = blast.SpeedBase;
  }
  if (blast.Scale == kNaturalScale) {
    effects::SpawnEffect(run, kFireKind, x, y, angle, speed, blast.Frame);
  } else {
    effects::SpawnScaledEffect(run, kFireKind, x, y, angle, speed, blast.Frame, blast.Scale,
                               blast.Scale);
  }
}

// A point scattered over the object's width w (pixels) around `base` + Random(range).
int32_t Scatter(Run& run, int32_t base, int32_t range, int32_t w) {
  // Drawn in a statement of its own because C++ leaves the order of two calls within one sum open.
  // The second draw adds a spread of 4 * w sub-pixels: for w = 32 that is 128, about 2 pixels.
  const int32_t near = base + base::Random(run.rng, range);
  return near + base::Random(run.rng, 4 * w) - 2 * w;
}

// Wreckage keeps the object's own flight; it is thrown faster in each later group.
void SpawnWreckage(Run& run, Point c, int32_t kind, int32_t angle, int32_t speed, int32_t w) {
  // Larger kinds throw more: kind 1 gets 3 groups and kind 12 gets 14, each with one ring, one
  // fire and two sparks.
  for (int32_t i = 1; i <= kind + 2; ++i) {
    const int32_t ringX = c.X + Scatter(run, -256, 512, w);
    const int32_t ringY = c.Y + Scatter(run, -128, 256, w);
    // Only the rings follow the object's angle and speed, gaining 19 a group: 19 in the first, 57
    // in the third. Fires and sparks fly off at random.
    effects::SpawnEffect(run, kRingKind, ringX, ringY, angle, speed + 19 * i, -i);
    const int32_t fireX = c.X + Scatter(run, -64, 128, w);
    const int32_t fireY = c.Y + Scatter(run, -64, 128, w);
    const int32_t fireAngle = base::RandomAngle(run.rng);
    effects::SpawnEffect(run, kFireKind, fireX, fireY, fireAngle, base::Random(run.rng, 96), -i);
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t sparkX = c.X + Scatter(run, -64, 128, w);
      const int32_t sparkY = c.Y + Scatter(run, -64, 128, w);
      const int32_t sparkAngle = base::RandomAngle(run.rng);
      effects::SpawnEffect(run, kSparkKind, sparkX, sparkY, sparkAngle, base::Random(run.rng, 64),
                           -i);
    }
  }
}

// A spark into a full particle table is dropped without a draw of its own,
// and the table stays full through the rest, so those come to their places'
// and angles' draws alone and the generator leaps over them.
void SpawnDebrisSparks(Run& run, Point c, int32_t kind, int32_t w) {
  // Must match the draws made in the loop below; a draw added there has to be counted here too.
  constexpr uint32_t kDroppedSparkDraws = 4;  // x, y, angle and spread
  if (run.render.Display.ParticleMode == render::ParticleStyle::Off) return;
  // Kind 1 gives 18 sparks, kind 12 gives 205.
  const int32_t count = kind * 17 + 1;
  for (int32_t i = 0; i < count; ++i) {
    if (effects::ParticleTableFull(run.effects)) {
      // The current spark counts as dropped too: with 18 sparks and the table full at i = 10, 8
      // remain and 32 draws are skipped.
      base::SkipRandom(run.rng, kDroppedSparkDraws * static_cast<uint32_t>(count - i));
      return;
    }
    // Covers a square around the centre with sides of half the sprite's width; the height is not
    // used.
    const int32_t x = c.X - 16 * w + base::Random(run.rng, 32 * w);
    const int32_t y = c.Y - 16 * w + base::Random(run.rng, 32 * w);
    const int32_t angle = base::RandomAngle(run.rng);
    // The angle is drawn beforehand, leaving one draw in the argument list, whose evaluation order
    // C++ does not fix.
    effects::SpawnSpark(run, x, y, angle, 200 + base::Random(run.rng, 200));
  }
}

// A kind outside the sprite table yields an empty rectangle, which puts the centre at the object's
// own x and y.
render::SpriteRect ObjectRect(int32_t kind) {
  const int32_t index = kind + kSpriteRectOffset;
  if (index < 0 || index >= render::kSpriteEntries) return {0, 0, 0, 0};
  return render::SpriteRects[static_cast<size_t>(index)];
}

}  // namespace

// Takes the object's top-left corner in sub-pixels, as object records hold it.
void DestroyEffect(Run& run, int32_t x, int32_t y, int32_t kind, int32_t angle, int32_t speed) {
  const render::SpriteRect rect = ObjectRect(kind);
  // Half the size at 64 sub-pixels a pixel: a width of 32 adds 1024. SpawnEnemy subtracts the same
  // amount when it places an enemy.
  const Point centre{x + rect.W * 32, y + rect.H * 32};
  // The table has kEnemyKinds + 1 entries, so the upper bound is inclusive. Other kinds skip the
  // composition but still go on to the wreckage.
  if (kind >= 0 && kind <= kEnemyKinds) {
    for (const Blast& blast : kCompositions[static_cast<size_t>(kind)]) {
      SpawnBlast(run, centre, blast);
    }
  }
  SpawnWreckage(run, centre, kind, angle, speed, rect.W);
  SpawnDebrisSparks(run, centre, kind, rect.W);
}

}  // namespace voq::game
