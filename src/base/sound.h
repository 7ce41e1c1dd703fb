// The game's sound effects and music by their numbers, and the one way the
// game asks for them. The shell answers the requests: it knows the sound
// device, the music files beside the game and the built-in waves.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace voq::base {

// The eleven effect waves in the order of the wave list. Any number outside
// 0..99 stops every effect; the game uses StopAll for that.
enum class Sfx : int32_t {
  Shot = 0,
  ShotHit = 1,
  Heb = 2,
  HebHit = 3,
  HitShield = 4,
  Destroy1 = 5,
  Destroy2 = 6,
  Destroy3 = 7,
  Destroy4 = 8,
  Destroy5 = 9,
  DestroyBoss = 10,
  StopAll = -9,
};

inline constexpr int32_t kSfxCount = 11;

// Zero or below stops the music; 1..7 the boss stages' music (its file, else
// the built-in boss track); 8 the ending's file; 9 the title jingle once; 10
// the ranking loop; above 10 nothing.
enum class Music : int32_t {
  Stop = -1,
  Boss1 = 1,
  Boss2 = 2,
  Boss3 = 3,
  Boss4 = 4,
  Boss5 = 5,
  Boss6 = 6,
  Boss7 = 7,
  Ending = 8,
  Title = 9,
  Ranking = 10,
};

// The three music waves built into the program, played when no music file
// stands in for them.
enum class BuiltinMusic { BossDefault, Title, Ranking };

// Slot 0 "DUMMY", 1..7 the boss stages' files, 8 the ending's: full paths, or
// empty where no file exists.
inline constexpr int32_t kMusicSlots = 9;
using MusicFiles = std::array<std::string, kMusicSlots>;

// Where the game's sound requests go. Neither reports an error.
class SoundRequests {
 public:
  virtual void PlaySfx(Sfx sfx) = 0;
  virtual void PlayMusic(Music music) = 0;

 protected:
  ~SoundRequests() = default;
};

// The game's calls: a run without an outside world (a test) stays silent.
inline void PlaySfx(SoundRequests* sound, Sfx sfx) {
  if (sound != nullptr) sound->PlaySfx(sfx);
}

inline void PlayMusic(SoundRequests* sound, Music music) {
  if (sound != nullptr) sound->PlayMusic(music);
}

}  // namespace voq::base
