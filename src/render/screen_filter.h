// Whole-picture transforms of BackBuffer, selected by mode number: clears,
// halving, blurs, fire and the warning flash.
#pragma once

#include <cstdint>

#include "render/render_state.h"

namespace voq::render {

void ApplyScreenFilter(RenderState& r, int32_t mode, int32_t firstRow, int32_t rowCount);

}  // namespace voq::render
