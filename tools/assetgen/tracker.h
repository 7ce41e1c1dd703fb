// A small tracker: songs are tracks of notes on a grid of sixteenth steps,
// written as text patterns (absolute notes, chord-relative degrees or drum
// hits) and played by instruments with their own oscillators, filters and
// envelopes. A looped song has its tail folded back onto its start, so the
// end runs into the beginning without a seam.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "assetgen/wave_writer.h"

namespace voq::assetgen::tracker {

enum class Timbre {
  Lead,   // two detuned saws and a sub square, vibrato, filter pluck
  Bass,   // saw and square, snappy low-pass envelope
  Pluck,  // thin pulse, quick decay: arpeggios
  Pad,    // three detuned saws, slow swell, dark
  Brass,  // saws whose filter opens on each note like a horn's "bwah"
  Bell,   // two-operator FM on a harmonic ratio: glassy, in tune with the chords
  Kick,   // falling sine with a click
  Snare,  // noise band and a short tone
  HatClosed,
  HatOpen,
  Crash,
  Tom,      // pitched: falling sine
  Timpani,  // pitched: ringing low drum
};

struct Instrument {
  Timbre Kind = Timbre::Lead;
  double Gain = 1.0;
  double Pan = 0.5;       // 0 left, 1 right
  double Reverb = 0.2;    // send to the room
  double Release = 0.08;  // seconds after the note's end (pitched timbres)
};

struct Note {
  size_t Step;   // start, in steps
  double Steps;  // length, in steps
  double Midi;   // pitch (drums ignore it unless pitched)
  double Velocity;
};

struct Track {
  Instrument Inst;
  std::vector<Note> Notes;
};

struct Song {
  int Rate = 8000;
  int Channels = 1;
  int SamplesPerStep = 1000;  // at Rate
  size_t Frames = 0;          // length of the file
  bool Loop = false;          // fold the tail onto the start
  double RoomSize = 0.5;      // 0..1, the reverb's decay
  double Peak = 0.9;
  std::vector<Track> Tracks;
};

// Writing songs: bars of 16 steps; patterns hold one token per step.
class SongBuilder {
 public:
  explicit SongBuilder(Song base) : song_(std::move(base)) {}

  int AddTrack(const Instrument& inst);

  // Tokens: a note name with octave ("C4", "F#5", "Bb3"); "." holds the note
  // before; "-" rests.
  void Melody(int track, int bar, std::string_view pattern, double velocity = 1.0,
              int transpose = 0);
  // Tokens are chord degrees: "R" root, "3" third, "5" fifth, "7" seventh,
  // "8" octave, each optionally followed by "^" (an octave up) or "_" (down);
  // "." holds and "-" rests. chord: "Dm", "Bb", "A7", "C#dim", "Fmaj7".
  void ChordPattern(int track, int bar, std::string_view pattern, std::string_view chord,
                    int octave, double velocity = 1.0);
  // Every tone of the chord held for `bars` bars.
  void HoldChord(int track, int bar, int bars, std::string_view chord, int octave,
                 double velocity = 1.0);
  // One character per step: "x" hit, "X" accented hit, "o" soft hit, "." nothing.
  void Hits(int track, int bar, std::string_view pattern, double midi = 60.0);

  const Song& Result() const { return song_; }

 private:
  void AddNotes(int track, size_t firstStep, const std::vector<double>& pitches,
                std::string_view pattern, double velocity);
  Song song_;
};

// The song as 8-bit PCM in its own rate and channel count.
PcmWave RenderSong(const Song& song);

}  // namespace voq::assetgen::tracker
