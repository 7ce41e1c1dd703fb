// Sound through SDL2_mixer: the effects as chunks mixed on many channels, the
// music as one Mix_Music at a time. Nothing here may take the game down: a
// missing device, a bad file or any mixer error just leaves that sound out.
#include "shell/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>

#include "base/sound.h"
#include "shell/assets.h"
#include "shell/wave_format.h"

namespace voq::shell {

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kDeviceChannels = 2;
// About 20 ms at 48 kHz: short enough that a shot sounds with its frame.
constexpr int kDeviceBufferFrames = 1024;
// Shots every third frame, a hit sound per frame and up to five explosions per
// kill, each ringing for up to two seconds: 64 voices never run out, so no
// sound is ever cut short to make room.
constexpr int kMixChannels = 64;
// The music sits a little under the effects: its default level 8 gives
// five eighths of the mixer's full volume.
constexpr int32_t kMusicMixerMax = 125;
constexpr int kBuiltinMusicCount = 3;

int LoopCount(bool loop) {
  return loop ? -1 : 1;
}

// The optional music files are checked before the mixer sees them: only a
// sane WAVE file whose chunks all lie inside it gets through.
bool IsPlayableWaveFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bool ok = false;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    const WaveReader read = [f](uint64_t offset, uint8_t* out, size_t n) -> size_t {
      if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return 0;
      return std::fread(out, 1, n, f);
    };
    WaveFormat format;
    ok = size > 0 && ParseWave(static_cast<uint64_t>(size), read, format);
  }
  std::fclose(f);
  return ok;
}

SDL_RWops* OpenBlob(const assets::Blob& blob) {
  if (blob.Data == nullptr || blob.Size == 0) return nullptr;
  return SDL_RWFromConstMem(blob.Data, static_cast<int>(blob.Size));
}

}  // namespace

struct SdlAudio::Impl {
  std::array<Mix_Chunk*, base::kSfxCount> effects{};
  std::array<Mix_Music*, kBuiltinMusicCount> builtin{};
  Mix_Music* fileMusic = nullptr;  // an optional music file, while it plays

  void LoadAssets() {
    for (int32_t i = 0; i < base::kSfxCount; ++i) {
      WaveFormat format;
      const assets::Blob blob = assets::SoundEffectWave(i);
      if (!ParseWave(blob.Data, blob.Size, format)) continue;
      if (SDL_RWops* rw = OpenBlob(blob)) effects[static_cast<size_t>(i)] = Mix_LoadWAV_RW(rw, 1);
    }
    for (int i = 0; i < kBuiltinMusicCount; ++i) {
      // The embedded bytes live as long as the program, as the mixer needs.
      const assets::Blob blob = assets::BuiltinMusicWave(static_cast<BuiltinMusic>(i));
      if (SDL_RWops* rw = OpenBlob(blob)) {
        builtin[static_cast<size_t>(i)] = Mix_LoadMUSType_RW(rw, MUS_WAV, 1);
      }
    }
  }

  void DropFileMusic() {
    if (fileMusic == nullptr) return;
    Mix_FreeMusic(fileMusic);  // halts it first if it is playing
    fileMusic = nullptr;
  }

  void FreeAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    DropFileMusic();
    for (Mix_Chunk*& c : effects) {
      if (c != nullptr) Mix_FreeChunk(c);
      c = nullptr;
    }
    for (Mix_Music*& m : builtin) {
      if (m != nullptr) Mix_FreeMusic(m);
      m = nullptr;
    }
  }
};

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open() {
  if (impl_ != nullptr) return true;
  // Our waves are 8 and 11 kHz, resampled all the time the music plays.
  // libsamplerate's medium filter keeps its images about 54 dB under the
  // music (the best one 57 dB) at three quarters of the cost: the best one
  // alone took 1.5% of a core. A user's SDL_AUDIO_RESAMPLING_MODE still wins.
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, "medium", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceBufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMixChannels);
  impl_ = new Impl;
  impl_->LoadAssets();
  SetLevels(levels_);
  return true;
}

void SdlAudio::Close() {
  if (impl_ == nullptr) return;
  impl_->FreeAll();
  delete impl_;
  impl_ = nullptr;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::StartEffect(int32_t index) {
  if (impl_ == nullptr || index < 0 || index >= base::kSfxCount) return;
  Mix_Chunk* chunk = impl_->effects[static_cast<size_t>(index)];
  // On a free channel of its own, so it overlaps whatever sounds already.
  if (chunk != nullptr) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::StopEffects() {
  if (impl_ != nullptr) Mix_HaltChannel(-1);
}

void SdlAudio::PlayMusicFile(const std::string& path, bool loop) {
  if (impl_ == nullptr) return;
  Mix_HaltMusic();
  impl_->DropFileMusic();
  if (!IsPlayableWaveFile(path)) return;
  impl_->fileMusic = Mix_LoadMUS(path.c_str());
  if (impl_->fileMusic != nullptr && Mix_PlayMusic(impl_->fileMusic, LoopCount(loop)) != 0) {
    impl_->DropFileMusic();
  }
}

void SdlAudio::PlayBuiltinMusic(BuiltinMusic music, bool loop) {
  if (impl_ == nullptr) return;
  Mix_Music* m = impl_->builtin[static_cast<size_t>(music)];
  Mix_HaltMusic();
  impl_->DropFileMusic();
  if (m != nullptr) Mix_PlayMusic(m, LoopCount(loop));
}

void SdlAudio::SetLevels(const VolumeLevels& levels) {
  levels_ = levels;
  if (impl_ == nullptr) return;
  Mix_Volume(-1, MixerVolume(levels.Effects, levels.Muted, MIX_MAX_VOLUME));
  Mix_VolumeMusic(MixerVolume(levels.Music, levels.Muted, kMusicMixerMax));
}

void SdlAudio::Pause(bool paused) {
  if (impl_ == nullptr) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void SdlAudio::StopMusic() {
  if (impl_ == nullptr) return;
  Mix_HaltMusic();
  impl_->DropFileMusic();
}

}  // namespace voq::shell
