// A game's reset and clock.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::game {

inline constexpr int32_t kNormalPhaseFrames = 6000;  // the waves before the boss

// Marks every slot of the object, impact and effect tables free. A fresh run's
// zeroed tables would otherwise read as occupied by kind 0.
void FreeObjectTables(Run& run);

// Frees every table, sets the variables of a fresh game and places the first
// four script entries. Does not touch Playing, the scene or the music.
void NewGame(Run& run);

// The first gameplay step of every frame; starts the boss phase after 6000 frames.
void AdvanceGameClock(Run& run);

}  // namespace voq::game
