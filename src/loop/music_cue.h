// What the game's music requests come to: which music the platform plays,
// found from the request and the music files beside the game. The platform
// plays it; a replay viewer running frames unseen keeps it, to start the
// music again part-way when the frames are seen again.
#pragma once

#include <cstdint>
#include <string>

#include "base/sound.h"

namespace voq::loop {

struct MusicCue {
  enum class Source { None, File, Builtin };
  Source From = Source::None;
  std::string Path;  // for a file
  base::BuiltinMusic Builtin = base::BuiltinMusic::BossDefault;
  bool Loop = false;
  bool operator==(const MusicCue&) const = default;
};

// What a request does to the music.
struct MusicChange {
  bool Changes = false;    // false: what plays keeps playing, unrestarted
  bool StopFirst = false;  // the music stops before the new one starts
  MusicCue Next;           // Source::None stops the music
};

// Zero or below stops the music; 1..7 the boss stages' music (its file, else
// the built-in boss track, which goes on unrestarted when the stage before
// had no file either); 8 the ending's file, if any; 9 the title jingle once;
// 10 the ranking loop; above 10 nothing. files may be null (no files).
MusicChange ResolveMusic(base::Music music, const base::MusicFiles* files);

}  // namespace voq::loop
