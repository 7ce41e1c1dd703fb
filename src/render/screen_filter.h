// Whole-picture transforms of BackBuffer, selected by mode number: clears,
// halving, blurs, fire and the warning flash.
#pragma once

#include <cstdint>

#include "render/render_state.h"

namespace voq::render {

void ApplyScreenFilter(RenderState& r, ScreenFilter mode, int32_t firstRow, int32_t rowCount);

// The blurs, the fire and the warning flash come in two builds of the same
// rule: one on 16-byte vectors where the target has SSE2, and a portable one
// that every target has. ApplyScreenFilter takes the vector one when it
// exists; tests and benchmarks name the path to hold both to the rule.
// Vector falls back to the portable path where there is no vector one.
enum class FilterPath : uint8_t { Portable, Vector };

void ApplyScreenFilterBy(FilterPath path, RenderState& r, ScreenFilter mode, int32_t firstRow,
                         int32_t rowCount);

}  // namespace voq::render
