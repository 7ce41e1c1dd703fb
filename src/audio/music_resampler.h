// The built-in music played at the sound device's rate, resampled as it
// plays. Our tracks are 8-bit waves at 8 kHz; a general-purpose resampler
// working on them all the time they sound cost more than the rest of the
// game. The rates' ratio is a fixed fraction, so a windowed-sinc filter split
// into one short set of integer taps per output phase does the same work
// with a multiply-add per tap. What it leaves above the track's band lies
// more than 80 dB under the music.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace voq::audio {

// Input taps per output sample: the filter reaches this many source samples.
inline constexpr int32_t kResamplerTaps = 96;

class MusicTrack {
 public:
  // From a complete 8-bit unsigned PCM WAVE file of one or two channels, for
  // a device at outRate at least the wave's rate. False for any other kind
  // of wave, or rates whose fraction needs too many phases.
  bool Load(const uint8_t* wave, size_t size, uint32_t outRate);

  // Whether a Load has succeeded.
  bool Loaded() const { return channels_ != 0; }
  int32_t Channels() const { return channels_; }
  // Output frames from the first sample to the last, where a loop wraps.
  uint64_t Frames() const { return frames_; }
  // The 16-bit output sample of a channel at an output frame. A looping
  // track is filtered round its end into its start, so the seam is as smooth
  // as the rest; one played once hears silence past its ends.
  int16_t SampleAt(int32_t channel, uint64_t frame, bool loop) const;

 private:
  int32_t SourceAt(int32_t channel, int64_t index, bool loop) const;

  int32_t channels_ = 0;
  int64_t sourceFrames_ = 0;
  uint64_t frames_ = 0;
  uint32_t up_ = 1;  // output frames per `down_` source frames, in lowest terms
  uint32_t down_ = 1;
  std::vector<std::vector<int16_t>> samples_;  // per channel, centred on zero
  std::vector<int16_t> taps_;                  // up_ phases of kResamplerTaps, Q15
};

// Where a playing track is and how loud, for the sound thread: writes frames
// of 16-bit stereo, scaled by volume (0..128) as the mixer scales its music.
// A track played once leaves silence after its end and reports it finished.
struct MusicCursor {
  const MusicTrack* Track = nullptr;
  uint64_t Frame = 0;
  bool Loop = false;

  bool Finished() const { return Track == nullptr || (!Loop && Frame >= Track->Frames()); }
};

void RenderMusic(MusicCursor& cursor, int32_t volume, int16_t* stereo, size_t frames);

}  // namespace voq::audio
