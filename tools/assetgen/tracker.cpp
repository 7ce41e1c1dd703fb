/*
 * Turns songs written as text patterns into 8-bit PCM. SongBuilder parses notes, chord degrees and
 * drum hits into timed notes on its tracks, and a malformed token ends the program. RenderSong
 * then plays each note through a fresh Voice at kOversample times the song's rate, adding it to a
 * left, a right and a reverb-send signal. These are filtered down to the song's rate, and the send
 * goes through a Room whose output is added to both sides. A looping song gets its tail folded
 * back onto its start, another is cut at its length; levels and 8-bit conversion come last.
 */
#include "assetgen/tracker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assetgen/synth.h"

namespace voq::assetgen::tracker {

namespace {

using namespace synth;

// A pattern token or hit character takes one step, so bar 2 starts at step 32.
constexpr int kStepsPerBar = 16;
// Notes still sounding at the end of this tail are cut off. It exceeds the longest drum, the 2.2 s
// crash.
constexpr double kTailSeconds = 2.5;  // room for releases and the reverb to die away

// Prints with explicit lengths because a string_view need not end in a zero byte. Being noreturn,
// it lets the parsers go on without a fallback value.
[[noreturn]] void Fail(std::string_view what, std::string_view token) {
  std::fprintf(stderr, "voq_assetgen: bad %.*s '%.*s' in a song pattern\n",
               static_cast<int>(what.size()), what.data(), static_cast<int>(token.size()),
               token.data());
  std::exit(1);
}

// Splits at white space. The pieces point into the pattern's own text, so they are valid only as
// long as that text; a blank pattern gives none.
std::vector<std::string_view> Tokens(std::string_view pattern) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < pattern.size()) {
    // The cast matters: isspace is undefined for negative char values.
    while (i < pattern.size() && std::isspace(static_cast<unsigned char>(pattern[i])))
      ++i;
    size_t j = i;
    while (j < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[j])))
      ++j;
    // Empty only when white space ends the pattern.
    if (j > i) out.push_back(pattern.substr(i, j - i));
    i = j;
  }
  return out;
}

// Semitone of a note letter within its octave.
int LetterSemitone(char letter) {
  // Octaves start at C, so A and B sit at the top, at 9 and 11.
  constexpr std::array<int, 7> kFromA = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  // Takes either case; -1 tells the caller that it is no note letter.
  return i >= 0 && i < 7 ? kFromA[static_cast<size_t>(i)] : -1;
}

// "C4" = 60, "A4" = 69, "Bb3" = 58, "F#5" = 78.
double ParseNote(std::string_view token) {
  if (token.size() < 2) Fail("note", token);
  int semitone = LetterSemitone(token[0]);
  if (semitone < 0) Fail("note", token);
  size_t i = 1;
  // Position 1 exists because of the length check above. The first character is always the letter,
  // so the second b of "Bb3" is read as a flat.
  if (token[i] == '#' || token[i] == 'b') {
    semitone += token[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) Fail("note", token);
  const int octave = token[i] - '0';
  // Octave 4 starts at 60, hence the + 1. "Bb3" gives 12 * 4 + 10 = 58. "Cb4" has semitone -1 and
  // still comes out right, at 59.
  return 12 * (octave + 1) + semitone;
}

struct Chord {
  int Root;  // semitone 0..11
  // Semitones above the root, not pitches.
  int Third, Fifth, Seventh;
};

Chord ParseChord(std::string_view symbol) {
  if (symbol.empty()) Fail("chord", symbol);
  int root = LetterSemitone(symbol[0]);
  if (root < 0) Fail("chord", symbol);
  std::string_view rest = symbol.substr(1);
  if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
    root += rest[0] == '#' ? 1 : -1;
    rest = rest.substr(1);
  }
  // Wraps "Cb" from -1 to 11 and "B#" from 12 to 0. The defaults are a major triad with a minor
  // seventh; the suffixes below change what differs. "F#m7" becomes root 6 with 3, 7 and 10.
  Chord c{(root + 12) % 12, 4, 7, 10};
  // A plain major chord carries a seventh as well, heard only when a pattern asks for degree 7.
  if (rest == "" || rest == "7") {
    c.Seventh = 10;
  } else if (rest == "maj7") {
    c.Seventh = 11;
  } else if (rest == "m" || rest == "m7") {
    c.Third = 3;
  } else if (rest == "dim") {
    c.Third = 3;
    c.Fifth = 6;
    c.Seventh = 9;
  } else if (rest == "sus4") {
    // The fourth takes the place of the third, so degree 3 plays it.
    c.Third = 5;
  } else {
    Fail("chord", symbol);
  }
  return c;
}

