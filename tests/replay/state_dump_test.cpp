/*
 * Checks the one-line JSON record of a run's state, and the writer that puts such records in a
 * file. FormatStateDump fills a caller's buffer of kDumpLineCapacity bytes and returns the length
 * used; StateDumpWriter is opened with a path and an interval, offered each frame, then closed.
 * The expected lines are compared as exact text, so a change to a key, its order or the hash shows
 * up here.
 */
#include "replay/state_dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run.h"
#include "support/print_types.h"

namespace voq::replay {
namespace {

std::string DumpLine(const Run& run, int64_t frame) {
  // Left uninitialised, so only the first `size` bytes may be read; the string is built from that
  // length and not from a terminator.
  std::array<char, kDumpLineCapacity> buffer;
  const size_t size = FormatStateDump(run, frame, buffer);
  return std::string(buffer.data(), size);
}

// A run with every table free, as after a new game.
std::unique_ptr<voq::Run> FreeRun() {
  // Kind 0 counts as an occupied slot, so each table has to be filled with the free mark before
  // the counts can be 0. Particles need no such step, as they are counted by Life.
  auto run = MakeRun();
  for (auto& e : run->game.Enemies)
    e.Kind = game::kFreeKind;
  for (auto& s : run->game.Shots)
    s.Kind = game::kFreeKind;
  for (auto& e : run->effects.EffectTable)
    e.Kind = game::kFreeKind;
  run->report.ReportRank = -1;
  return run;
}

TEST(HashBytes, IsSixtyFourBitFnv1a) {
  // Hashing no bytes must give the FNV-1a offset basis itself. One byte is enough to tell FNV-1a
  // from FNV-1, which multiplies before the xor.
  EXPECT_EQ(HashBytes({}), 0xcbf29ce484222325ull);
  const uint8_t a[] = {'a'};
  EXPECT_EQ(HashBytes(a), 0xaf63dc4c8601ec8cull);
}

TEST(FormatStateDump, WritesEveryKeyInOrderOnOneLine) {
  auto run = FreeRun();
  run->loop.SceneId = loop::Scene::Intro;
  run->loop.SceneTick = 1;
  run->game.HighScore = 10000;
  run->game.Shield = 80;
  run->game.HebPower = 1280;
  EXPECT_EQ(DumpLine(*run, 1),
            "{\"frame\":1,\"scene\":1,\"tick\":1,\"step\":0,\"playing\":false,\"score\":0,"
            "\"hi\":10000,\"combo\":0,\"combo_timer\":0,\"max_combo\":0,\"shield\":80,"
            "\"heb\":1280,\"kills\":0,\"game_time\":0,\"boss_phase\":false,\"boss_stage\":0,"
            "\"boss_hp\":0,\"enemies\":0,\"shots\":0,\"effects\":0,\"particles\":0,\"rank\":-1,"
            "\"mouse\":[0,0],\"buttons\":0,\"fb\":\"156ed4086987e325\"}\n");
}

TEST(FormatStateDump, CountsOccupiedSlotsAndReadsTheBossFromSlot63) {
  auto run = FreeRun();
  run->loop.Playing = true;
  run->loop.SceneStep = -1;
  run->game.GameScore = 123456789;
  run->game.BossPhase = true;
  run->game.BossStage = 10;
  run->game.Enemies[3].Kind = 4;
  // The last value, 777, must come out as boss_hp. The slot also counts as an enemy, making two
  // with slot 3.
  run->game.Enemies[63] = {0, 0, 0, 0, 12, 0, 777};
  run->game.Shots[16].Kind = 40;
  run->effects.EffectTable[200].Kind = 0;  // kind 0 is a real effect; only -1 is free
  run->effects.ParticleTable[5].Life = 1;
  run->effects.ParticleTable[6].Life = 0;  // spent
  run->report.ReportRank = 10;
  run->loop.Input.MouseX = -88;
  run->loop.Input.MouseY = 364;
  run->loop.Input.MouseLeft = true;
  run->loop.Input.MouseRight = true;
  run->render.BackBuffer[0] = 255;
  run->render.BackBuffer[307199] = 1;
  // This frame is above 2147483647, so it would come out wrong if it passed through a signed
  // 32-bit integer.
  const std::string line = DumpLine(*run, 4000000000);
  EXPECT_NE(line.find("{\"frame\":4000000000,"), std::string::npos) << line;
  EXPECT_NE(line.find("\"step\":-1,\"playing\":true,\"score\":123456789,"), std::string::npos);
  EXPECT_NE(line.find("\"boss_phase\":true,\"boss_stage\":10,\"boss_hp\":777,\"enemies\":2,"
                      "\"shots\":1,\"effects\":1,\"particles\":1,\"rank\":10,"
                      "\"mouse\":[-88,364],\"buttons\":3,\"fb\":\"a1cb1fa36c39a58d\"}\n"),
            std::string::npos)
      << line;

  run->game.Enemies[63].Kind = game::kFreeKind;  // a destroyed boss keeps its last hit points
  EXPECT_NE(DumpLine(*run, 1).find("\"boss_hp\":0,"), std::string::npos);
}

TEST(StateDumpWriter, WritesEveryKthFrame) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("voq_dump_test." + std::to_string(getpid()) + ".jsonl"))
                               .string();  // several test programs may run at once
  auto run = FreeRun();
  {
    // The file is closed before it is read back, so buffered lines have reached it. With an
    // interval of 3, frames 1 to 10 leave 3, 6 and 9.
    StateDumpWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 3, error)) << error;
    for (int64_t frame = 1; frame <= 10; ++frame)
      writer.DumpFrame(*run, frame);
    ASSERT_TRUE(writer.Close(error)) << error;
  }
  std::ifstream in(path);
  std::vector<std::string> frames;
  // Twelve characters reach just past a one-digit frame number, as in {"frame":3," and leave the
  // rest of the state out of the comparison.
  for (std::string line; std::getline(in, line);)
    frames.push_back(line.substr(0, 12));
  EXPECT_EQ(frames,
            (std::vector<std::string>{"{\"frame\":3,\"", "{\"frame\":6,\"", "{\"frame\":9,\""}));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace voq::replay
