#include "sdl/presenter.h"

namespace voq::sdl {

void SdlPresenter::Present(const uint8_t* backBuffer, const window::OverlayCanvas& overlays) {
  // Cheap, and always true to the output, also after a move to another display.
  UpdateLayout();
  Show(backBuffer, &overlays, wholePending_);
  wholePending_ = false;
}

void SdlPresenter::Invalidate() {
  wholePending_ = true;
}

const window::WindowLayout& SdlPresenter::Layout() {
  UpdateLayout();
  return layout_;
}

void SdlPresenter::SetScaling(window::Scaling scaling) {
  scaling_ = scaling;
  outputWidth_ = 0;  // the layout is worked out again
}

void SdlPresenter::UpdateLayout() {
  int32_t width = 0;
  int32_t height = 0;
  if (!OutputSize(width, height)) return;
  if (width == outputWidth_ && height == outputHeight_) return;
  outputWidth_ = width;
  outputHeight_ = height;
  layout_ = window::ComputeWindowLayout(width, height, scaling_);
  wholePending_ = true;
}

}  // namespace voq::sdl