// The token must not be empty, which Tokens ensures. With "Am" in octave 3 the base is 57, so "3^"
// gives 57 + 3 + 12 = 72.
double DegreePitch(std::string_view token, const Chord& chord, int octave) {
  const int base = 12 * (octave + 1) + chord.Root;
  int pitch = 0;
  switch (token[0]) {
    case 'R':
      pitch = base;
      break;
    case '3':
      pitch = base + chord.Third;
      break;
    case '5':
      pitch = base + chord.Fifth;
      break;
    case '7':
      pitch = base + chord.Seventh;
      break;
    case '8':
      pitch = base + 12;
      break;
    default:
      Fail("degree", token);
  }
  // Marks add up: each ^ is an octave up and each _ an octave down.
  for (char mark : token.substr(1)) {
    if (mark == '^')
      pitch += 12;
    else if (mark == '_')
      pitch -= 12;
    else
      Fail("degree", token);
  }
  return pitch;
}

}  // namespace

// Returns the index that the other methods take as `track`; they do not check it.
int SongBuilder::AddTrack(const Instrument& inst) {
  song_.Tracks.push_back(Track{inst, {}});
  return static_cast<int>(song_.Tracks.size()) - 1;
}

// Pitches must hold one entry per token, with a filler for rests and holds. "C4 . . - . E4" gives
// C4 at the first step for three steps and E4 five steps after the start.
void SongBuilder::AddNotes(int track, size_t firstStep, const std::vector<double>& pitches,
                           std::string_view pattern, double velocity) {
  std::vector<Note>& notes = song_.Tracks[static_cast<size_t>(track)].Notes;
  const std::vector<std::string_view> tokens = Tokens(pattern);
  bool holding = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == ".") {
      // With nothing held, a dot is a rest. Holding starts afresh on each call, so a note cannot
      // be stretched by a later pattern.
      if (holding) notes.back().Steps += 1.0;
      continue;
    }
    if (tokens[i] == "-") {
      holding = false;
      continue;
    }
    notes.push_back(Note{firstStep + i, 1.0, pitches[i], velocity});
    holding = true;
  }
}

void SongBuilder::Melody(int track, int bar, std::string_view pattern, double velocity,
                         int transpose) {
  std::vector<double> pitches;
  for (std::string_view t : Tokens(pattern)) {
    // The 0.0 is a filler that keeps pitches and tokens aligned; AddNotes never reads it.
    pitches.push_back(t == "." || t == "-" ? 0.0 : ParseNote(t) + transpose);
  }
  AddNotes(track, static_cast<size_t>(bar) * kStepsPerBar, pitches, pattern, velocity);
}

void SongBuilder::ChordPattern(int track, int bar, std::string_view pattern, std::string_view chord,
                               int octave, double velocity) {
  const Chord c = ParseChord(chord);
  std::vector<double> pitches;
  for (std::string_view t : Tokens(pattern)) {
    pitches.push_back(t == "." || t == "-" ? 0.0 : DegreePitch(t, c, octave));
  }
  AddNotes(track, static_cast<size_t>(bar) * kStepsPerBar, pitches, pattern, velocity);
}

// Three equal-length notes form the triad; the seventh is left out, so "C" and "C7" sound alike
// here.
void SongBuilder::HoldChord(int track, int bar, int bars, std::string_view chord, int octave,
                            double velocity) {
  const Chord c = ParseChord(chord);
  const int base = 12 * (octave + 1) + c.Root;
  for (int interval : {0, c.Third, c.Fifth}) {
    song_.Tracks[static_cast<size_t>(track)].Notes.push_back(
        Note{static_cast<size_t>(bar) * kStepsPerBar, static_cast<double>(bars * kStepsPerBar),
             static_cast<double>(base + interval), velocity});
  }
}

