// Sound through SDL2_mixer: the effects as chunks mixed on many channels, the
// built-in music resampled by our own filter in the mixer's music hook, and a
// player's music file as one Mix_Music. Nothing here may take the game down:
// a missing device, a bad file or any mixer error just leaves that sound out.
#include "sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "assets/assets.h"
#include "audio/music_resampler.h"
#include "audio/wave_format.h"
#include "base/sound.h"

namespace voq::sdl {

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
    const audio::WaveReader read = [f](uint64_t offset, uint8_t* out, size_t n) -> size_t {
      if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return 0;
      return std::fread(out, 1, n, f);
    };
    audio::WaveFormat format;
    ok = size > 0 && audio::ParseWave(static_cast<uint64_t>(size), read, format);
  }
  std::fclose(f);
  return ok;
}

SDL_RWops* OpenBlob(const assets::Blob& blob) {
  if (blob.Data == nullptr || blob.Size == 0) return nullptr;
  return SDL_RWFromConstMem(blob.Data, static_cast<int>(blob.Size));
}

// A built-in track as the sound thread plays it. The game's thread fills a
// voice the sound thread does not hold and hands it over through the music
// hook, which the mixer swaps under its lock; after that only the sound
// thread moves the cursor.
struct BuiltinVoice {
  audio::MusicCursor Cursor;
  std::atomic<int32_t>* Volume = nullptr;
  std::atomic<bool>* Paused = nullptr;
  std::atomic<bool> Done{false};
};

void SDLCALL MixBuiltinMusic(void* data, Uint8* stream, int length) {
  auto& voice = *static_cast<BuiltinVoice*>(data);
  // The stream comes silent; a held track leaves it so.
  if (voice.Paused->load(std::memory_order_relaxed)) return;
  audio::RenderMusic(voice.Cursor, voice.Volume->load(std::memory_order_relaxed),
                     reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
  voice.Done.store(voice.Cursor.Finished(), std::memory_order_relaxed);
}

// Our filter writes 16-bit stereo, the format asked for; the rate is the device's.
bool TakesResampledMusic(int& rate) {
  Uint16 format = 0;
  int channels = 0;
  return Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS &&
         channels == kDeviceChannels && rate > 0;
}

}  // namespace

struct SdlAudio::Impl {
  std::array<Mix_Chunk*, base::kSfxCount> effects{};
  // Each built-in track, resampled by us, or as a Mix_Music should the
  // device's rate defeat our filter.
  std::array<audio::MusicTrack, kBuiltinMusicCount> tracks;
  std::array<Mix_Music*, kBuiltinMusicCount> builtin{};
  Mix_Music* fileMusic = nullptr;  // an optional music file, while it plays
  std::array<BuiltinVoice, 2> voices;
  BuiltinVoice* hooked = nullptr;  // the voice the sound thread plays, if any
  std::atomic<int32_t> musicVolume{0};
  std::atomic<bool> musicPaused{false};

  int deviceRate = 0;  // output frames a second

  void LoadAssets() {
    for (int32_t i = 0; i < base::kSfxCount; ++i) {
      audio::WaveFormat format;
      const assets::Blob blob = assets::SoundEffectWave(i);
      if (!audio::ParseWave(blob.Data, blob.Size, format)) continue;
      if (SDL_RWops* rw = OpenBlob(blob)) effects[static_cast<size_t>(i)] = Mix_LoadWAV_RW(rw, 1);
    }
    int rate = 0;
    const bool resampled = TakesResampledMusic(rate);
    deviceRate = rate;
    for (int i = 0; i < kBuiltinMusicCount; ++i) {
      const auto at = static_cast<size_t>(i);
      const assets::Blob blob = assets::BuiltinMusicWave(static_cast<base::BuiltinMusic>(i));
      if (resampled && blob.Data != nullptr &&
          tracks[at].Load(blob.Data, blob.Size, static_cast<uint32_t>(rate))) {
        continue;
      }
      if (SDL_RWops* rw = OpenBlob(blob)) {
        // The embedded bytes live as long as the program, as the mixer needs.
        builtin[at] = Mix_LoadMUSType_RW(rw, MUS_WAV, 1);
      }
    }
    for (BuiltinVoice& voice : voices) {
      voice.Volume = &musicVolume;
      voice.Paused = &musicPaused;
    }
  }

  void PlayTrack(size_t track, bool loop, uint64_t fromFrame = 0) {
    BuiltinVoice& voice = hooked == &voices[0] ? voices[1] : voices[0];
    voice.Cursor = {&tracks[track], fromFrame, loop};
    voice.Done.store(false);
    Mix_HookMusic(MixBuiltinMusic, &voice);
    hooked = &voice;
  }

  void StopTrack() {
    if (hooked == nullptr) return;
    Mix_HookMusic(nullptr, nullptr);  // back to the mixer's own music, silent now
    hooked = nullptr;
  }

