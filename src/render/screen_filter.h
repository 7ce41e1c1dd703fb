// Whole-picture transforms of BackBuffer, selected by mode number: clears,
// halving, blurs, fire and the warning flash.
#pragma once

#include <cstdint>

#include "render/render_state.h"

namespace voq::render {

// The modes by number. Mode 0 and every number without a filter of its own
// clear the whole picture; the band filters work on rows firstRow and on.
inline constexpr int32_t kFilterClear = 0;
inline constexpr int32_t kFilterHalve = 1;   // every channel halved, which leaves trails
inline constexpr int32_t kFilterSmear = 32;  // each pixel blended with its left and right
inline constexpr int32_t kFilterBlur = 64;
inline constexpr int32_t kFilterQuarterBlurWrap = 65;
inline constexpr int32_t kFilterDarkQuarterBlurWrap = 66;
inline constexpr int32_t kFilterBlurWrap = 67;
inline constexpr int32_t kFilterBrightBlurWrap = 68;
inline constexpr int32_t kFilterBlurLow7Bits = 70;
inline constexpr int32_t kFilterWarning = 81;  // blue and green halved, red inverted
inline constexpr int32_t kFilterClearRows = 99;
inline constexpr int32_t kFilterFire = 133;

void ApplyScreenFilter(RenderState& r, int32_t mode, int32_t firstRow, int32_t rowCount);

// The blurs, the fire and the warning flash come in two builds of the same
// rule: one on 16-byte vectors where the target has SSE2, and a portable one
// that every target has. ApplyScreenFilter takes the vector one when it
// exists; tests and benchmarks name the path to hold both to the rule.
// Vector falls back to the portable path where there is no vector one.
enum class FilterPath : uint8_t { Portable, Vector };

void ApplyScreenFilterBy(FilterPath path, RenderState& r, int32_t mode, int32_t firstRow,
                         int32_t rowCount);

}  // namespace voq::render
