// The short notes the window shows the player, each for a moment: a volume
// change with its level (window_overlays.h draws it), and one line of text
// (a screenshot saved, a game kept as a replay, a ranking not saved, the
// settings file's first warning).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/volume.h"
#include "window/window_overlays.h"

namespace voq::window {

// A line of text stays up this long.
inline constexpr uint64_t kTextNoteMicros = 2000000;

struct PlayerNotes {
  VolumeNote Volume = VolumeNote::None;
  uint64_t VolumeUntil = 0;  // microseconds on the platform's clock
  std::string Text;
  uint64_t TextUntil = 0;
};

// The note a volume key shows.
VolumeNote VolumeNoteOf(VolumeKey key);

void ShowVolumeNote(PlayerNotes& notes, VolumeKey key, uint64_t now);
void ShowTextNote(PlayerNotes& notes, std::string text, uint64_t now);
// Takes down what has been up long enough.
void ExpireNotes(PlayerNotes& notes, uint64_t now);
inline bool AnyNoteUp(const PlayerNotes& notes) {
  return notes.Volume != VolumeNote::None || !notes.Text.empty();
}

// A message's first line as a note, or empty when the window's font cannot
// write it (a message in Japanese shows in its box only).
std::string NoteOfMessage(std::string_view text);

}  // namespace voq::window
