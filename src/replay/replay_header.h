// The header a recording starts with: what a replay needs besides the input
// to play the run again exactly. It is a block of comment lines above the
// first input line,
//
//   # version: 1.0.0
//   # seed: 4242
//   # start: game
//   # preset: none
//   # ranking: 10000 9000 8000 7000 6000 5000 4000 3000 2000 1000
//   # frames: 3076
//   # game: 1517 3076
//
// so a reader that knows nothing of it still sees a plain input log. Every
// key is optional; a log without any is played as it always was. frames is
// written only where the end is known (a kept replay): the run stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front/ranking_file.h"
#include "front/title.h"
#include "settings/command_line.h"

namespace voq::replay {

struct ReplayHeader {
  std::string Version;  // empty: not given
  bool HasSeed = false;
  uint32_t Seed = 0;
  bool HasStart = false;
  loop::StartPoint Start = loop::StartPoint::Intro;
  bool HasPreset = false;
  front::DisplayPreset Preset = front::DisplayPreset::None;
  bool HasRanking = false;
  front::RankedScores Ranking{};  // slots 0..9 as the run began
  int64_t Frames = 0;             // 0: not given
  // A kept replay's game: its first frame of play and the frame its report
  // ends; 0 and 0: not given. A window plays the frames before it unseen.
  int64_t GameFirst = 0;
  int64_t GameLast = 0;
};

// Ten scores, as the file could hold them: 0..99,999,999, none above the one
// before. False for anything else.
bool ParseRankingScores(std::string_view text, front::RankedScores& scores);
inline constexpr std::string_view kRankingScoresExpected =
    "ten scores from 99999999 down to 0, each no higher than the one before";

// "s0 s1 ... s9".
std::string FormatRankingScores(const front::RankedScores& scores);

// Reads the header keys among the comment lines before the first input line;
// other comments are passed over. A key whose value is malformed gives false
// with error = "voq: NAME:LINE: <what is wrong>".
bool ParseReplayHeader(std::string_view text, std::string_view name, ReplayHeader& header,
                       std::string& error);

// The header's lines, each "# key: value\n", for the keys it has.
std::string FormatReplayHeader(const ReplayHeader& header);

// What a replay runs with: options given on the command line win, the header
// fills in the rest (seed, start, preset, frames). seed is the run's seed,
// taken from the header when the command line gave none. Returns the notes
// to print: one line when the two disagree, one when the log comes from
// another version of the game.
std::vector<std::string> MergeReplayHeader(const ReplayHeader& header, std::string_view name,
                                           settings::CommandLine& options, uint32_t& seed);

}  // namespace voq::replay