// One character is one step and white space is free for grouping, so "X..x" strikes at steps 0 and
// 3.
void SongBuilder::Hits(int track, int bar, std::string_view pattern, double midi) {
  std::vector<Note>& notes = song_.Tracks[static_cast<size_t>(track)].Notes;
  size_t step = static_cast<size_t>(bar) * kStepsPerBar;
  for (char c : pattern) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const double velocity = c == 'X' ? 1.0 : c == 'x' ? 0.75 : c == 'o' ? 0.45 : 0.0;
    // A dot and an unknown character both have velocity 0, so the dot must be ruled out before
    // failing.
    if (c != '.' && velocity == 0.0) Fail("hit", std::string_view(&c, 1));
    if (velocity > 0.0) notes.push_back(Note{step, 1.0, midi, velocity});
    ++step;
  }
}

namespace {

// The release starts from the level reached when the note ends, so a short note does not jump.
// With the Lead's values and a length of 0.066 s, decay has come down to 1 - 0.3 * 0.06 / 0.12 =
// 0.85, and the release falls in a straight line from there.
double Adsr(double t, double length, double a, double d, double s, double r) {
  auto held = [&](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1.0 - (1.0 - s) * (u - a) / d;
    return s;
  };
  if (t < length) return held(t);
  return held(length) * std::max(0.0, 1.0 - (t - length) / r);
}

// For timbres that die away by themselves: it ends them early when the note is shorter than their
// ring.
double Gate(double t, double length, double release) {
  return t < length ? 1.0 : std::max(0.0, 1.0 - (t - length) / release);
}

// Seconds a drum rings, whatever its note's length.
double DrumDuration(Timbre k) {
  switch (k) {
    case Timbre::Kick:
      return 0.45;
    case Timbre::Snare:
      return 0.35;
    case Timbre::HatClosed:
      return 0.12;
    case Timbre::HatOpen:
      return 0.45;
    case Timbre::Crash:
      return 2.2;
    case Timbre::Tom:
      return 0.6;
    case Timbre::Timpani:
      return 2.0;
    // Zero marks a timbre as no drum; IsDrum relies on it.
    default:
      return 0.0;
  }
}

// The running state of one note. A new one per note starts phases and filters at rest, so
// overlapping notes do not disturb each other.
struct Voice {
  Oscillator O1, O2, O3;
  Svf F1, F2;
  Noise Rng;
  double Phase = 0.0;
  explicit Voice(uint32_t seed) : Rng(seed) {}

