// Setting up the renderer's tables at start-up.
#pragma once

#include <cstdint>

#include "render/render_state.h"

namespace voq::render {

// Copies the sheet's 196608 pixel bytes (storage order) and builds SpriteMask
// by the black rule: 0xFF where all three bytes are 0, else 0x00.
void LoadSpriteSheet(RenderState& r, const uint8_t* pixels);

// Marks sheet pixel `pixel` (y * 256 + x) see-through or drawn, in SpriteMask
// and in the sheet's runs and byte mask the masked copy reads; the entries'
// runs wait for the next IndexSpriteMask, and they draw by the sheet's rows
// until then.
void SetSheetMask(RenderState& r, int32_t pixel, bool transparent);

// Rebuilds the masked copy's runs and byte mask, the sheet's and the
// entries', from the whole of SpriteMask, for a caller that has written
// SpriteMask directly or changed it pixel by pixel.
void IndexSpriteMask(RenderState& r);

// Entry v + 256 of ClampTable holds v clamped to 0..255.
void FillClampTable(RenderState& r);

}  // namespace voq::render
