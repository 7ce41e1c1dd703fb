/*
 * Checks the text form of recorded input from both ends: strict parsing, delivery to a game run
 * frame by frame, and recording. Parsing turns each line into a frame number and an input sample,
 * and replay hands that sample to the run when its frame comes. The recorder goes the other way,
 * from a run's live input back to lines. The round-trip test joins the two by comparing input
 * samples taken at the same point of every frame.
 */
#include "replay/input_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "loop/input_handlers.h"
#include "run.h"

namespace voq::replay {
namespace {

// A failed parse is reported with the parser's message but does not stop the test, so callers that
// index the result check its size first.
std::vector<InputLogEntry> ParseOk(std::string_view text) {
  std::vector<InputLogEntry> entries;
  std::string error;
  EXPECT_TRUE(ParseInputLog(text, "t.log", entries, error)) << error;
  return entries;
}

TEST(ParseInputLog, ReadsLinesBetweenCommentsBlanksTabsAndCrLf) {
  // The last line sits on the ends of the coordinate range, 32767 and -32768, which must still be
  // accepted.
  const auto entries = ParseOk(
      "# frame  x    y    buttons  keys\n"
      "\n"
      "1        248  208  0        0\r\n"
      "   # a comment of its own\n"
      "37\t-5\t412\t3\t15   # trailing comment\n"
      "38 32767 -32768 2 8");  // no newline at the end
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Frame, 1);
  EXPECT_EQ(entries[0].State, (InputSample{248, 208, 0, 0}));
  EXPECT_EQ(entries[1].Frame, 37);
  EXPECT_EQ(entries[1].State, (InputSample{-5, 412, 3, 15}));
  EXPECT_EQ(entries[2].State, (InputSample{32767, -32768, 2, 8}));
  EXPECT_TRUE(ParseOk("").empty());
  EXPECT_TRUE(ParseOk("# only a comment").empty());
}

TEST(ParseInputLog, MalformedLineNamesFileLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 2 3 4", "voq: t.log:1: expected 5 fields (frame x y buttons keys), found 4"},
      {"# c\n1 2 3 0 0 9", "voq: t.log:2: expected 5 fields (frame x y buttons keys), found 6"},
      {"0 1 1 0 0", "voq: t.log:1: frame '0' is not a positive integer"},
      {"x 1 1 0 0", "voq: t.log:1: frame 'x' is not a positive integer"},
      {"1 1e3 1 0 0", "voq: t.log:1: x '1e3' is not an integer from -32768 to 32767"},
      {"1 1 40000 0 0", "voq: t.log:1: y '40000' is not an integer from -32768 to 32767"},
      {"1 1 1 4 0", "voq: t.log:1: buttons '4' is not an integer from 0 to 3"},
      {"1 1 1 0 16", "voq: t.log:1: keys '16' is not an integer from 0 to 15"},
      {"1 1 1 +1 0", "voq: t.log:1: buttons '+1' is not an integer from 0 to 3"},
      {"5 1 1 0 0\n\n5 1 1 1 0", "voq: t.log:3: frame 5 does not come after frame 5"},
      {"9 1 1 0 0\n3 1 1 1 0", "voq: t.log:2: frame 3 does not come after frame 9"},
  };
  for (const Case& c : cases) {
    std::vector<InputLogEntry> entries;
    std::string error;
    EXPECT_FALSE(ParseInputLog(c.text, "t.log", entries, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ReadInputLog, MissingFileIsReportedWithItsName) {
  std::vector<InputLogEntry> entries;
  std::string error;
  EXPECT_FALSE(ReadInputLog("/nonexistent/voq.log", entries, error));
  // Finding the text at position 0 makes this a prefix check; whatever follows the file name is
  // left open.
  EXPECT_EQ(error.rfind("voq: --replay: cannot read '/nonexistent/voq.log'", 0), 0u) << error;
}

// GoogleTest builds a new fixture for each test, so run and replay start fresh, while successive
// Frame calls within a test share both.
class ReplayTest : public ::testing::Test {
 protected:
  void Replay(std::string_view text) { replay.Entries = ParseOk(text); }
  void Frame(int64_t frame) { ApplyReplayFrame(*run, replay, frame); }
  const loop::InputState& Input() const { return run->loop.Input; }

  std::unique_ptr<voq::Run> run = MakeRun();
  InputReplay replay;
};

TEST_F(ReplayTest, LineTakesEffectOnItsFrameAndStaysUntilTheNext) {
  Replay("3 248 208 1 0\n6 100 50 0 5");
  Frame(1);
  Frame(2);
  EXPECT_FALSE(Input().MouseLeft);
  Frame(3);
  EXPECT_TRUE(Input().MouseLeft);
  // The log holds pointer positions offset by 88 and 48 from those in the input state: 248 - 88 =
  // 160 and 208 - 48 = 160.
  EXPECT_EQ(Input().MouseX, 160);
  EXPECT_EQ(Input().MouseY, 160);
  Frame(4);
  Frame(5);
  EXPECT_TRUE(Input().MouseLeft);
  Frame(6);
  EXPECT_FALSE(Input().MouseLeft);
  EXPECT_EQ(Input().MouseX, 12);
  // Keys are a bit set: 5 is 1 (left) plus 4 (up).
  EXPECT_TRUE(Input().KeyLeft && Input().KeyUp);
  EXPECT_FALSE(Input().KeyRight || Input().KeyDown);
}

TEST_F(ReplayTest, DeliversOnlyWhatChangedSinceThePreviousLine) {
  Replay("1 88 48 2 1\n2 88 48 2 3\n3 90 48 0 2");
  Frame(1);
  EXPECT_EQ(Input().MouseX, 0);  // the first line always moves the pointer
  // The game clears a held button (as the all-clear report does) and a test
  // moves the pointer behind the log's back: an unchanged line leaves both.
  run->loop.Input.MouseRight = false;
  run->loop.Input.MouseX = 77;
  run->loop.Input.KeyLeft = false;
  Frame(2);
  EXPECT_FALSE(Input().MouseRight);
  EXPECT_EQ(Input().MouseX, 77);
  EXPECT_FALSE(Input().KeyLeft);  // left was held on both lines: no new key-down
  EXPECT_TRUE(Input().KeyRight);
  // x goes from 88 to 90, so the pointer is delivered again and 77 gives way to 90 - 88 = 2. Keys
  // go from 3 to 2, which releases left only.
  Frame(3);
  EXPECT_EQ(Input().MouseX, 2);
  EXPECT_FALSE(Input().MouseRight);
  EXPECT_TRUE(Input().KeyRight);
}

// A run whose "steps" clear the right button on some frames, as the all-clear
// report does: recording it and replaying the recording must give the same
// input before every frame's steps.
TEST(InputRecorder, RecordingReplaysToTheSameInputEveryFrame) {
  struct Event {
    int64_t frame;
    void (*act)(voq::Run&);
  };
  const Event events[] = {
      {1, [](voq::Run& r) { loop::FormMouseMove(r, 248, 208); }},
      {4, [](voq::Run& r) { loop::FormMouseButtons(r, false, true); }},
      {5, [](voq::Run& r) { loop::FormMouseMove(r, 250, 210); }},
      {9, [](voq::Run& r) { loop::FormKeyDown(r, loop::ArrowKey::Down); }},
      {12, [](voq::Run& r) { loop::FormMouseButtons(r, true, true); }},
      {13, [](voq::Run& r) { loop::FormKeyUp(r, loop::ArrowKey::Down); }},
      {15, [](voq::Run& r) { loop::FormMouseButtons(r, false, false); }},
      {18, [](voq::Run& r) { loop::FormMouseMove(r, -300, 900); }},
  };
  constexpr int64_t kFrames = 20;
  // Frame 6 clears a button held since frame 4, so the sample of frame 7 differs with no event
  // behind it. Frame 12 clears it in the very frame that pressed it.
  auto clearsRight = [](int64_t frame) { return frame == 6 || frame == 12; };
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("voq_recorder_test." + std::to_string(getpid()) + ".log"))
                               .string();  // several test programs may run at once

  auto live = MakeRun();
  std::vector<InputSample> seen;
  {
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, error)) << error;
    recorder.Begin("# test run\n");
    for (int64_t frame = 1; frame <= kFrames; ++frame) {
      for (const Event& e : events) {
        if (e.frame == frame) e.act(*live);
      }
      // Sampling stands after the frame's events and before the clearing, the same point at which
      // the replay loop below compares.
      recorder.RecordFrame(live->loop.Input, frame);
      seen.push_back(SampleInput(live->loop.Input));
      if (clearsRight(frame)) live->loop.Input.MouseRight = false;
    }
    ASSERT_TRUE(recorder.Close(error)) << error;
  }