  void DropFileMusic() {
    if (fileMusic == nullptr) return;
    Mix_FreeMusic(fileMusic);  // halts it first if it is playing
    fileMusic = nullptr;
  }

  void FreeAll() {
    Mix_HaltChannel(-1);
    StopTrack();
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

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open() {
  if (impl_ != nullptr) return true;
  // A player's music file may be of any rate, resampled all the time it
  // plays. libsamplerate's medium filter keeps its images about 54 dB under
  // the music (the best one 57 dB) at three quarters of the cost. A user's
  // SDL_AUDIO_RESAMPLING_MODE still wins. (The built-in tracks take our own.)
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, "medium", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceBufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMixChannels);
  impl_ = std::make_unique<Impl>();
  impl_->LoadAssets();
  SetLevels(levels_);
  return true;
}

void SdlAudio::Close() {
  if (impl_ == nullptr) return;
  impl_->FreeAll();
  impl_.reset();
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
  impl_->StopTrack();
  Mix_HaltMusic();
  impl_->DropFileMusic();
  if (!IsPlayableWaveFile(path)) return;
  impl_->fileMusic = Mix_LoadMUS(path.c_str());
  if (impl_->fileMusic != nullptr && Mix_PlayMusic(impl_->fileMusic, LoopCount(loop)) != 0) {
    impl_->DropFileMusic();
  }
}

void SdlAudio::PlayBuiltinMusic(base::BuiltinMusic music, bool loop) {
  if (impl_ == nullptr) return;
  const auto track = static_cast<size_t>(music);
  Mix_HaltMusic();
  impl_->DropFileMusic();
  if (impl_->tracks[track].Loaded()) {
    impl_->PlayTrack(track, loop);
    return;
  }
  impl_->StopTrack();
  if (Mix_Music* m = impl_->builtin[track]) Mix_PlayMusic(m, LoopCount(loop));
}

namespace {

// Where a music that began micros ago stands now: seconds into it (round
// its length when it loops); a negative answer for one played once and over.
double PlaceInMusic(uint64_t micros, double length, bool loop) {
  double seconds = static_cast<double>(micros) / 1e6;
  if (length <= 0.0) return seconds;
  if (loop) return std::fmod(seconds, length);
  return seconds < length ? seconds : -1.0;
}

// A mixer music started part-way; one played once and over stays silent.
void PlayMixerMusicFrom(Mix_Music* music, bool loop, uint64_t micros) {
  const double at = PlaceInMusic(micros, Mix_MusicDuration(music), loop);
  if (at < 0.0 || Mix_PlayMusic(music, LoopCount(loop)) != 0) return;
  if (at > 0.0) Mix_SetMusicPosition(at);
}

}  // namespace

void SdlAudio::PlayMusicFrom(const loop::MusicCue& cue, uint64_t micros) {
  if (impl_ == nullptr) return;
  StopMusic();
  if (cue.From == loop::MusicCue::Source::File) {
    if (!IsPlayableWaveFile(cue.Path)) return;
    impl_->fileMusic = Mix_LoadMUS(cue.Path.c_str());
    if (impl_->fileMusic != nullptr) PlayMixerMusicFrom(impl_->fileMusic, cue.Loop, micros);
    return;
  }
  if (cue.From != loop::MusicCue::Source::Builtin) return;
  const auto track = static_cast<size_t>(cue.Builtin);
  const audio::MusicTrack& resampled = impl_->tracks[track];
  if (resampled.Loaded() && resampled.Frames() > 0) {
    uint64_t frame = micros * static_cast<uint64_t>(impl_->deviceRate) / 1000000;
    if (cue.Loop) frame %= resampled.Frames();
    if (cue.Loop || frame < resampled.Frames()) impl_->PlayTrack(track, cue.Loop, frame);
    return;
  }
  if (Mix_Music* m = impl_->builtin[track]) PlayMixerMusicFrom(m, cue.Loop, micros);
}

bool SdlAudio::MusicPlaying() const {
  if (impl_ == nullptr) return false;
  if (impl_->hooked != nullptr) return !impl_->hooked->Done.load();
  return Mix_PlayingMusic() != 0;
}

void SdlAudio::SetLevels(const window::VolumeLevels& levels) {
  levels_ = levels;
  if (impl_ == nullptr) return;
  Mix_Volume(-1, window::MixerVolume(levels.Effects, levels.Muted, MIX_MAX_VOLUME));
  const int32_t music = window::MixerVolume(levels.Music, levels.Muted, kMusicMixerMax);
  Mix_VolumeMusic(music);
  impl_->musicVolume.store(music);
}

void SdlAudio::Pause(bool paused) {
  if (impl_ == nullptr) return;
  impl_->musicPaused.store(paused);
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
  impl_->StopTrack();
  Mix_HaltMusic();
  impl_->DropFileMusic();
}

}  // namespace voq::sdl
