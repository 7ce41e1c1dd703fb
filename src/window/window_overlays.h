// What the window lays over the game's picture, never into it: the caption
// of a paused game over the dimmed picture, or the open menu; the note that
// shows a volume change for a second, the player's short notes, and the
// game's up-arrow pointer while a pad drives it. The caption and the volume
// note are in the game's own sprite font, taken from the sheet; the rest in
// the window's font (overlay_text.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/render_state.h"
#include "window/menu_overlay.h"
#include "window/overlay_canvas.h"
#include "window/session_menu.h"
#include "window/volume.h"

namespace voq::window {

// How long a volume note stays up.
inline constexpr uint64_t kVolumeNoteMicros = 1000000;

// Which change a note shows.
enum class VolumeNote { None, Effects, Music, Mute };

// The note's text for the levels after a change: "effects 7", "music 3",
// "sound off", "sound on".
std::string_view VolumeNoteText(VolumeNote note, const VolumeLevels& levels,
                                std::array<char, 16>& buffer);

// What the window lays over this frame.
struct OverlayState {
  bool Paused = false;
  VolumeNote Note = VolumeNote::None;  // shown with the levels after the change
  VolumeLevels Volume;
  std::string_view Message;           // a short note for the player, shown below the playfield
  const SessionMenu* Menu = nullptr;  // open: drawn in place of the pause
  OptionValues Options;               // for the options screen
  MenuFacts Facts;                    // for the controls screen
  bool PadPointer = false;            // a pad drives: the window draws the game's pointer
  int32_t PointerX = 0;               // the pointer's tip, client pixels
  int32_t PointerY = 0;
  int64_t ReplaySeconds = -1;  // a replay plays: its game's time; below 0 no replay
  bool ReplayFast = false;
};

// The replay's label: "replay 1:23", "replay 12:34 x8" running fast.
std::string_view ReplayClockText(int64_t seconds, bool fast, std::array<char, 24>& buffer);

class WindowOverlays {
 public:
  // Everything state asks for, on a canvas the presenter has just begun.
  void DrawAll(OverlayCanvas& canvas, const render::RenderState& r, const OverlayState& state);

  // The picture dimmed to a third and "paused" across the playfield's middle.
  void DrawPaused(OverlayCanvas& canvas, const render::RenderState& r);
  // A dark box at the playfield's top with the note's text and a ten-step bar.
  void DrawVolumeNote(OverlayCanvas& canvas, const render::RenderState& r, VolumeNote note,
                      const VolumeLevels& levels);
  // The game's pointer with its tip on client pixel (x, y).
  void DrawPadPointer(OverlayCanvas& canvas, int32_t x, int32_t y);
  // In the frame's top left corner, over the navy: the replay's label.
  void DrawReplayClock(OverlayCanvas& canvas, const render::RenderState& r, int64_t seconds,
                       bool fast);

 private:
  // Room for one line of text at twice the font's size.
  static constexpr int32_t kTextScale = 2;
  static constexpr int32_t kMaxChars = 16;
  static constexpr int32_t kGlyphSize = 8 * kTextScale;
  static constexpr int32_t kTextWidth = kMaxChars * kGlyphSize;

  // Lays text out into the image; returns its width in client pixels.
  int32_t RenderText(const render::RenderState& r, std::string_view text);
  void DrawText(OverlayCanvas& canvas, const render::RenderState& r, std::string_view text,
                int32_t centreX, int32_t y);

  std::array<uint8_t, static_cast<size_t>(kTextWidth* kGlyphSize * 4)> text_{};
  MenuOverlay menu_;
};

}  // namespace voq::window