  InputReplay replay;
  std::string error;
  ASSERT_TRUE(ReadInputLog(path, replay.Entries, error)) << error;
  EXPECT_LT(replay.Entries.size(), static_cast<size_t>(kFrames));  // only changes are written
  auto again = MakeRun();
  for (int64_t frame = 1; frame <= kFrames; ++frame) {
    ApplyReplayFrame(*again, replay, frame);
    EXPECT_EQ(SampleInput(again->loop.Input), seen[frame - 1]) << "frame " << frame;
    // The log carries input, not what the steps do to it, so the clearing has to be repeated here.
    if (clearsRight(frame)) again->loop.Input.MouseRight = false;
  }

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The pointer is written back in the log's own coordinates, 248 and 208 as given to the handler
  // on frame 1.
  const std::string expectedStart =
      "# test run\n"
      "# frame  x    y    buttons  keys\n"
      "1        248  208  0        0\n";
  EXPECT_EQ(text.str().rfind(expectedStart, 0), 0u) << text.str();
  std::filesystem::remove(path);
}

TEST(InputRecorder, UnwritablePathIsReportedAtOpen) {
  InputRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.Open("/nonexistent/dir/x.log", error));
  EXPECT_EQ(error, "voq: /nonexistent/dir/x.log: No such file or directory");
}

}  // namespace
}  // namespace voq::replay
