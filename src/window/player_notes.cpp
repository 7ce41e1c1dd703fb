#include "window/player_notes.h"

#include <utility>

namespace voq::window {

VolumeNote VolumeNoteOf(VolumeKey key) {
  switch (key) {
    case VolumeKey::EffectsDown:
    case VolumeKey::EffectsUp:
      return VolumeNote::Effects;
    case VolumeKey::MusicDown:
    case VolumeKey::MusicUp:
      return VolumeNote::Music;
    case VolumeKey::Mute:
      break;
  }
  return VolumeNote::Mute;
}

void ShowVolumeNote(PlayerNotes& notes, VolumeKey key, uint64_t now) {
  notes.Volume = VolumeNoteOf(key);
  notes.VolumeUntil = now + kVolumeNoteMicros;
}

void ShowTextNote(PlayerNotes& notes, std::string text, uint64_t now) {
  notes.Text = std::move(text);
  notes.TextUntil = now + kTextNoteMicros;
}

void ExpireNotes(PlayerNotes& notes, uint64_t now) {
  if (notes.Volume != VolumeNote::None && now >= notes.VolumeUntil) notes.Volume = VolumeNote::None;
  if (!notes.Text.empty() && now >= notes.TextUntil) notes.Text.clear();
}

std::string NoteOfMessage(std::string_view text) {
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  for (const char c : line) {
    if (c < ' ' || c > '~') return {};
  }
  return std::string(line);
}

}  // namespace voq::window
