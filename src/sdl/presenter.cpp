#include "sdl/presenter.h"

#include <utility>

namespace voq::sdl {

void SdlPresenter::Present(const uint8_t* backBuffer) {
  // Cheap, and always true to the output, also after a move to another display.
  UpdateLayout();
  if (overlays_) {
    overlays_->BeginFrame();
    if (hook_) hook_(*overlays_);
  }
  Show(backBuffer, overlays_.get(), wholePending_);
  wholePending_ = false;
}

void SdlPresenter::Invalidate() {
  wholePending_ = true;
}

const window::WindowLayout& SdlPresenter::Layout() {
  UpdateLayout();
  return layout_;
}

void SdlPresenter::SetOverlayHook(OverlayHook hook) {
  hook_ = std::move(hook);
  if (hook_ && !overlays_) overlays_ = std::make_unique<window::OverlayCanvas>();
}

void SdlPresenter::UpdateLayout() {
  int32_t width = 0;
  int32_t height = 0;
  if (!OutputSize(width, height)) return;
  if (width == outputWidth_ && height == outputHeight_) return;
  outputWidth_ = width;
  outputHeight_ = height;
  layout_ = window::ComputeWindowLayout(width, height);
  wholePending_ = true;
}

}  // namespace voq::sdl
