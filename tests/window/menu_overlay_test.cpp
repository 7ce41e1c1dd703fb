#include "window/menu_overlay.h"

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "window/player_notes.h"

namespace voq::window {
namespace {

TEST(PathAsTyped, TheHomeFolderBecomesATilde) {
  struct Case {
    std::string_view path, home, typed;
  };
  const Case cases[] = {
      {"/home/ann/.local/share/voq", "/home/ann", "~/.local/share/voq"},
      {"/home/ann/.local/share/voq", "/home/ann/", "~/.local/share/voq"},
      {"/home/anna/voq", "/home/ann", "/home/anna/voq"},  // a neighbour's folder
      {"/data/voq", "/home/ann", "/data/voq"},
      {"/data/voq", "", "/data/voq"},
      {"/data/voq", "/", "/data/voq"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathAsTyped(c.path, c.home), c.typed) << c.path << " in " << c.home;
}

bool HasGlyph(char c) {
  const assets::Blob font = assets::WindowFontRows();
  const size_t at = static_cast<size_t>((c - assets::kWindowFontFirst) * assets::kWindowGlyphSize);
  for (int32_t row = 0; row < assets::kWindowGlyphSize; ++row) {
    if (font.Data[at + static_cast<size_t>(row)] != 0) return true;
  }
  return false;
}

TEST(WindowFont, WritesEveryMarkTheWindowsTextsUse) {
  ASSERT_EQ(assets::WindowFontRows().Size,
            static_cast<size_t>(assets::kWindowFontCount * assets::kWindowGlyphSize));
  for (const char c : std::string_view("0123456789azAZ-/~[]()+=<>?!.,:'_")) {
    EXPECT_TRUE(HasGlyph(c)) << c;
  }
  EXPECT_FALSE(HasGlyph(' '));
  // Lower and upper case are one glyph, as in the game's own font.
  const assets::Blob font = assets::WindowFontRows();
  for (int32_t row = 0; row < assets::kWindowGlyphSize; ++row) {
    const size_t q = static_cast<size_t>(('q' - assets::kWindowFontFirst) * 8 + row);
    const size_t upperQ = static_cast<size_t>(('Q' - assets::kWindowFontFirst) * 8 + row);
    EXPECT_EQ(font.Data[q], font.Data[upperQ]);
  }
}

TEST(PlayerNotes, EachNoteGoesWhenItsTimeIsUp) {
  PlayerNotes notes;
  ShowVolumeNote(notes, VolumeKey::MusicUp, 1000);
  ShowTextNote(notes, "screenshot saved: voq-1.png", 1000);
  EXPECT_EQ(notes.Volume, VolumeNote::Music);
  ExpireNotes(notes, 1000 + kVolumeNoteMicros);
  EXPECT_EQ(notes.Volume, VolumeNote::None);
  EXPECT_TRUE(AnyNoteUp(notes));
  ExpireNotes(notes, 1000 + kTextNoteMicros - 1);
  EXPECT_EQ(notes.Text, "screenshot saved: voq-1.png");
  ExpireNotes(notes, 1000 + kTextNoteMicros);
  EXPECT_FALSE(AnyNoteUp(notes));
}

TEST(NoteOfMessage, TakesTheFirstLineTheWindowsFontCanWrite) {
  EXPECT_EQ(NoteOfMessage("The score data could not be written."),
            "The score data could not be written.");
  EXPECT_EQ(NoteOfMessage("First line.\r\nSecond line."), "First line.");
  EXPECT_EQ(NoteOfMessage("First line.\rSecond line."), "First line.");
  EXPECT_EQ(NoteOfMessage("\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"), "");
}

}  // namespace
}  // namespace voq::window
