/*
 * Checks the tables of effects, particles and floating texts from spawning through ageing to the
 * pixels drawn. A test fills slots through the spawn functions or writes them directly, moves time
 * with RunFrames, and then reads the slots or the frame. A slot is free by value: Kind -1 for an
 * effect, Life 0 or -1 for a particle. Effects and particles are placed in 64ths of a pixel, texts
 * in whole pixels. Angle 0 points right and 1024, a quarter turn, points down.
 */
#include "present/effects.h"
#include "effects/effect_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/angle.h"
#include "base/random.h"
#include "present/frame_fixture.h"

namespace voq::present {
namespace {

using namespace effects;  // the tables these scenes spawn into

using testing::Colour;
using testing::kBlack;
using testing::MakeFrameRun;
using testing::PixelAt;

// A spawn that leaves gravity and life to their markers, and nothing else.
constexpr ParticleSpec kMarkersOnly = {
    0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, kRandomGravity, kStandardLife};

// One loop pass as far as the effects see it: the counter moves, then the tables age.
void RunFrames(Run& run, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) {
    // The counter moves before the update because images advance when its new value is even: from
    // 1, one pass reaches 2 and steps them. The mask takes 65535 back to 0, which keeps odd and
    // even alternating.
    run.loop.FrameCounter = (run.loop.FrameCounter + 1) & 0xFFFF;
    UpdateEffects(run);
  }
}

// A particle that sits still in the middle of the field and only changes colour.
Particle& PlaceStillParticle(Run& run, int32_t slot) {
  // The reference points into the table, so the caller sees later updates through it, even after
  // the slot has been freed or handed out again.
  Particle& p = run.effects.ParticleTable[static_cast<size_t>(slot)];
  p = Particle{};
  p.X = 160 * 64;
  p.Y = 160 * 64;
  p.Life = 1000;
  return p;
}

// ---- spawning ----

TEST(SpawnEffect, FillsTheFirstFreeSlotAroundTheCentre) {
  auto run = MakeFrameRun();
  run->effects.EffectTable[0].Kind = 10;
  SpawnEffect(*run, 9, 5000, 6000, 1024, 64, -2);
  const EffectSlot& e = run->effects.EffectTable[1];
  // The caller passes a centre and the slot stores the top left corner: 1024 is 16 pixels, half of
  // a 32-pixel image.
  EXPECT_EQ(e.X, 5000 - 1024);
  EXPECT_EQ(e.Y, 6000 - 1024);
  EXPECT_EQ(e.Angle, 1024);
  EXPECT_EQ(e.Speed, 64);
  EXPECT_EQ(e.Kind, 9);
  EXPECT_EQ(e.Frame, -2);
  EXPECT_EQ(e.ScaleW, 256);
  EXPECT_EQ(e.ScaleH, 256);

  // A scale of 256 is natural size, so this effect is twice as wide and three times as high.
  SpawnScaledEffect(*run, 10, 0, 0, 0, 0, 0, 512, 768);
  EXPECT_EQ(run->effects.EffectTable[2].ScaleW, 512);
  EXPECT_EQ(run->effects.EffectTable[2].ScaleH, 768);
}

// With the first kEffectSpawnSlots entries occupied, a spawn is dropped silently and the final
// entry keeps Kind -1.
TEST(SpawnEffect, NeverHandsOutTheLastSlot) {
  auto run = MakeFrameRun();
  for (int32_t i = 0; i < kEffectSpawnSlots; ++i)
    run->effects.EffectTable[i].Kind = 10;
  SpawnEffect(*run, 9, 0, 0, 0, 0, 0);
  SpawnScaledEffect(*run, 9, 0, 0, 0, 0, 0, 512, 512);
  EXPECT_EQ(run->effects.EffectTable[kEffectSlots - 1].Kind, -1);
}

// However full the table has been, a spawn takes the lowest free slot: slots
// freed by ageing below the last one taken are found again.
TEST(SpawnEffect, TakesTheLowestFreeSlotAfterTheTableFilled) {
  auto run = MakeFrameRun();
  for (int32_t i = 0; i < kEffectSpawnSlots; ++i)
    SpawnEffect(*run, 39, 10240, 10240, 0, 0, 0);  // a kind that never ages out
  SpawnEffect(*run, 12, 10240, 10240, 0, 0, 0);    // dropped
  // Kind 9 ends when its image number reaches 4. Both slots stand at 3, so one step to an even
  // counter frees them, while the filler of kind 39 stays. The higher slot is written first to
  // show that the search goes by position.
  run->effects.EffectTable[200] = EffectSlot{0, 10240, 0, 0, 9, 3, 256, 256};  // ends this frame
  run->effects.EffectTable[100] = EffectSlot{0, 10240, 0, 0, 9, 3, 256, 256};
  run->loop.FrameCounter = 1;  // the next is even: every image moves on
  RunFrames(*run, 1);
  ASSERT_EQ(run->effects.EffectTable[100].Kind, -1);
  SpawnEffect(*run, 12, 10240, 10240, 0, 0, 0);
  EXPECT_EQ(run->effects.EffectTable[100].Kind, 12);
  SpawnEffect(*run, 13, 10240, 10240, 0, 0, 0);
  EXPECT_EQ(run->effects.EffectTable[200].Kind, 13);

  // Clearing must also bring the search back to slot 0, or the next spawn would land further up in
  // an empty table.
  ClearEffects(*run);
  SpawnEffect(*run, 12, 10240, 10240, 0, 0, 0);
  EXPECT_EQ(run->effects.EffectTable[0].Kind, 12);
  EXPECT_EQ(run->effects.EffectTable[1].Kind, -1);
}

TEST(SpawnParticle, NeverHandsOutTheLastSlot) {
  auto run = MakeFrameRun();
  for (int32_t i = 0; i < kParticleSpawnSlots; ++i)
    run->effects.ParticleTable[i].Life = 5;
  // A copy to compare with after both spawns. A dropped spawn that still drew numbers would shift
  // the later random results of the run.
  const base::Rng before = run->rng;
  SpawnParticle(*run, {.X = 0,
                       .Y = 0,
                       .Angle = 0,
                       .Speed = 0,
                       .Start = {255, 255, 255},
                       .End = {0, 0, 0},
                       .FadeFrames = 8,
                       .DimStep = 1,
                       .Gravity = 999,
                       .Life = 999});
  SpawnSpark(*run, 0, 0, 0, 64);
  EXPECT_EQ(run->effects.ParticleTable[kParticleSlots - 1].Life, -1);
  EXPECT_EQ(run->rng.State, before.State) << "a dropped spawn draws no random numbers";
}

// However full the table has been, a spawn takes the lowest free slot.
TEST(SpawnParticle, TakesTheLowestFreeSlotAfterTheTableFilled) {
  auto run = MakeFrameRun();
  const auto spawn = [&](int32_t life) {
    SpawnParticle(*run, {.X = 6400,
                         .Y = 6400,
                         .Angle = 0,
                         .Speed = 0,
                         .Start = {9, 9, 9},
                         .End = {9, 9, 9},
                         .FadeFrames = 0,
                         .DimStep = 1,
                         .Gravity = 0,
                         .Life = life});
  };
  for (int32_t i = 0; i < kParticleSpawnSlots; ++i)
    spawn(100);
  spawn(100);  // dropped
  EXPECT_TRUE(ParticleTableFull(run->effects));
  // One update takes both lives from 1 to 0, which frees the slots and ends the full state. The
  // next spawn must pick 500, the lower one.
  run->effects.ParticleTable[700].Life = 1;
  run->effects.ParticleTable[500].Life = 1;
  RunFrames(*run, 1);
  EXPECT_FALSE(ParticleTableFull(run->effects));
  spawn(77);
  EXPECT_EQ(run->effects.ParticleTable[500].Life, 77);
  // This spawn goes to slot 700 but writes Life 0, which still reads as free, so the following
  // spawn gets the same slot.
  spawn(0);  // a particle spawned dead leaves its slot free
  spawn(66);
  EXPECT_EQ(run->effects.ParticleTable[700].Life, 66);

  ClearParticles(*run);
  spawn(55);
  EXPECT_EQ(run->effects.ParticleTable[0].Life, 55);
  EXPECT_EQ(run->effects.ParticleTable[1].Life, -1);
}

TEST(SpawnParticle, TakesGivenValuesAndResolvesTheDefaultMarkers) {
  auto run = MakeFrameRun();
  // The trail length is derived at spawn time and not passed in: a setting of 21 gives 10, half of
  // it with the remainder dropped. SpawnSpark makes shorter trails, 8 from a setting of 64.
  run->render.Display.TrailSetting = 21;
  SpawnParticle(*run, {.X = 100,
                       .Y = 200,
                       .Angle = 300,
                       .Speed = 40,
                       .Start = {1, 2, 3},
                       .End = {4, 5, 6},
                       .FadeFrames = 32,
                       .DimStep = 7,
                       .Gravity = 11,
                       .Life = 50});
  const Particle& p = run->effects.ParticleTable[0];
  EXPECT_EQ(p.X, 100);
  EXPECT_EQ(p.Y, 200);
  EXPECT_EQ(p.Angle, 300);
  EXPECT_EQ(p.Speed, 40);
  EXPECT_EQ((Colour{p.StartColor.R, p.StartColor.G, p.StartColor.B}), (Colour{1, 2, 3}));
  EXPECT_EQ((Colour{p.EndColor.R, p.EndColor.G, p.EndColor.B}), (Colour{4, 5, 6}));
  EXPECT_EQ(p.FadeFrames, 32);
  EXPECT_EQ(p.FadeLeft, 32);
  EXPECT_EQ(p.DimStep, 7);
  EXPECT_EQ(p.Gravity, 11);
  EXPECT_EQ(p.Life, 50);
  EXPECT_EQ(p.FallSpeed, 0);
  EXPECT_EQ(p.TrailLength, 10);

  // Slot 0 holds the particle above and nothing ages between the spawns, so spawn i lands in slot
  // i + 1. Many draws are needed to probe the gravity range of 4 to 9; the standard life is a
  // fixed 128.
  for (int32_t i = 0; i < 200; ++i) {
    SpawnParticle(*run, kMarkersOnly);
    const Particle& d = run->effects.ParticleTable[static_cast<size_t>(i + 1)];
    ASSERT_GE(d.Gravity, 4);
    ASSERT_LE(d.Gravity, 9);
    ASSERT_EQ(d.Life, 128);
  }
}

TEST(SpawnSpark, DrawsItsRandomNumbersInOrder) {
  auto run = MakeFrameRun();
  run->render.Display.TrailSetting = 64;
  // The copied generator makes the draws SpawnSpark must make, in its order: angle, speed, life,
  // red, green, blue, gravity. Swapping two draws would give their numbers to the wrong fields.
  // Comparing the states at the end catches a draw too many or too few.
  base::Rng expected = run->rng;
  const int32_t angle = base::JitterAngle(expected, 1024, 128);
  const int32_t speed = 160 + base::Random(expected, 256);
  const int32_t life = 24 + base::Random(expected, 8);
  const int32_t red = 240 + base::Random(expected, 16);
  const int32_t green = 240 + base::Random(expected, 16);
  const int32_t blue = 240 + base::Random(expected, 16);
  const int32_t gravity = 4 + base::Random(expected, 4);

  SpawnSpark(*run, 640, 1280, 1024, 128);
  const Particle& p = run->effects.ParticleTable[0];
  EXPECT_EQ(p.X, 640);
  EXPECT_EQ(p.Y, 1280);
  EXPECT_EQ(p.Angle, angle);
  EXPECT_EQ(p.Speed, speed);
  EXPECT_EQ(p.Life, life);
  EXPECT_EQ((Colour{p.Color.R, p.Color.G, p.Color.B}), (Colour{red, green, blue}));
  EXPECT_EQ(p.Gravity, gravity);
  EXPECT_EQ(p.FadeFrames, 0);
  EXPECT_EQ(p.FadeLeft, 0);
  EXPECT_EQ(p.DimStep, 3);
  EXPECT_EQ(p.TrailLength, 8);
  EXPECT_EQ(run->rng.State, expected.State);
}

TEST(ParticleModeOff, SpawnsNothingAndFreezesWhatIsAlive) {
  auto run = MakeFrameRun();
  SpawnParticle(*run, {.X = 6400,
                       .Y = 6400,
                       .Angle = 0,
                       .Speed = 64,
                       .Start = {255, 255, 255},
                       .End = {0, 0, 0},
                       .FadeFrames = 0,
                       .DimStep = 1,
                       .Gravity = 0,
                       .Life = 100});
  run->effects.ParticleTable[0].Color = {200, 200, 200};
  // The mode goes off with one particle in flight, which separates two rules: new spawns are
  // refused without touching the generator, and the living particle keeps both its place and its
  // remaining life. Switched on again, it moves on from 6400 to 6464 as if no time had passed.
  run->render.Display.ParticleMode = render::ParticleStyle::Off;

  const base::Rng before = run->rng;
  SpawnParticle(*run, kMarkersOnly);
  SpawnSpark(*run, 0, 0, 0, 64);
  EXPECT_EQ(run->effects.ParticleTable[1].Life, -1);
  EXPECT_EQ(run->rng.State, before.State);

  RunFrames(*run, 5);
  EXPECT_EQ(run->effects.ParticleTable[0].X, 6400);
  EXPECT_EQ(run->effects.ParticleTable[0].Life, 100);
  DrawParticles(*run);
  EXPECT_EQ(PixelAt(*run, 100, 100), kBlack);

  run->render.Display.ParticleMode = render::ParticleStyle::Dots;
  RunFrames(*run, 1);
  EXPECT_EQ(run->effects.ParticleTable[0].X, 6464) << "the particle resumes its flight";
}

// ---- effect ageing ----

// Frame numbers visible after each update until the slot is freed.
std::vector<int32_t> AgeEffect(int32_t kind, int32_t startFrame, int32_t firstCounter) {
  auto run = MakeFrameRun();
  // RunFrames adds one before it updates, so the first update sees exactly firstCounter. Its
  // parity decides whether the start image shows for one frame or is passed over.
  run->loop.FrameCounter = firstCounter - 1;
  SpawnEffect(*run, kind, 10240, 10240, 0, 0, startFrame);
  std::vector<int32_t> shown;
  // The limit of 100 ends the loop for a kind that never frees its slot. The second check of Kind
  // keeps the freeing update out of the list.
  for (int32_t i = 0; i < 100 && run->effects.EffectTable[0].Kind != -1; ++i) {
    RunFrames(*run, 1);
    if (run->effects.EffectTable[0].Kind != -1) shown.push_back(run->effects.EffectTable[0].Frame);
  }
  return shown;
}

struct AgeingCase {
  const char* name;
  int32_t kind, startFrame, firstCounter;
  std::vector<int32_t> shown;
};

class EffectAgeing : public ::testing::TestWithParam<AgeingCase> {};

TEST_P(EffectAgeing, ShowsEachImageForTwoFramesThenFrees) {
  const AgeingCase& c = GetParam();
  EXPECT_EQ(AgeEffect(c.kind, c.startFrame, c.firstCounter), c.shown);
}

// Kind 10 ends at image 6. From image 0 and counter 1, image 0 shows once, counters 2 and 3 show
// image 1, counters 10 and 11 show image 5, and counter 12 frees the slot. The delayed effect goes
// from -2 to -1 at counter 2 and to 0 at counter 4.
INSTANTIATE_TEST_SUITE_P(
    UpdateEffects, EffectAgeing,
    ::testing::Values(
        AgeingCase{
            "FireFromAnOddFrameShowsImageZeroOnce", 10, 0, 1, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        AgeingCase{"FireFromAnEvenFrameSkipsImageZero", 10, 0, 2, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        AgeingCase{"SparkEndsAtFour", 9, 0, 2, {1, 1, 2, 2, 3, 3}},
        AgeingCase{"RingEndsAtTwelve", 11, 10, 2, {11, 11}},
        AgeingCase{"GlowsEndAtSix", 12, 4, 2, {5, 5}},
        AgeingCase{"SecondGlowsEndAtSix", 13, 4, 2, {5, 5}},
        AgeingCase{"DelayedStartBecomesVisibleAfterTwoEvenFrames",
                   9,
                   -2,
                   1,
                   {-2, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateEffects, OtherKindsNeverAgeOut) {
  auto run = MakeFrameRun();
  SpawnEffect(*run, 39, 10240, 10240, 0, 0, 0);
  // Forty updates in a row meet twenty even counters, whichever parity comes first, so the image
  // number reaches 20.
  RunFrames(*run, 40);
  EXPECT_EQ(run->effects.EffectTable[0].Kind, 39);
  EXPECT_EQ(run->effects.EffectTable[0].Frame, 20);
}

TEST(UpdateEffects, DelayedEffectMovesFromTheFirstFrame) {
  auto run = MakeFrameRun();
  SpawnEffect(*run, 10, 10240, 10240, 0, 64, -2);
  RunFrames(*run, 1);
  // A negative image number delays the picture and not the flight: after one update the effect has
  // already moved one pixel to the right.
  EXPECT_EQ(run->effects.EffectTable[0].X, 10240 - 1024 + 64);
}

// Shared by the effect and particle limits; ParticleBounds uses x, y and freed, and ignores angle
// and speed.
struct BoundCase {
  const char* name;
  int32_t x, y, angle, speed;
  bool freed;
};

class EffectBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(EffectBounds, FreeOnlyByHeight) {
  const BoundCase& c = GetParam();
  auto run = MakeFrameRun();
  EffectSlot& e = run->effects.EffectTable[0];
  // Kind 39 has no last image, so the slot can be freed here by its position alone.
  e = EffectSlot{c.x, c.y, c.angle, c.speed, 39, 0, 256, 256};
  RunFrames(*run, 1);
  EXPECT_EQ(e.Kind == -1, c.freed);
}

// The step of 64 counts. Downward, 20416 + 64 = 20480, which is 320 pixels, and the effect stays;
// one unit more frees it. Upward, -1984 - 64 = -2048 still stays, 32 pixels above the top and so
// one natural image height.
INSTANTIATE_TEST_SUITE_P(
    UpdateEffects, EffectBounds,
    ::testing::Values(BoundCase{"FarLeftStays", -100000, 5000, 2048, 64, false},
                      BoundCase{"FarRightStays", 100000, 5000, 0, 64, false},
                      BoundCase{"BottomEdgeStays", 0, 20416, 1024, 64, false},
                      BoundCase{"BelowTheBottomGoes", 0, 20417, 1024, 64, true},
                      BoundCase{"TopMarginStays", 0, -1984, 3072, 64, false},
                      BoundCase{"AboveTheTopMarginGoes", 0, -1985, 3072, 64, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- particles ----

TEST(UpdateEffects, ParticleFadesToTheEndColourThenDims) {
  auto run = MakeFrameRun();
  Particle& p = PlaceStillParticle(*run, 0);
  p.StartColor = {255, 0, 100};
  p.EndColor = {0, 255, 20};
  // The colour is computed from FadeLeft before it is counted down. The first update therefore
  // uses 32/32 and shows the start colour, and the last uses 1/32, so the fade stops just short of
  // the end colour.
  p.FadeFrames = p.FadeLeft = 32;
  p.DimStep = 8;

  RunFrames(*run, 1);
  EXPECT_EQ((Colour{p.Color.R, p.Color.G, p.Color.B}), (Colour{255, 0, 100}));
  RunFrames(*run, 31);
  // One 32nd of the difference is left after 32 updates: 255/32 = 7, -255/32 = -7, 80/32 = 2.
  EXPECT_EQ((Colour{p.Color.R, p.Color.G, p.Color.B}), (Colour{7, 248, 22}));
  EXPECT_EQ(p.FadeLeft, 0);
  RunFrames(*run, 1);
  EXPECT_EQ((Colour{p.Color.R, p.Color.G, p.Color.B}), (Colour{7, 240, 14}));
  // A channel loses 8 while it is above 8. Green goes from 240 to 8 in 29 steps and rests there,
  // blue goes from 14 to 6, and red at 7 is left alone. Without this stop the channels would drop
  // below zero.
  RunFrames(*run, 100);
  EXPECT_EQ((Colour{p.Color.R, p.Color.G, p.Color.B}), (Colour{7, 8, 6}))
      << "each channel stops at or below the dim step";
}

// The position moves by the fall speed from before gravity is added, hence no movement in the
// first update. The quarter must come from a division: shifting -5 right by two gives -2, and
// rising particles would outrun falling ones.
TEST(UpdateEffects, ParticleFallsByAQuarterOfItsOldFallSpeed) {
  auto run = MakeFrameRun();
  Particle& down = PlaceStillParticle(*run, 0);
  down.Gravity = 5;
  Particle& up = PlaceStillParticle(*run, 1);
  up.Gravity = -5;
  std::vector<int32_t> downSteps, upSteps;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t d = down.Y, u = up.Y;
    RunFrames(*run, 1);
    downSteps.push_back(down.Y - d);
    upSteps.push_back(up.Y - u);
  }
  EXPECT_EQ(downSteps, (std::vector<int32_t>{0, 1, 2, 3}));   // 0, 5/4, 10/4, 15/4
  EXPECT_EQ(upSteps, (std::vector<int32_t>{0, -1, -2, -3}));  // truncated toward zero
  EXPECT_EQ(down.Life, 996);
}

class ParticleBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ParticleBounds, DieOutsideTheMargins) {
  const BoundCase& c = GetParam();
  auto run = MakeFrameRun();
  Particle& p = PlaceStillParticle(*run, 0);
  p.X = c.x;
  p.Y = c.y;
  RunFrames(*run, 1);
  // Leaving the field writes -1, while a life that runs out ends at 0. Both leave the slot free.
  EXPECT_EQ(p.Life == -1, c.freed);
}

// The limits themselves are still inside: 22528 is 352 pixels, 21504 is 336, -2048 is -32 and
// -1024 is -16. Unlike effects, particles are limited at the sides too.
INSTANTIATE_TEST_SUITE_P(UpdateEffects, ParticleBounds,
                         ::testing::Values(BoundCase{"RightMargin", 22528, 0, 0, 0, false},
                                           BoundCase{"PastRight", 22529, 0, 0, 0, true},
                                           BoundCase{"LeftMargin", -2048, 0, 0, 0, false},
                                           BoundCase{"PastLeft", -2049, 0, 0, 0, true},
                                           BoundCase{"BottomMargin", 0, 21504, 0, 0, false},
                                           BoundCase{"PastBottom", 0, 21505, 0, 0, true},
                                           BoundCase{"TopMargin", 0, -1024, 0, 0, false},
                                           BoundCase{"PastTop", 0, -1025, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateEffects, ParticleWithOneFrameLeftIsFreed) {
  auto run = MakeFrameRun();
  Particle& p = PlaceStillParticle(*run, 0);
  p.Life = 1;
  RunFrames(*run, 1);
  EXPECT_EQ(p.Life, 0);
  // The old particle stood at X 10240, so reading 0 through the same reference proves that the
  // spark took slot 0.
  SpawnSpark(*run, 0, 0, 0, 0);
  EXPECT_EQ(p.X, 0) << "the slot is handed out again";
}

// ---- floating texts ----

TEST(SpawnFloatingText, ReusesTheFirstSpentSlotElseOverwritesTheLast) {
  auto run = MakeFrameRun();
  for (int32_t i = 0; i < kFloatingTextSlots; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "x%d", i);
    SpawnFloatingText(*run, i, 0, text);
  }
  EXPECT_STREQ(run->effects.FloatingTextTable[31].Text.data(), "x31");
  // A full table does not drop a text as it drops an effect or a particle. Slot 31 is overwritten,
  // and again by the next spawn, while the other texts run on.
  SpawnFloatingText(*run, 99, 98, "x16");
  const FloatingText& last = run->effects.FloatingTextTable[31];
  EXPECT_EQ(last.X, 99);
  EXPECT_EQ(last.Y, 98);
  EXPECT_STREQ(last.Text.data(), "x16");
  SpawnFloatingText(*run, 7, 7, "x2");
  EXPECT_STREQ(last.Text.data(), "x2") << "slot 31 goes again, even though it was spawned last";

  // Timer 0 is still a drawn frame, yet the slot may already be taken, so reuse can cut a text
  // short by that frame.
  run->effects.FloatingTextTable[5].Timer = 0;  // on its last frame
  SpawnFloatingText(*run, 1, 2, "x4");
  EXPECT_STREQ(run->effects.FloatingTextTable[5].Text.data(), "x4");
  EXPECT_EQ(run->effects.FloatingTextTable[5].Timer, 64);
}

TEST(SpawnFloatingText, CutsALongTextToTheSlot) {
  auto run = MakeFrameRun();
  SpawnFloatingText(*run, 0, 0, "abcdefghijk");
  // A slot has room for seven characters and the terminator.
  EXPECT_STREQ(run->effects.FloatingTextTable[0].Text.data(), "abcdefg");
  SpawnFloatingText(*run, 0, 0, "");
  EXPECT_STREQ(run->effects.FloatingTextTable[1].Text.data(), "");
}

TEST(UpdateEffects, FloatingTextShowsForSixtyFourFrames) {
  auto run = MakeFrameRun();
  SpawnFloatingText(*run, 0, 0, "x8");
  int32_t shown = 0;
  // The timer starts at 64 and is lowered before it is counted, so the loop sees 63 down to 0,
  // which makes 64 frames. The next update brings it to -1, where it stays.
  for (int32_t i = 0; i < 100; ++i) {
    RunFrames(*run, 1);
    if (run->effects.FloatingTextTable[0].Timer >= 0) ++shown;
  }
  EXPECT_EQ(shown, 64);
  EXPECT_EQ(run->effects.FloatingTextTable[0].Timer, -1);
}

// ---- drawing ----

struct ParticleDrawCase {
  const char* name;
  int32_t mode, trail;
  std::vector<std::pair<std::pair<int32_t, int32_t>, Colour>> pixels;
};

class ParticleDrawing : public ::testing::TestWithParam<ParticleDrawCase> {};

// A particle at pixel (100, 100) flying right at two pixels a frame, colour (200, 100, 40).
TEST_P(ParticleDrawing, FollowsTheMode) {
  const ParticleDrawCase& c = GetParam();
  auto run = MakeFrameRun();
  run->render.Display.ParticleMode = render::ParticleStyle{c.mode};
  Particle& p = PlaceStillParticle(*run, 0);
  p.X = p.Y = 100 * 64;
  p.Speed = 128;
  p.Color = {200, 100, 40};
  p.TrailLength = c.trail;
  DrawParticles(*run);
  for (const auto& [at, colour] : c.pixels) {
    EXPECT_EQ(PixelAt(*run, at.first, at.second), colour) << at.first << ", " << at.second;
  }
}

const Colour kDot{200, 100, 40};
// The glow is half the dot's colour and covers the four direct neighbours, not the diagonal ones.
const Colour kHalf{100, 50, 20};

// In DottedTrail a step is a third of 200 cut to 66: the first trail dot falls on the head and
// adds 200 again, capped at 255, and the next two are 134 and 68. In StreakWithGlow the line loses
// a sixth per pixel: 200 at column 99, 133 at 97, 33 at 94. Column 99 also receives the glow, so
// its green is 100 + 50 = 150.
INSTANTIATE_TEST_SUITE_P(
    DrawParticles, ParticleDrawing,
    ::testing::Values(
        ParticleDrawCase{"ModeZeroDrawsNothing", 0, 3, {{{100, 100}, kBlack}}},
        ParticleDrawCase{
            "DotOnly", 1, 0, {{{100, 100}, kDot}, {{99, 100}, kBlack}, {{100, 99}, kBlack}}},
        // The trail steps back by half the speed, one pixel, and darkens by a third
        // per dot; the head dot is written, then added to.
        ParticleDrawCase{"DottedTrail",
                         1,
                         3,
                         {{{100, 100}, {255, 200, 80}},
                          {{99, 100}, {134, 67, 27}},
                          {{98, 100}, {68, 34, 14}},
                          {{97, 100}, kBlack},
                          {{100, 99}, kBlack}}},
        ParticleDrawCase{"GlowCross",
                         2,
                         0,
                         {{{100, 100}, kDot},
                          {{100, 99}, kHalf},
                          {{99, 100}, kHalf},
                          {{100, 101}, kHalf},
                          {{101, 100}, kHalf},
                          {{101, 101}, kBlack}}},
        // Three frames of flight at two pixels is a six-pixel streak fading to black,
        // starting one pixel behind the dot (the line's first point is one step in).
        ParticleDrawCase{"StreakWithGlow",
                         3,
                         3,
                         {{{100, 100}, kDot},
                          {{99, 100}, {255, 150, 60}},
                          {{101, 100}, kHalf},
                          {{100, 99}, kHalf},
                          {{97, 100}, {133, 66, 26}},
                          {{94, 100}, {33, 16, 6}},
                          {{93, 100}, kBlack}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawParticles, SkipsFreeSlotsAndClipsAtTheEdges) {
  auto run = MakeFrameRun();
  run->render.Display.ParticleMode = render::ParticleStyle::GlowStreaks;
  // The left and upper glow pixels and the whole streak, which trails to the left, lie outside the
  // frame and must be skipped without losing the dot or its right neighbour.
  Particle& corner = PlaceStillParticle(*run, 0);
  corner.X = corner.Y = 0;
  corner.Color = {100, 100, 100};
  corner.Speed = 64;
  corner.TrailLength = 32;
  Particle& dead = PlaceStillParticle(*run, 1);
  dead.X = dead.Y = 50 * 64;
  dead.Color = {100, 100, 100};
  // Place and colour would be visible, so Life 0 is what keeps this particle from being drawn.
  dead.Life = 0;
  DrawParticles(*run);
  EXPECT_EQ(PixelAt(*run, 0, 0), (Colour{100, 100, 100}));
  EXPECT_EQ(PixelAt(*run, 1, 0), (Colour{50, 50, 50}));
  EXPECT_EQ(PixelAt(*run, 50, 50), kBlack);
}

TEST(DrawEffects, DrawsTheRangeAtItsScaleOrNatural) {
  auto run = MakeFrameRun();
  testing::PaintSprite(*run, 21, {10, 20, 30});  // fire, image 0
  // Centred on pixel (100, 100): the 32x32 image covers 84..115.
  SpawnScaledEffect(*run, 10, 100 * 64, 100 * 64, 0, 0, 0, 512, 512);
  SpawnEffect(*run, 10, 200 * 64, 200 * 64, 0, 0, -1);  // not started yet

  // The frame is not cleared between the three calls, and drawing adds to what is there. The
  // doubled image raises red at (84, 84) from 10 to 20, and drawing slot 0 again in the third call
  // would do the same at (68, 68).
  DrawEffects(*run, 0, 0, false);
  EXPECT_EQ(PixelAt(*run, 84, 84), (Colour{10, 20, 30}));
  EXPECT_EQ(PixelAt(*run, 83, 84), kBlack);

  DrawEffects(*run, 0, 255, true);  // doubled: 68..131
  EXPECT_EQ(PixelAt(*run, 84, 84), (Colour{20, 40, 60}));
  EXPECT_EQ(PixelAt(*run, 68, 68), (Colour{10, 20, 30}));
  // The second effect would begin here, at 200 - 16 = 184, if its image number were not still -1.
  EXPECT_EQ(PixelAt(*run, 184, 184), kBlack);

  DrawEffects(*run, 1, 255, true);
  EXPECT_EQ(PixelAt(*run, 68, 68), (Colour{10, 20, 30})) << "slot 0 lies outside the range";
}

TEST(DrawEffects, MaskedModeCopiesAtNaturalSize) {
  auto run = MakeFrameRun();
  run->render.Display.SpriteMode = render::SpriteStyle::Masked;
  testing::PaintSprite(*run, 21, {10, 20, 30});
  SpawnScaledEffect(*run, 10, 100 * 64, 100 * 64, 0, 0, 0, 512, 512);
  // The grey backdrop tells copying from adding, which would give 15, 25, 35. It also shows that
  // the scale of 512 is ignored in this mode, because (68, 68) stays grey.
  testing::FillFrame(*run, {5, 5, 5});
  DrawEffects(*run, 0, 255, true);
  EXPECT_EQ(PixelAt(*run, 84, 84), (Colour{10, 20, 30}));
  EXPECT_EQ(PixelAt(*run, 68, 68), (Colour{5, 5, 5}));
}

struct TextColourCase {
  int32_t timer;
  Colour colour;
};

class FloatingTextColour : public ::testing::TestWithParam<TextColourCase> {};

TEST_P(FloatingTextColour, TurnsFromPaleCyanToDarkBlue) {
  auto run = MakeFrameRun();
  // A white 'x' glyph (cell 55) with a single lit pixel.
  testing::PaintSheetPixel(*run, (55 % 32) * 8, (55 / 32) * 8, {255, 255, 255});
  SpawnFloatingText(*run, 50, 60, "x");
  // Spawning sets the timer to 64; overwriting it picks one moment of the fade without running
  // updates.
  run->effects.FloatingTextTable[0].Timer = GetParam().timer;
  DrawFloatingTexts(*run);
  EXPECT_EQ(PixelAt(*run, 50, 60), GetParam().colour);
}

// The colour is the same at 63 and 32. In the later rows green is 8 times the timer and blue is
// 128 plus 4 times the timer: 31 gives 248 and 252, 10 gives 80 and 168. At -1 nothing is drawn
// and the frame stays black.
INSTANTIATE_TEST_SUITE_P(
    DrawFloatingTexts, FloatingTextColour,
    ::testing::Values(TextColourCase{63, {64, 255, 255}}, TextColourCase{32, {64, 255, 255}},
                      TextColourCase{31, {0, 248, 252}}, TextColourCase{10, {0, 80, 168}},
                      TextColourCase{0, {0, 0, 128}}, TextColourCase{-1, {0, 0, 0}}));

}  // namespace
}  // namespace voq::present