  // Call once per sample in time order, with t counted from the note's start. Velocity opens the
  // filter of Lead, Bass and Brass, and scales the level of the drums.
  double Sample(const Instrument& inst, double t, double length, double f, double vel, double fs) {
    const double r = inst.Release;
    switch (inst.Kind) {
      case Timbre::Lead: {
        // Vibrato waits 0.12 s and then grows over 0.2 s, so short notes stay steady.
        const double vib =
            1.0 + 0.005 * std::sin(2 * kPi * 5.5 * t) * std::clamp((t - 0.12) / 0.2, 0.0, 1.0);
        const double raw = 0.55 * O1.Saw(f * vib, fs) + 0.45 * O2.Saw(f * vib * 1.005, fs) +
                           0.35 * O3.Square(f * vib * 0.5, fs);
        // At full velocity the cutoff falls from 3800 to 1200 Hz, at half from 2250 to 950 Hz, so
        // harder notes are brighter.
        const double cutoff = 700.0 + 500.0 * vel + 2600.0 * Decay(t, 0.12) * vel;
        return F1.Low(raw, cutoff, 0.35, fs) * Adsr(t, length, 0.006, 0.12, 0.7, r);
      }
      case Timbre::Bass: {
        const double raw = 0.7 * O1.Saw(f, fs) + 0.45 * O2.Square(f, fs, 0.5);
        const double cutoff = 170.0 + 1500.0 * Decay(t, 0.05) * (0.6 + 0.4 * vel);
        return F1.Low(raw, cutoff, 0.55, fs) * Adsr(t, length, 0.002, 0.08, 0.65, r);
      }
      case Timbre::Pluck: {
        const double raw = O1.Square(f, fs, 0.25);
        const double cutoff = 450.0 + 3200.0 * Decay(t, 0.035);
        return F1.Low(raw, cutoff, 0.4, fs) * Attack(t, 0.0, 0.001) * Decay(t, 0.12) *
               Gate(t, length, r);
      }
      case Timbre::Pad: {
        const double raw = (O1.Saw(f * 0.994, fs) + O2.Saw(f, fs) + O3.Saw(f * 1.006, fs)) / 3.0;
        // Sweeps slowly between 400 and 900 Hz. It follows the note's own time, so chord notes
        // that start together move together.
        const double cutoff = 650.0 + 250.0 * std::sin(2 * kPi * 0.3 * t);
        return F1.Low(raw, cutoff, 0.2, fs) * Adsr(t, length, 0.3, 0.2, 0.85, r);
      }
      case Timbre::Brass: {
        const double vib =
            1.0 + 0.004 * std::sin(2 * kPi * 5.0 * t) * std::clamp((t - 0.2) / 0.3, 0.0, 1.0);
        const double raw = O1.Saw(f * vib, fs) + 0.8 * O2.Saw(f * vib * 1.003, fs);
        const double open = Envelope({{0, 0, 0}, {0.07, 1, -2}, {0.35, 0.55, 2}}, t);
        // Follows the pitch so that high notes keep their fundamental; at 440 Hz, fully open at
        // full velocity, it is 660 + 2600 = 3260 Hz.
        const double cutoff = f * 1.5 + 2600.0 * open * vel;
        return F1.Low(raw, cutoff, 0.2, fs) * 0.6 * Adsr(t, length, 0.025, 0.25, 0.8, r);
      }
      case Timbre::Bell: {
        // The modulation depth falls from 2.3 toward 0.3, so a bright strike settles into a purer
        // tone.
        const double mod = O1.Sine(f * 4.0, fs) * (2.0 * Decay(t, 0.25) + 0.3);
        // Keeps its own phase because Oscillator::Sine takes no phase offset.
        const double carrier = std::sin(2 * kPi * Phase + mod);
        Phase += f / fs;
        Phase -= std::floor(Phase);
        const double second = 0.3 * O2.Sine(f * 2.0, fs) * Decay(t, 0.2);
        return (carrier + second) * Attack(t, 0.0, 0.001) * Decay(t, 0.5) * Gate(t, length, r);
      }
      case Timbre::Kick: {
        const double pitch = 45.0 + 110.0 * Decay(t, 0.03);
        const double click = F1.High(Rng.Next(), 1500.0, 0.1, fs) * Decay(t, 0.002) * 0.5;
        // Velocity is applied after the saturation, so soft hits keep the tone of hard ones.
        return SoftClip(1.5 * (O1.Sine(pitch, fs) * Decay(t, 0.22) + click)) * vel;
      }
      case Timbre::Snare: {
        const double tone = O1.Sine(185.0 + 40.0 * Decay(t, 0.02), fs) * Decay(t, 0.05) * 0.6;
        // Drawn once so that both filters shape the same noise.
        const double n = Rng.Next();
        const double rattle = F1.Band(n, 2200.0, 0.1, fs) * Decay(t, 0.09) * 1.2 +
                              F2.High(n, 3000.0, 0.1, fs) * Decay(t, 0.05) * 0.5;
        return (tone + rattle) * vel;
      }
      case Timbre::HatClosed:
      case Timbre::HatOpen: {
        const double tau = inst.Kind == Timbre::HatClosed ? 0.025 : 0.12;
        return F1.High(Rng.Next(), 2800.0, 0.3, fs) * Decay(t, tau) * vel;
      }
      case Timbre::Crash: {
        const double n = Rng.Next();
        return (F1.High(n, 1500.0, 0.2, fs) + 0.6 * F2.Band(n, 3200.0, 0.3, fs)) *
               Attack(t, 0.0, 0.001) * Decay(t, 0.7) * vel;
      }
      case Timbre::Tom: {
        const double body = O1.Sine(f * (1.0 + 0.5 * Decay(t, 0.04)), fs) * Decay(t, 0.22);
        const double skin = F1.Low(Rng.Next(), 800.0, 0.1, fs) * Decay(t, 0.02) * 0.3;
        return (body + skin) * vel;
      }
      case Timbre::Timpani: {
        // The skin starts 3% sharp and relaxes quickly: a 100 Hz note begins at 103 Hz.
        const double g = 1.0 + 0.03 * Decay(t, 0.05);
        const double body = O1.Sine(f * g, fs) + 0.45 * O2.Sine(f * g * 1.5, fs) * Decay(t, 0.4) +
                            0.25 * O3.Sine(f * g * 1.98, fs) * Decay(t, 0.25);
        const double skin = F1.Low(Rng.Next(), 400.0, 0.1, fs) * Decay(t, 0.03) * 0.6;
        return (body * Decay(t, 0.9) + skin) * Attack(t, 0.0, 0.002) * vel;
      }
    }
    return 0.0;
  }
};

bool IsDrum(Timbre k) {
  return DrumDuration(k) > 0.0;
}

// All three run at the oversampled rate; Send is the mono feed of the reverb.
struct Mix {
  Signal Left, Right, Send;
};

// Adds to the mix, so tracks and overlapping notes simply sum.
void RenderTrack(const Song& song, const Track& track, uint32_t seed, Mix& mix) {
  const double fs = static_cast<double>(song.Rate) * kOversample;
  const double stepSeconds = static_cast<double>(song.SamplesPerStep) / song.Rate;
  // Constant-power panning, scaled so that the centre leaves both sides at 1; Pan 0 gives 1.41 on
  // the left and nothing on the right.
  const double panL = std::cos(track.Inst.Pan * kPi / 2) * std::sqrt(2.0);
  const double panR = std::sin(track.Inst.Pan * kPi / 2) * std::sqrt(2.0);
  for (const Note& note : track.Notes) {
    // A new seed per note makes repeated drum hits differ slightly, yet the same on each run.
    Voice voice(seed++);
    const double length = note.Steps * stepSeconds;
    const double duration =
        IsDrum(track.Inst.Kind) ? DrumDuration(track.Inst.Kind) : length + track.Inst.Release;
    const double f = NoteFrequency(note.Midi);
    const size_t start = note.Step * static_cast<size_t>(song.SamplesPerStep) * kOversample;
    const size_t count = static_cast<size_t>(duration * fs);
    // Notes that run past the end of the buffer are cut there.
    for (size_t i = 0; i < count && start + i < mix.Left.size(); ++i) {
      const double v =
          voice.Sample(track.Inst, static_cast<double>(i) / fs, length, f, note.Velocity, fs) *
          track.Inst.Gain;
      mix.Left[start + i] += v * panL;
      mix.Right[start + i] += v * panR;
      mix.Send[start + i] += v * track.Inst.Reverb;
    }
  }
}

// A small stereo room: parallel damped combs into two allpasses per side,
// the right side's delays a little longer so the two stay apart.
class Room {
 public:
  Room(double size, int rate) {
    const double scale = rate / 8000.0;
    // Delays in samples at 8000 Hz, scaled to keep their time at other rates: 197 becomes 271 at
    // 11025 Hz. Uneven lengths keep the echoes from piling up on one pitch.
    constexpr std::array<int, 4> kCombs = {197, 223, 241, 263};
    constexpr std::array<int, 2> kAllpasses = {83, 61};
    for (int side = 0; side < 2; ++side) {
      for (int d : kCombs)
        combs_[side].push_back(Line(static_cast<size_t>((d + side * 7) * scale)));
      for (int d : kAllpasses) {
        allpasses_[side].push_back(Line(static_cast<size_t>((d + side * 5) * scale)));
      }
    }
    // Between 0.72 and 0.97: staying below 1 is what makes the echoes die out.
    feedback_ = 0.72 + 0.25 * std::clamp(size, 0.0, 1.0);
  }

