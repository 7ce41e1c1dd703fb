// Where each picture sits on the 256x256 sprite sheet. Sheet row 0 is the
// first stored row of the bottom-up bitmap; the art is laid out so that
// copying row sy + i to screen row dy + i shows every sprite upright.
#pragma once

#include <array>
#include <cstdint>

#include "render/render_state.h"

namespace voq::render {

struct SpriteRect {
  int32_t X, Y, W, H;
};

// One rectangle a line, as the table is read.
// clang-format off
inline constexpr std::array<SpriteRect, kSpriteEntries> SpriteRects = {{
    {192, 192, 16, 16},  // 0: never drawn on its own
    {144, 16, 16, 16},   // 1..4: player shot, four rotations
    {144, 32, 16, 16},
    {144, 48, 16, 16},
    {144, 64, 16, 16},
    {144, 80, 16, 16},   // 5..16: enemy kinds 1..12 (kind + 4)
    {144, 96, 16, 16},
    {64, 96, 16, 16},
    {32, 16, 48, 32},
    {32, 48, 48, 48},
    {80, 80, 64, 32},
    {32, 96, 32, 80},
    {0, 176, 32, 64},
    {32, 176, 32, 64},
    {80, 16, 64, 64},
    {0, 16, 32, 160},
    {160, 16, 96, 96},   // 16: the boss
    {0, 240, 16, 16},    // 17..20: hit spark
    {16, 240, 16, 16},
    {32, 240, 16, 16},
    {48, 240, 16, 16},
    {64, 112, 32, 32},   // 21..26: fire explosion
    {96, 112, 32, 32},
    {128, 112, 32, 32},
    {160, 112, 32, 32},
    {192, 112, 32, 32},
    {224, 112, 32, 32},
    {64, 144, 32, 32},   // 27..38: warp ring
    {96, 144, 32, 32},
    {128, 144, 32, 32},
    {160, 144, 32, 32},
    {192, 144, 32, 32},
    {224, 144, 32, 32},
    {64, 176, 32, 32},
    {96, 176, 32, 32},
    {128, 176, 32, 32},
    {160, 176, 32, 32},
    {192, 176, 32, 32},
    {224, 176, 32, 32},
    {64, 208, 32, 32},   // 39: soft white ball
    {96, 208, 32, 32},   // 40, 41: the HEB's rings
    {128, 208, 32, 32},
    {160, 208, 32, 32},  // 42..44: logo letters V, O, Q
    {192, 208, 32, 32},
    {224, 208, 32, 32},
    {64, 240, 16, 16},   // 45..50: soft glows, first set
    {80, 240, 16, 16},
    {96, 240, 16, 16},
    {112, 240, 16, 16},
    {128, 240, 16, 16},
    {144, 240, 16, 16},
    {160, 240, 16, 16},  // 51..56: soft glows, second set
    {176, 240, 16, 16},
    {192, 240, 16, 16},
    {208, 240, 16, 16},
    {224, 240, 16, 16},
    {240, 240, 16, 16},
}};
// clang-format on

}  // namespace voq::render
