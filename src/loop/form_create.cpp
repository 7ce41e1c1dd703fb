/*
 * Brings the run to its state before the loop starts: flags, tables, a cleared back buffer, the
 * sprite sheet and the list of music files found beside the program.
 */
#include <algorithm>

#include "assets/assets.h"
#include "front/ranking.h"
#include "game/game.h"
#include "loop/main_loop.h"
#include "loop/platform.h"
#include "render/sprite_sheet.h"
#include "run.h"

namespace voq::loop {

namespace {

constexpr const char* kMusicFileNames[base::kMusicSlots] = {
    "DUMMY",        "musivoq1.wav", "musivoq2.wav", "musivoq3.wav", "musivoq4.wav",
    "musivoq5.wav", "musivoq6.wav", "musivoq7.wav", "musivoqE.wav",
};

void BuildMusicTable(Run& run) {
  run.musicFiles[0] = kMusicFileNames[0];  // never a real file, never tested
  std::string dir = run.platform != nullptr ? run.platform->ExecutableDir() : std::string();
  // An empty directory stays empty, so the names are not turned into paths at the root.
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  for (int32_t slot = 1; slot < base::kMusicSlots; ++slot) {
    std::string path = dir + kMusicFileNames[slot];
    const bool exists = run.platform != nullptr && run.platform->FileExists(path);
    // An empty string marks a slot with no file; without a platform that is every slot from 1 up.
    run.musicFiles[slot] = exists ? std::move(path) : std::string();
  }
}

}  // namespace

void FormCreate(Run& run) {
  run.loop.QuitRequested = false;
  run.loop.LoopPending = true;
  run.loop.Playing = false;
  front::InitGameTables(run);
  game::FreeObjectTables(run);
  std::fill(run.render.BackBuffer.begin(), run.render.BackBuffer.end(), uint8_t{0});
  render::LoadSpriteSheet(run.render, assets::SpriteSheetPixels().Data);
  BuildMusicTable(run);
}

}  // namespace voq::loop