  std::pair<double, double> Process(double x) { return {ProcessSide(0, x), ProcessSide(1, x)}; }

 private:
  struct Line {
    // At least one sample, since the position wraps by a modulo of this size.
    explicit Line(size_t n) : Buffer(std::max<size_t>(n, 1)) {}
    std::vector<double> Buffer;
    size_t At = 0;
    double Damped = 0.0;
  };

  double ProcessSide(int side, double x) {
    double sum = 0.0;
    for (Line& c : combs_[side]) {
      const double out = c.Buffer[c.At];
      // A low pass inside the loop takes more off the highs on each pass, as soft walls would.
      c.Damped = out * 0.7 + c.Damped * 0.3;
      c.Buffer[c.At] = x + c.Damped * feedback_;
      c.At = (c.At + 1) % c.Buffer.size();
      sum += out;
    }
    double y = sum * 0.25;
    for (Line& a : allpasses_[side]) {
      // Read before it is overwritten, so the delay is the full buffer length.
      const double delayed = a.Buffer[a.At];
      a.Buffer[a.At] = y + delayed * 0.5;
      a.At = (a.At + 1) % a.Buffer.size();
      y = delayed - y;
    }
    return y;
  }

  std::array<std::vector<Line>, 2> combs_, allpasses_;
  double feedback_;
};

// Both ends reach zero over 2.5 ms, 20 samples at 8000 Hz, so the last sample meets the first
// without a step.
void FadeSeam(Signal& s, int rate) {
  constexpr double kSeamSeconds = 0.0025;
  const auto n = static_cast<size_t>(kSeamSeconds * rate);
  for (size_t i = 0; i < n && 2 * i < s.size(); ++i) {
    const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n));
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void RemoveMean(Signal& s) {
  if (s.empty()) return;
  double sum = 0.0;
  for (double v : s)
    sum += v;
  const double mean = sum / static_cast<double>(s.size());
  for (double& v : s)
    v -= mean;
}

// Plays the tail over the start, as it would sound on the second pass. The modulo handles a tail
// longer than the loop: with 4 frames, sample 9 lands on 1. Frames must not be zero.
void FoldTail(Signal& s, size_t frames) {
  for (size_t i = frames; i < s.size(); ++i)
    s[i % frames] += s[i];
  s.resize(frames);
}

}  // namespace

