#include "window/picture.h"

#include <cstddef>

#include "render/render_state.h"
#include "window/client_area.h"
#include "window/window_background.h"

namespace voq::window {

namespace {

// The window's background colour around the playfield.

void FillNavy(WindowPicture& out) {
  for (size_t i = 0; i < out.size(); i += 3) {
    out[i] = kNavyR;
    out[i + 1] = kNavyG;
    out[i + 2] = kNavyB;
  }
}

}  // namespace

void ComposeWindowPicture(const uint8_t* backBuffer, WindowPicture& out) {
  FillNavy(out);
  for (int32_t y = 0; y < render::kScreenHeight; ++y) {
    const uint8_t* src = backBuffer + y * render::kScreenWidth * 3;
    uint8_t* dst = out.data() + ((y + kPlayfieldTop) * kClientWidth + kPlayfieldLeft) * 3;
    for (int32_t x = 0; x < render::kScreenWidth; ++x, src += 3, dst += 3) {
      // The frame buffer stores blue, green, red; the picture red, green, blue.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
}

}  // namespace voq::window
