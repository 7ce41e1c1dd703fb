// Presentation through an SDL renderer: the frame goes up as a streaming
// texture and the renderer scales it, nearest, so every pixel stays a solid
// block. The whole window is drawn every frame.
#include <SDL.h>

#include "render/render_state.h"
#include "sdl/presenter.h"
#include "window/window_background.h"
#include "window/window_scaler.h"

namespace voq::sdl {

namespace {

constexpr int32_t kOverlayPitch = window::kOverlayWidth * 4;

struct Rgb {
  uint8_t R, G, B;
};
constexpr Rgb kNavy = {window::kNavyR, window::kNavyG,
                       window::kNavyB};  // the window's background around the playfield
constexpr Rgb kLetterbox = {0, 0, 0};    // full-screen bars outside the client area

class RendererPresenter final : public SdlPresenter {
 public:
  explicit RendererPresenter(SDL_Window* window) : window_(window) {}
  ~RendererPresenter() override;

  bool Create(std::string& error);
  bool OutputSize(int32_t& width, int32_t& height) override;

 protected:
  void Show(const uint8_t* backBuffer, const window::OverlayCanvas* overlays, bool whole) override;

 private:
  void UploadOverlays(const window::OverlayCanvas& overlays);

  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;     // the 320x320 playfield, B G R bytes
  SDL_Texture* overlays_ = nullptr;  // the client area's overlays, made when first drawn
};

RendererPresenter::~RendererPresenter() {
  if (overlays_ != nullptr) SDL_DestroyTexture(overlays_);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

bool RendererPresenter::Create(std::string& error) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error = std::string("no usable renderer: ") + SDL_GetError();
    return false;
  }
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                             render::kScreenWidth, render::kScreenHeight);
  if (frame_ == nullptr) {
    error = std::string("no usable renderer: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  return true;
}

bool RendererPresenter::OutputSize(int32_t& width, int32_t& height) {
  return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
}

void RendererPresenter::UploadOverlays(const window::OverlayCanvas& overlays) {
  if (overlays_ == nullptr) {
    overlays_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  window::kOverlayWidth, window::kOverlayHeight);
    if (overlays_ == nullptr) return;  // the game goes on without its overlays
    SDL_SetTextureBlendMode(overlays_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(overlays_, SDL_ScaleModeNearest);
    // The texture starts with undefined pixels: wipe it once.
    const SDL_Rect rect{0, 0, window::kOverlayWidth, window::kOverlayHeight};
    SDL_UpdateTexture(overlays_, &rect, overlays.Pixels(), kOverlayPitch);
  }
  for (const auto rects : {overlays.Previous(), overlays.Touched()}) {
    for (const window::OverlayRect& r : rects) {
      const SDL_Rect rect = ToSdlRect(r);
      SDL_UpdateTexture(overlays_, &rect, &overlays.At(r.X, r.Y), kOverlayPitch);
    }
  }
}

void RendererPresenter::Show(const uint8_t* backBuffer, const window::OverlayCanvas* overlays,
                             bool /*whole*/) {
  SDL_UpdateTexture(frame_, nullptr, backBuffer, render::kScreenRowBytes);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.R, kLetterbox.G, kLetterbox.B, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  const SDL_Rect client = ToSdlRect(
      window::ScaleClientRect(layout_, {0, 0, window::kClientWidth, window::kClientHeight}));
  SDL_SetRenderDrawColor(renderer_, kNavy.R, kNavy.G, kNavy.B, SDL_ALPHA_OPAQUE);
  SDL_RenderFillRect(renderer_, &client);
  // The playfield's exact place on the client area's scale, edges between
  // pixels and all: the renderer then samples its pixels where the scaler
  // would, at a fill scale too.
  const float step = static_cast<float>(layout_.Width) / window::kClientWidth;
  const float rise = static_cast<float>(layout_.Height) / window::kClientHeight;
  const SDL_FRect playfield{layout_.OffsetX + window::kPlayfieldLeft * step,
                            layout_.OffsetY + window::kPlayfieldTop * rise,
                            render::kScreenWidth * step, render::kScreenHeight * rise};
  SDL_RenderCopyF(renderer_, frame_, nullptr, &playfield);
  if (overlays != nullptr && !(overlays->Empty() && overlays->Previous().empty())) {
    UploadOverlays(*overlays);
    if (overlays_ != nullptr && !overlays->Empty()) {
      SDL_RenderCopy(renderer_, overlays_, nullptr, &client);
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<SdlPresenter> CreateRendererPresenter(SDL_Window* window, std::string& error) {
  auto presenter = std::make_unique<RendererPresenter>(window);
  if (!presenter->Create(error)) return nullptr;
  return presenter;
}

}  // namespace voq::sdl
