// All state of one run of the game, one plain struct per subsystem. A test or
// a headless run makes a fresh one in a line; two runs never share anything.
#pragma once

#include <cstdint>
#include <memory>

#include "base/language.h"
#include "base/messages.h"
#include "base/random.h"
#include "base/sound.h"
#include "effects/effects_state.h"
#include "front/front_state.h"
#include "front/ranking_state.h"
#include "game/game_state.h"
#include "loop/loop_state.h"
#include "present/report_state.h"
#include "render/render_state.h"

namespace voq {

namespace loop {
class Platform;
}
namespace front {
class RankingStore;
}

struct Run {
  loop::LoopState loop;
  render::RenderState render;
  game::GameState game;
  effects::EffectsState effects;
  present::ReportState report;
  front::FrontState front;
  front::RankingState ranking;
  base::Rng rng;

  // Set up once at start-up; not part of what a frame changes.
  uint32_t seed = 0;
  base::MusicFiles musicFiles;
  base::Language language = base::Language::English;  // of the ranking file's messages

  // The outside world, none of it owned. loop::AttachPlatform sets the first
  // three: the game reaches the platform only through its sound requests and
  // messages. The ranking file is the front end's.
  loop::Platform* platform = nullptr;
  base::SoundRequests* sound = nullptr;
  base::MessageRequests* messages = nullptr;
  front::RankingStore* rankingStore = nullptr;
};

// A fresh, zeroed run on the heap (it is close to a megabyte).
inline std::unique_ptr<Run> MakeRun() {
  return std::make_unique<Run>();
}

}  // namespace voq
