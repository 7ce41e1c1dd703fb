// Scene 3: the title menu with its glow band and display presets.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "front/front_state.h"
#include "front/menu_point.h"

namespace voq {
struct Run;
}

namespace voq::front {

enum class DisplayPreset { None, Left, Right, Up, Down };

// The display settings a held arrow key selects when the title's action runs.
void ApplyDisplayPreset(Run& run, DisplayPreset preset);

void TitleScene(Run& run);

// Whether the title is showing its menu, which takes the pointer and the click.
bool IsTitleMenuShown(const Run& run);

// The row the menu picks for the pointer's MouseY.
MenuChoice TitleMenuRowAt(int32_t mouseY);

// The middle of a row's caption (one of the three rows).
MenuPoint TitleCaptionCentre(MenuChoice selection);

// The game's name in block letters, [row][column], 255 where a letter is.
inline constexpr int32_t kTitleLogoColumns = 21;
inline constexpr int32_t kTitleLogoRows = 8;
extern const std::array<std::array<uint8_t, kTitleLogoColumns>, kTitleLogoRows> TitleLogoBitmap;

// The production notice along the bottom of the title: 35 characters.
extern const std::string_view TitleCredit;

}  // namespace voq::front
