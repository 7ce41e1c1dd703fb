// The songs, written as patterns for our tracker.
#include "assetgen/music.h"

#include <array>
#include <string_view>

#include "assetgen/tracker.h"

namespace voq::assetgen {

namespace {

using tracker::Instrument;
using tracker::SongBuilder;
using tracker::Timbre;

// --- The boss theme --------------------------------------------------------
// 24 bars at about 144 beats a minute: an 8-bar build on a bass ostinato, the
// main 8-bar melody whose two-bar motif comes back twice, and an 8-bar climb
// that ends in a drum fill running back into the first bar.

constexpr int kBossStep = 833;  // samples per sixteenth at 8000 Hz
constexpr int kBossBars = 24;

constexpr std::array<std::string_view, kBossBars> kBossChords = {
    "Dm", "Dm", "Bb", "C",  "Dm", "Dm", "Bb", "A",   // build
    "Dm", "Bb", "Gm", "A",  "Dm", "Bb", "Gm", "A7",  // theme
    "Bb", "C",  "Am", "Dm", "Gm", "Bb", "A",  "A",   // climb
};

constexpr std::string_view kMotifA = "D5 . . . A4 . D5 . E5 . F5 . . . E5 .";
constexpr std::string_view kMotifB = "D5 . . . C5 . Bb4 . . . A4 . Bb4 . C5 .";

constexpr std::array<std::string_view, kBossBars> kBossLead = {
    "",
    "",
    "",
    "",
    "D5 . . . A4 . D5 . E5 . F5 . . . - .",
    "E5 . . . D5 . C5 . D5 . . . - . . .",
    "D5 . . . A4 . D5 . E5 . F5 . . . G5 .",
    "A5 . . . . . . . C#5 . . . E5 . . .",
    kMotifA,
    kMotifB,
    "D5 . . . A4 . D5 . E5 . F5 . . . G5 .",
    "A5 . . . . . G5 . F5 . E5 . . . C#5 .",
    kMotifA,
    kMotifB,
    "D5 . . . G5 . . . F5 . E5 . D5 . Bb4 .",
    "A4 . . . . . . . C#5 . . . E5 . . .",
    "F5 . . . D5 . F5 . G5 . A5 . . . G5 .",
    "E5 . . . C5 . E5 . F5 . G5 . . . F5 .",
    "E5 . . . C5 . A4 . . . C5 . E5 . A5 .",
    "F5 . . . . . E5 . D5 . . . A4 . . .",
    "Bb5 . . . A5 . G5 . . . D5 . G5 . A5 .",
    "Bb5 . A5 . G5 . F5 . . . D5 . F5 . G5 .",
    "A5 . . . . . . . . . . . G5 . F5 .",
    "E5 . . . . . C#5 . . . . . - . . .",
};

void WriteBossDrums(SongBuilder& b, int kick, int snare, int hat, int openHat, int crash, int tom) {
  for (int bar = 0; bar < kBossBars; ++bar) {
    const bool build = bar < 8, theme = bar >= 8 && bar < 16;
    if (bar % 8 == 0) b.Hits(crash, bar, "X...............");
    if (bar == kBossBars - 1) {
      // The fill: snare and toms tumbling down, then two steps of breath.
      b.Hits(kick, bar, "x.......x.....x.");
      b.Hits(snare, bar, "....x...x.xx....");
      b.Hits(tom, bar, "............xx..", 50);
      b.Hits(tom, bar, "..............x.", 43);
      continue;
    }
    if (build) {
      b.Hits(kick, bar, bar % 4 == 3 ? "x...x...x...x.x." : "x...x...x...x...");
      b.Hits(snare, bar, bar < 4 ? "....x.......x..." : "....x.......x..o");
      b.Hits(hat, bar, "o.x.o.x.o.x.o.x.");
    } else if (theme) {
      b.Hits(kick, bar, "x..x..x...x.x...");
      b.Hits(snare, bar, "....X.......X..o");
      b.Hits(hat, bar, "xoxoxoxoxoxoxoxo");
      b.Hits(openHat, bar, "..............x.");
    } else {
      b.Hits(kick, bar, "x...x...x...x.xx");
      b.Hits(snare, bar, "....X..o....X.oo");
      b.Hits(hat, bar, "xoxoXoxoxoxoXoxo");
      b.Hits(openHat, bar, "......x.......x.");
    }
  }
}

// --- The title fanfare -----------------------------------------------------
// Three bars at 120 beats a minute: a call on the tonic, a push through the
// subdominant and dominant, and the final chord with a timpani roll.

constexpr int kTitleStep = 1000;        // samples per sixteenth at 8000 Hz
constexpr size_t kTitleFrames = 48615;  // just over six seconds

// --- The ranking loop ------------------------------------------------------
// One bar at about 140 beats a minute: G, C, D with a bell motif on top.

constexpr int kRankingStep = 856;  // samples per sixteenth at 8000 Hz
constexpr int kRankingSteps = 16;

}  // namespace

PcmWave MakeBossMusic() {
  tracker::Song base;
  base.Rate = 8000;
  base.Channels = 1;
  base.SamplesPerStep = kBossStep;
  base.Frames = static_cast<size_t>(kBossStep) * 16 * kBossBars;
  base.Loop = true;
  base.RoomSize = 0.45;
  base.Peak = 0.9;
  SongBuilder b(base);
  const int lead = b.AddTrack({Timbre::Lead, 0.5, 0.45, 0.25, 0.08});
  const int arp = b.AddTrack({Timbre::Pluck, 0.26, 0.6, 0.3, 0.04});
  const int bass = b.AddTrack({Timbre::Bass, 0.6, 0.5, 0.05, 0.03});
  const int pad = b.AddTrack({Timbre::Pad, 0.2, 0.5, 0.4, 0.3});
  const int kick = b.AddTrack({Timbre::Kick, 0.75, 0.5, 0.05, 0});
  const int snare = b.AddTrack({Timbre::Snare, 0.45, 0.5, 0.2, 0});
  const int hat = b.AddTrack({Timbre::HatClosed, 0.2, 0.6, 0.05, 0});
  const int openHat = b.AddTrack({Timbre::HatOpen, 0.16, 0.6, 0.1, 0});
  const int crash = b.AddTrack({Timbre::Crash, 0.3, 0.5, 0.3, 0});
  const int tom = b.AddTrack({Timbre::Tom, 0.5, 0.5, 0.2, 0});
  for (int bar = 0; bar < kBossBars; ++bar) {
    const std::string_view chord = kBossChords[static_cast<size_t>(bar)];
    b.Melody(lead, bar, kBossLead[static_cast<size_t>(bar)], bar < 8 ? 0.7 : 1.0);
    if (bar == kBossBars - 1) {
      b.ChordPattern(bass, bar, "R . R . R . R . R R R R 8 8 - .", chord, 2);
    } else if (bar < 8) {
      b.ChordPattern(bass, bar, "R . R R R . R R R . R R 8 . 5_ .", chord, 2);
    } else if (bar < 16) {
      b.ChordPattern(bass, bar, "R . R 8 R . R 8 R . R 8 R . 7_ .", chord, 2);
    } else {
      b.ChordPattern(bass, bar, "R . . R R . 8 . R . . R 5 . 8 .", chord, 2);
    }
    if (bar < 8 || bar >= 16) {
      b.ChordPattern(arp, bar, "R 5 8 5 3^ 5 8 5 R 5 8 5 3^ 5 8 5", chord, 4, bar < 4 ? 0.6 : 0.9);
    }
    if (bar >= 4) b.HoldChord(pad, bar, 1, chord, 3, 0.8);
  }
  WriteBossDrums(b, kick, snare, hat, openHat, crash, tom);
  return tracker::RenderSong(b.Result());
}

PcmWave MakeTitleMusic() {
  tracker::Song base;
  base.Rate = 8000;
  base.Channels = 2;
  base.SamplesPerStep = kTitleStep;
  base.Frames = kTitleFrames;
  base.Loop = false;
  base.RoomSize = 0.7;
  base.Peak = 0.9;
  SongBuilder b(base);
  const int trumpet = b.AddTrack({Timbre::Brass, 0.55, 0.35, 0.3, 0.3});
  const int horn = b.AddTrack({Timbre::Brass, 0.42, 0.65, 0.3, 0.3});
  const int third = b.AddTrack({Timbre::Brass, 0.32, 0.8, 0.3, 0.3});
  const int trombone = b.AddTrack({Timbre::Brass, 0.5, 0.5, 0.2, 0.3});
  const int strings = b.AddTrack({Timbre::Pad, 0.25, 0.5, 0.5, 0.5});
  const int bells = b.AddTrack({Timbre::Bell, 0.22, 0.75, 0.45, 0.3});
  const int timpani = b.AddTrack({Timbre::Timpani, 0.55, 0.45, 0.25, 0});
  const int crash = b.AddTrack({Timbre::Crash, 0.3, 0.55, 0.4, 0});
  const int snare = b.AddTrack({Timbre::Snare, 0.25, 0.4, 0.3, 0});

  b.Melody(trumpet, 0, "G4 . . G4 G4 . G4 . C5 . . . . . . .");
  b.Melody(horn, 0, "E4 . . E4 E4 . E4 . G4 . . . . . . .");
  b.Melody(trombone, 0, "C3 . . . . . . . C3 . . . . . . .");
  b.Melody(trumpet, 1, "A4 . . A4 A4 . C5 . B4 . . B4 B4 . D5 .");
  b.Melody(horn, 1, "F4 . . F4 F4 . A4 . G4 . . G4 G4 . B4 .");
  b.Melody(trombone, 1, "F2 . . . . . F3 . G2 . . . . . G3 .");
  b.Melody(trumpet, 2, "C5 . . . . . . . . . . . - . . .");
  b.Melody(horn, 2, "G4 . . . . . . . . . . . - . . .");
  b.Melody(third, 2, "E4 . . . . . . . . . . . - . . .");
  b.Melody(trombone, 2, "C3 . . . . . . . . . . . - . . .");
  b.HoldChord(strings, 0, 1, "C", 4, 0.7);
  b.ChordPattern(strings, 1, "R . . . . . . . - . . . . . . .", "F", 4, 0.7);
  b.ChordPattern(strings, 1, "- . . . . . . . R . . . . . . .", "G", 4, 0.7);
  b.Melody(strings, 2, "C4 . . . . . . . . . . - . . . .", 0.8);
  b.Melody(strings, 2, "G4 . . . . . . . . . . - . . . .", 0.8);
  b.Melody(bells, 2, "C6 E6 G6 C7 . . . . - . . . . . . .");
  b.Hits(timpani, 0, "X.......X...x.x.", 36);
  b.Hits(timpani, 1, "x.......x...xxxx", 43);
  b.Hits(timpani, 2, "X...............", 36);
  b.Hits(snare, 1, "........o.o.oxox");
  b.Hits(crash, 0, "........x.......");
  b.Hits(crash, 2, "X...............");
  return tracker::RenderSong(b.Result());
}

PcmWave MakeRankingMusic() {
  tracker::Song base;
  base.Rate = 8000;
  base.Channels = 1;
  base.SamplesPerStep = kRankingStep;
  base.Frames = static_cast<size_t>(kRankingStep) * kRankingSteps;
  base.Loop = true;
  base.RoomSize = 0.35;
  base.Peak = 0.85;
  SongBuilder b(base);
  const int bell = b.AddTrack({Timbre::Bell, 0.4, 0.5, 0.3, 0.05});
  const int arp = b.AddTrack({Timbre::Pluck, 0.25, 0.5, 0.2, 0.03});
  const int bass = b.AddTrack({Timbre::Bass, 0.55, 0.5, 0.05, 0.03});
  const int kick = b.AddTrack({Timbre::Kick, 0.7, 0.5, 0.05, 0});
  const int snare = b.AddTrack({Timbre::Snare, 0.4, 0.5, 0.2, 0});
  const int hat = b.AddTrack({Timbre::HatClosed, 0.2, 0.5, 0.05, 0});
  b.Melody(bell, 0, "D6 . B5 . G5 . B5 . C6 . E6 . D6 . F#6 .");
  b.ChordPattern(arp, 0, "R 3 5 3 R 3 5 3 - . . . - . . .", "G", 4);
  b.ChordPattern(arp, 0, "- . . . - . . . R 3 5 3 - . . .", "C", 4);
  b.ChordPattern(arp, 0, "- . . . - . . . - . . . R 3 5 3", "D", 4);
  b.Melody(bass, 0, "G2 . G3 . G2 . G3 . C3 . C4 . D3 . D4 .");
  b.Hits(kick, 0, "x.......x.x.....");
  b.Hits(snare, 0, "....x.......x...");
  b.Hits(hat, 0, "xoxoxoxoxoxoxoxo");
  return tracker::RenderSong(b.Result());
}

}  // namespace voq::assetgen