PcmWave RenderSong(const Song& song) {
  const size_t total = song.Frames + static_cast<size_t>(kTailSeconds * song.Rate);
  Mix mix{Signal(total * kOversample), Signal(total * kOversample), Signal(total * kOversample)};
  uint32_t seed = 7;
  for (const Track& track : song.Tracks) {
    RenderTrack(song, track, seed, mix);
    // The wide stride keeps the note seeds of different tracks apart for up to 7919 notes per
    // track.
    seed += 7919;
  }
  Signal left = Downsample(mix.Left), right = Downsample(mix.Right);
  const Signal send = Downsample(mix.Send);
  Room room(song.RoomSize, song.Rate);
  for (size_t i = 0; i < send.size(); ++i) {
    const auto [wl, wr] = room.Process(send[i]);
    left[i] += wl;
    right[i] += wr;
  }
  if (song.Loop) {
    FoldTail(left, song.Frames);
    FoldTail(right, song.Frames);
    // A loop has no start or end for a high pass to settle over; one period's
    // mean is its offset exactly, and taking it off leaves the seam seamless.
    for (Signal* s : {&left, &right})
      RemoveMean(*s);
    // The first play starts from silence: dip through zero for a moment at the
    // seam, which falls on a downbeat hit that masks it, so neither the start
    // nor the loop clicks.
    for (Signal* s : {&left, &right})
      FadeSeam(*s, song.Rate);
  } else {
    // What rings past the end is dropped; the closing fade in FinishStereo hides the cut.
    left.resize(song.Frames);
    right.resize(song.Frames);
  }
  // Left now holds the mono mix, and the conversion at the end reads that side alone.
  if (song.Channels == 1) {
    for (size_t i = 0; i < left.size(); ++i)
      left[i] = 0.5 * (left[i] + right[i]);
  }
  // Tame the loudest peaks a little so the whole song can sit louder.
  const double peak = std::max(PeakOf(left), song.Channels == 2 ? PeakOf(right) : 0.0);
  // Dividing by tanh(kDrive) leaves the peak at 1 and lifts the rest: half the peak becomes 0.60 /
  // 0.89, about 0.68.
  constexpr double kDrive = 1.4;
  for (Signal* s : {&left, &right}) {
    for (double& v : *s)
      v = std::tanh(kDrive * v / peak) / std::tanh(kDrive);
  }
  // Skipped for loops, whose offset is already gone and where a 50 ms fade would leave a gap at
  // each repeat.
  if (!song.Loop) FinishStereo(left, right, song.Rate, 0.001, 0.05, 1.0);
  // Comes last because the steps above work toward a peak of 1.
  for (Signal* s : {&left, &right}) {
    for (double& v : *s)
      v *= song.Peak;
  }
  PcmWave wave;
  wave.Channels = song.Channels;
  wave.Rate = song.Rate;
  // The fixed dither seed makes a song come out the same on each run.
  wave.Samples = song.Channels == 2 ? ToPcm8Stereo(left, right, 99u) : ToPcm8(left, 99u);
  return wave;
}

}  // namespace voq::assetgen::tracker
