// The desktop platform's interface, carried out by its parts (platform_impl.h).
#include "sdl/platform_impl.h"

namespace voq::sdl {

SdlPlatform::SdlPlatform(SdlOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Open(std::string& error) {
  return impl_->Open(error);
}

uint64_t SdlPlatform::NowMicros() {
  return impl_->NowMicros();
}

void SdlPlatform::SleepUntil(uint64_t micros) {
  impl_->clock.SleepUntil(micros);
}

void SdlPlatform::PumpEvents(Run& run) {
  if (impl_->window.IsOpen()) impl_->Pump(run);
}

bool SdlPlatform::HoldsFrames() const {
  return impl_->HoldsFrames();
}

// The events stay queued for the next pump: one event loop.
void SdlPlatform::WaitForEvents(uint64_t untilMicros) {
  const uint64_t now = impl_->NowMicros();
  if (untilMicros <= now) return;
  const uint64_t millis = (untilMicros - now + 999) / 1000;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(millis));
}

void SdlPlatform::PresentFrame(const loop::ShownFrame& frame) {
  if (impl_->window.IsOpen()) impl_->Present(frame);
}

void SdlPlatform::StartEffect(int32_t index) {
  impl_->audio.StartEffect(index);
}

void SdlPlatform::StopEffects() {
  impl_->audio.StopEffects();
}

void SdlPlatform::PlayMusicFile(const std::string& path, bool loop) {
  impl_->audio.PlayMusicFile(path, loop);
}

void SdlPlatform::PlayBuiltinMusic(base::BuiltinMusic music, bool loop) {
  impl_->audio.PlayBuiltinMusic(music, loop);
}

void SdlPlatform::PlayMusicCueFrom(const loop::MusicCue& cue, uint64_t micros) {
  impl_->audio.PlayMusicFrom(cue, micros);
}

void SdlPlatform::StopMusic() {
  impl_->audio.StopMusic();
}

// Before the window opens (the ranking's load message) nothing runs yet and
// the box is shown at once; afterwards it waits for the end of the frame.
void SdlPlatform::ShowMessage(std::string_view text) {
  if (!impl_->window.IsOpen()) {
    ShowMessageBox(nullptr, text);
  } else if (impl_->pendingMessages.Keep(text)) {
    if (std::string note = window::NoteOfMessage(text); !note.empty()) {
      impl_->ShowNote(std::move(note));
    }
  }
}

void SdlPlatform::ShowNote(std::string_view text) {
  impl_->ShowNote(std::string(text));
}

std::string SdlPlatform::TakeReplayChoice() {
  std::string chosen;
  chosen.swap(impl_->replayChoice);
  return chosen;
}

loop::ReplayControls SdlPlatform::TakeReplayControls() {
  return impl_->replayKeys.Take();
}

void SdlPlatform::ShowReplayClock(int64_t seconds, bool fast) {
  (void)fast;  // the window knows the Tab key itself
  impl_->replaySeconds = seconds;
}

void SdlPlatform::ShowPendingMessages() {
  if (!impl_->pendingMessages.Empty()) impl_->pendingMessages.ShowAll(impl_->window.Handle());
}

std::string SdlPlatform::ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return std::string();
  std::string dir(base);
  SDL_free(base);
  return dir;
}

bool SdlPlatform::FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace voq::sdl
