// A fresh game on an empty field, with a platform that records sound requests,
// for the gameplay tests. Enemies are placed by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "effects/effects_state.h"
#include "game/game.h"
#include "game/game_state.h"
#include "run.h"
#include "support/display_numbers.h"
#include "support/fake_platform.h"

namespace voq::game {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    loop::AttachPlatform(*run, platform);
    run->musicFiles[0] = "DUMMY";
    base::SeedRandom(run->rng, 20240601u);
    run->render.Display = testing::DisplayOf({0, 1, 1, 16, 2});  // particles on, amount 2
    NewGame(*run);
    run->loop.Playing = true;
    ClearField();
    platform.log.clear();
  }

  void ClearField() {
    for (ObjectRecord& enemy : game().Enemies)
      enemy.Kind = kFreeKind;
  }

  GameState& game() { return run->game; }

  // An enemy with its top-left at (x, y) pixels, standing still unless given a course.
  ObjectRecord& PlaceEnemy(int32_t slot, int32_t kind, int32_t x, int32_t y, int32_t hp,
                           int32_t angle = 1024, int32_t speed = 0) {
    ObjectRecord& enemy = game().Enemies[static_cast<size_t>(slot)];
    enemy = {x * 64, y * 64, angle, speed, kind, 0, hp};
    return enemy;
  }

  // A player shot with its top-left at (x, y) pixels; slot 16 makes it the HEB.
  ObjectRecord& PlaceShot(int32_t slot, int32_t x, int32_t y, int32_t angle = 3072) {
    ObjectRecord& shot = game().Shots[static_cast<size_t>(slot)];
    const int32_t kind = slot == kHebSlot ? 40 : 1;
    shot = {x * 64, y * 64, angle, slot == kHebSlot ? 160 : 320, kind, 0, 0};
    return shot;
  }

  int32_t CountEnemies() {
    int32_t n = 0;
    for (const ObjectRecord& enemy : game().Enemies)
      n += enemy.Kind != kFreeKind;
    return n;
  }
  int32_t CountEffects(int32_t kind = -2) {
    int32_t n = 0;
    for (const auto& e : run->effects.EffectTable)
      n += e.Kind != -1 && (kind == -2 || e.Kind == kind);
    return n;
  }
  int32_t CountParticles() {
    int32_t n = 0;
    for (const auto& p : run->effects.ParticleTable)
      n += p.Life > 0;
    return n;
  }

  // Every slot a spawn may take alive but the last `freeSlots`.
  void FillParticleTable(int32_t freeSlots = 0) {
    for (int32_t i = 0; i < effects::kParticleSpawnSlots - freeSlots; ++i)
      run->effects.ParticleTable[static_cast<size_t>(i)].Life = 5;
  }

  // The run as it stands with particles off, where every particle spawn is
  // dropped before it draws and the callers still make each of their own draws.
  std::unique_ptr<voq::Run> CopyWithParticlesOff() {
    auto off = MakeRun();
    *off = *run;
    off->render.Display.ParticleMode = render::ParticleStyle::Off;
    return off;
  }

  std::vector<std::string>& sounds() { return platform.log; }

  std::unique_ptr<voq::Run> run = MakeRun();  // spelled out: Test has a Run() of its own
  testing::FakePlatform platform;
};

}  // namespace voq::game
