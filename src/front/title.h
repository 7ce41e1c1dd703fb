// Scene 3: the title menu with its glow band and display presets.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::front {

enum class DisplayPreset { None, Left, Right, Up, Down };

// The display settings a held arrow key selects when the title's action runs.
void ApplyDisplayPreset(Run& run, DisplayPreset preset);

void TitleStep(Run& run);

}  // namespace voq::front
