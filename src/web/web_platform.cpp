#include "web/web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "assets/assets.h"
#include "web/page_bridge.h"
#include "window/client_area.h"
#include "window/window_layout.h"
#include "window/window_scaler.h"

namespace voq::web {

namespace {

// The canvas's bytes are R, G, B, A in memory: a little-endian word with red lowest.
constexpr window::PixelFormat32 kCanvasFormat{0, 8, 16, 0xFF000000u};
constexpr int32_t kEffectCount = 11;
constexpr int32_t kMixerMax = 128;

constexpr base::BuiltinMusic kBuiltinTracks[] = {
    base::BuiltinMusic::BossDefault, base::BuiltinMusic::Title, base::BuiltinMusic::Ranking};

double GainOf(int32_t level, bool muted) {
  return static_cast<double>(window::MixerVolume(level, muted, kMixerMax)) / kMixerMax;
}

}  // namespace

WebPlatform::WebPlatform(WebOptions options)
    : options_(std::move(options)),
      pixels_(static_cast<size_t>(window::kClientWidth * window::kClientHeight)) {
  pause_.Driven = !options_.deliverInput;
  pause_.FocusPause = options_.focusPause;
  overlayState_.Volume = options_.volume;
  if (!options_.sound) return;
  for (int32_t i = 0; i < kEffectCount; ++i) {
    const assets::Blob wave = assets::SoundEffectWave(i);
    OfferWave(SoundKind::Effect, i, wave.Data, wave.Size);
  }
  for (const base::BuiltinMusic music : kBuiltinTracks) {
    const assets::Blob wave = assets::BuiltinMusicWave(music);
    OfferWave(SoundKind::Music, static_cast<int32_t>(music), wave.Data, wave.Size);
  }
}

WebPlatform::~WebPlatform() = default;

uint64_t WebPlatform::NowMicros() {
  return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

void WebPlatform::PumpEvents(Run&) {
  if (overlayState_.Note != window::VolumeNote::None && NowMicros() >= noteUntil_) {
    overlayState_.Note = window::VolumeNote::None;
  }
}

void WebPlatform::PresentFrame(const loop::ShownFrame& frame) {
  last_ = frame;
  const window::WindowPixels out{pixels_.data(), window::kClientWidth, window::kClientWidth,
                                 window::kClientHeight, kCanvasFormat};
  const window::WindowLayout layout{1, 0, 0};
  const uint8_t* backBuffer = frame.Render->BackBuffer.data();
  window::DrawWholeWindow(out, layout, backBuffer);
  overlayState_.Paused = pause_.Paused;
  // The page hides the system's pointer over the canvas: the game's own is
  // drawn where the game sees it, in a replay and the built-in player's run too.
  overlayState_.PadPointer = true;
  overlayState_.PointerX = frame.PointerX;
  overlayState_.PointerY = frame.PointerY;
  canvas_.BeginFrame();
  overlays_.DrawAll(canvas_, *frame.Render, overlayState_);
  window::DrawOverlays(out, layout, backBuffer, canvas_);
  ShowPicture(reinterpret_cast<const uint8_t*>(pixels_.data()));
}

void WebPlatform::ShowStill() {
  if (last_.Render != nullptr) PresentFrame(last_);
}

void WebPlatform::StartEffect(int32_t index) {
  if (options_.sound) web::PlayEffect(index, EffectsGain());
}

void WebPlatform::StopEffects() {
  if (options_.sound) web::StopEffects();
}

void WebPlatform::PlayBuiltinMusic(base::BuiltinMusic music, bool loop) {
  if (options_.sound) web::PlayMusic(static_cast<int32_t>(music), loop, MusicGain());
}

void WebPlatform::StopMusic() {
  if (options_.sound) web::StopMusic();
}

void WebPlatform::ShowMessage(std::string_view text) {
  ShowDialog(text);
}

bool WebPlatform::FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void WebPlatform::FitCanvas() {
  double width = 0;
  double height = 0;
  double ratio = 1;
  ViewportSize(width, height, ratio);
  // The whole scale is one of device pixels, so every frame pixel is a
  // solid block of them however the page is zoomed.
  const window::WindowLayout layout = window::ComputeWindowLayout(
      static_cast<int32_t>(width * ratio), static_cast<int32_t>(height * ratio), options_.scaling);
  // With fill the page scales the picture nearest-neighbour to the size
  // that fits, its shape kept.
  cssScale_ = static_cast<double>(layout.Width) / window::kClientWidth / ratio;
  SizeCanvas(window::kClientWidth * cssScale_, window::kClientHeight * cssScale_);
}

void WebPlatform::MapToClient(double canvasX, double canvasY, int32_t& x, int32_t& y) const {
  x = std::clamp(static_cast<int32_t>(canvasX / cssScale_), 0, window::kClientWidth - 1);
  y = std::clamp(static_cast<int32_t>(canvasY / cssScale_), 0, window::kClientHeight - 1);
}

void WebPlatform::TogglePause() {
  window::TogglePause(pause_);
  SuspendSound(pause_.Paused);
  ShowStill();
}

void WebPlatform::PauseForLostFocus() {
  window::PauseForLostFocus(pause_);
  if (pause_.Paused) SuspendSound(true);
  ShowStill();
}

void WebPlatform::PressVolumeKey(window::VolumeKey key) {
  overlayState_.Volume = window::PressVolumeKey(overlayState_.Volume, key);
  overlayState_.Note = key == window::VolumeKey::Mute ? window::VolumeNote::Mute
                       : key == window::VolumeKey::MusicDown || key == window::VolumeKey::MusicUp
                           ? window::VolumeNote::Music
                           : window::VolumeNote::Effects;
  noteUntil_ = NowMicros() + window::kVolumeNoteMicros;
  if (options_.sound) SetMusicGain(MusicGain());
  if (options_.keepVolume) options_.keepVolume(overlayState_.Volume);
  ShowStill();
}

double WebPlatform::EffectsGain() const {
  return GainOf(overlayState_.Volume.Effects, overlayState_.Volume.Muted);
}

double WebPlatform::MusicGain() const {
  return GainOf(overlayState_.Volume.Music, overlayState_.Volume.Muted);
}

}  // namespace voq::web
