#include "window/window_overlays.h"

#include <algorithm>
#include <cstdio>

#include "assets/assets.h"
#include "render/text.h"
#include "window/client_area.h"

namespace voq::window {

namespace {

using render::kCellSize;
using render::kCellsPerSheetRow;
constexpr uint8_t kPausedDim = 170;  // the frame shows at a third of its brightness
constexpr int32_t kFieldCentreX = kPlayfieldLeft + render::kScreenWidth / 2;
constexpr int32_t kFieldCentreY = kPlayfieldTop + render::kScreenHeight / 2;
// The note sits in the playfield's top rows, above where enemies come in.
constexpr int32_t kNoteTop = kPlayfieldTop + 12;
constexpr int32_t kNotePadding = 8;
constexpr int32_t kBarStepWidth = 10;
constexpr int32_t kBarHeight = 6;
constexpr int32_t kBarGap = 2;
constexpr OverlayPixel kNoteBox = {0, 0, 48, 200};
constexpr OverlayPixel kBarOn = {255, 255, 255, 255};
constexpr OverlayPixel kBarOff = {80, 80, 120, 255};
// The replay's label sits in the navy above the playfield.
constexpr int32_t kReplayLabelLeft = 8;
constexpr int32_t kReplayLabelTop = 8;

int32_t NoteLevel(VolumeNote note, const VolumeLevels& levels) {
  if (levels.Muted) return 0;
  return note == VolumeNote::Music ? levels.Music : levels.Effects;
}

}  // namespace

std::string_view VolumeNoteText(VolumeNote note, const VolumeLevels& levels,
                                std::array<char, 16>& buffer) {
  int n = 0;
  switch (note) {
    case VolumeNote::Effects:
      n = std::snprintf(buffer.data(), buffer.size(), "effects %d", levels.Effects);
      break;
    case VolumeNote::Music:
      n = std::snprintf(buffer.data(), buffer.size(), "music %d", levels.Music);
      break;
    case VolumeNote::Mute:
      return levels.Muted ? "sound off" : "sound on";
    case VolumeNote::None:
      return {};
  }
  return {buffer.data(), static_cast<size_t>(std::clamp(n, 0, 15))};
}

int32_t WindowOverlays::RenderText(const render::RenderState& r, std::string_view text) {
  text = text.substr(0, kMaxChars);
  const int32_t width = static_cast<int32_t>(text.size()) * kGlyphSize;
  std::fill(text_.begin(), text_.end(), uint8_t{0});
  for (size_t i = 0; i < text.size(); ++i) {
    const int32_t glyph = render::FontGlyphs[static_cast<uint8_t>(text[i])];
    if (glyph == 0) continue;
    const int32_t sx = glyph % kCellsPerSheetRow * kCellSize;
    const int32_t sy = glyph / kCellsPerSheetRow * kCellSize;
    for (int32_t y = 0; y < kGlyphSize; ++y) {
      for (int32_t x = 0; x < kGlyphSize; ++x) {
        const size_t from = static_cast<size_t>(
            ((sy + y / kTextScale) * render::kSheetWidth + sx + x / kTextScale) * 3);
        const uint8_t b = r.SpriteSheet[from];
        const uint8_t g = r.SpriteSheet[from + 1];
        const uint8_t red = r.SpriteSheet[from + 2];
        if ((b | g | red) == 0) continue;  // black is the font's transparent colour
        uint8_t* to =
            &text_[static_cast<size_t>((y * width + static_cast<int32_t>(i) * kGlyphSize + x) * 4)];
        to[0] = red;
        to[1] = g;
        to[2] = b;
        to[3] = 255;
      }
    }
  }
  return width;
}

void WindowOverlays::DrawText(OverlayCanvas& canvas, const render::RenderState& r,
                              std::string_view text, int32_t centreX, int32_t y) {
  const int32_t width = RenderText(r, text);
  if (width > 0) canvas.Draw(text_.data(), width, kGlyphSize, centreX - width / 2, y);
}

void WindowOverlays::DrawAll(OverlayCanvas& canvas, const render::RenderState& r,
                             const OverlayState& state) {
  if (state.Menu != nullptr && IsMenuOpen(*state.Menu)) {
    menu_.Draw(canvas, *state.Menu, state.Options, state.Facts);
  } else if (state.Paused) {
    DrawPaused(canvas, r);
  }
  if (state.Note != VolumeNote::None) DrawVolumeNote(canvas, r, state.Note, state.Volume);
  menu_.DrawNote(canvas, state.Message);
  if (state.PadPointer) DrawPadPointer(canvas, state.PointerX, state.PointerY);
  if (state.ReplaySeconds >= 0) DrawReplayClock(canvas, r, state.ReplaySeconds, state.ReplayFast);
}

std::string_view ReplayClockText(int64_t seconds, bool fast, std::array<char, 24>& buffer) {
  const int n = std::snprintf(buffer.data(), buffer.size(), "replay %lld:%02lld%s",
                              static_cast<long long>(seconds / 60),
                              static_cast<long long>(seconds % 60), fast ? " x8" : "");
  return {buffer.data(), static_cast<size_t>(std::clamp(n, 0, int(buffer.size()) - 1))};
}

void WindowOverlays::DrawReplayClock(OverlayCanvas& canvas, const render::RenderState& r,
                                     int64_t seconds, bool fast) {
  std::array<char, 24> buffer{};
  const std::string_view text = ReplayClockText(seconds, fast, buffer);
  const int32_t width = static_cast<int32_t>(text.size()) * kGlyphSize;
  canvas.Fill(
      {kReplayLabelLeft, kReplayLabelTop, width + 2 * kNotePadding, kGlyphSize + kNotePadding},
      kNoteBox);
  DrawText(canvas, r, text, kReplayLabelLeft + kNotePadding + width / 2,
           kReplayLabelTop + kNotePadding / 2);
}

void WindowOverlays::DrawPaused(OverlayCanvas& canvas, const render::RenderState& r) {
  canvas.Dim({0, 0, kClientWidth, kClientHeight}, kPausedDim);
  DrawText(canvas, r, "paused", kFieldCentreX, kFieldCentreY - kGlyphSize / 2);
  menu_.DrawPauseHint(canvas, kFieldCentreX, kFieldCentreY + kGlyphSize);
}

void WindowOverlays::DrawVolumeNote(OverlayCanvas& canvas, const render::RenderState& r,
                                    VolumeNote note, const VolumeLevels& levels) {
  std::array<char, 16> buffer{};
  const std::string_view text = VolumeNoteText(note, levels, buffer);
  if (text.empty()) return;
  const int32_t barWidth = kVolumeMax * kBarStepWidth;
  const int32_t textWidth = static_cast<int32_t>(text.size()) * kGlyphSize;
  const int32_t boxWidth = std::max(barWidth, textWidth) + 2 * kNotePadding;
  const int32_t boxHeight = kGlyphSize + kBarHeight + 3 * kNotePadding;
  canvas.Fill({kFieldCentreX - boxWidth / 2, kNoteTop, boxWidth, boxHeight}, kNoteBox);
  DrawText(canvas, r, text, kFieldCentreX, kNoteTop + kNotePadding);
  const int32_t level = NoteLevel(note, levels);
  const int32_t barY = kNoteTop + 2 * kNotePadding + kGlyphSize;
  for (int32_t step = 0; step < kVolumeMax; ++step) {
    const int32_t x = kFieldCentreX - barWidth / 2 + step * kBarStepWidth;
    canvas.Fill({x, barY, kBarStepWidth - kBarGap, kBarHeight}, step < level ? kBarOn : kBarOff);
  }
}

void WindowOverlays::DrawPadPointer(OverlayCanvas& canvas, int32_t x, int32_t y) {
  const assets::RgbaImage image = assets::CursorImage();
  canvas.Draw(image.Pixels, image.Width, image.Height, x - image.HotX, y - image.HotY);
}

}  // namespace voq::window
