#include "replay/kept_replays.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "loop/headless_platform.h"
#include "run.h"
#include "support/print_types.h"
#include "support/temp_directory.h"

namespace voq::replay {
namespace {

using testing::TempDirectory;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return when;
}

TEST(KeptReplayName, IsTheDateTheTimeAndTheScoreAsShown) {
  EXPECT_EQ(KeptReplayName(At(2026, 12, 18, 21, 5, 9), 282080), "20261218-210509-282080.log");
  EXPECT_EQ(KeptReplayName(At(2027, 1, 2, 3, 4, 5), 0), "20270102-030405-0.log");
}

TEST(KeptReplayScore, ReadsOurNamesAndRejectsAnyOther) {
  const std::vector<std::pair<std::string_view, int64_t>> cases = {
      {"20261218-210509-282080.log", 282080},
      {"20261218-210509-282080-2.log", 282080},
      {"20261218-210509-0.log", 0},
      {"20261218-210509-.log", -1},
      {"20261218-210509-282080", -1},
      {"20261218-210509-28x080.log", -1},
      {"20261218-210509-282080-x.log", -1},
      {"2026121-2105099-282080.log", -1},
      {"best game.log", -1},
      {".voq-replay-abc123", -1},
      {"20261218-210509-9999999999999999999999.log", -1},
  };
  for (const auto& [name, score] : cases)
    EXPECT_EQ(KeptReplayScore(name), score) << name;
}

TEST(FormatKeptReplay, EndsAtItsLastFrameAndSaysSo) {
  ReplayHeader header;
  header.HasSeed = true;
  header.Seed = 3;
  const std::vector<InputLogEntry> entries = {
      {1, {248, 208, 0, 0}}, {40, {250, 210, 1, 0}}, {41, {250, 210, 0, 0}}};
  const std::string text = FormatKeptReplay(header, entries, 40);
  EXPECT_NE(text.find("# seed: 3\n# frames: 40\n# frame  x    y    buttons  keys\n"
                      "1        248  208  0        0\n"
                      "40       250  210  1        0\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("\n41 "), std::string::npos) << text;
}

TEST(WriteNewReplayFile, NeverReplacesAFileAndLeavesNoTemporaryOne) {
  // Linked into place on the desktop, created in place where there are no hard links.
  for (const ReplayPlacement placement :
       {ReplayPlacement::LinkIntoPlace, ReplayPlacement::CreateInPlace}) {
    SCOPED_TRACE(static_cast<int>(placement));
    TempDirectory dir;
    std::string error;
    const std::string name = "20261218-210509-5.log";
    const std::string first = WriteNewReplayFile(dir.Path(), name, "one", error, placement);
    const std::string second = WriteNewReplayFile(dir.Path(), name, "two", error, placement);
    EXPECT_EQ(first, dir.Path() + "/20261218-210509-5.log") << error;
    EXPECT_EQ(second, dir.Path() + "/20261218-210509-5-2.log") << error;
    EXPECT_EQ(ReadAll(first), "one");
    EXPECT_EQ(ReadAll(second), "two");
    EXPECT_EQ(FileNames(dir.Path()),
              (std::vector<std::string>{"20261218-210509-5-2.log", "20261218-210509-5.log"}));

    EXPECT_EQ(WriteNewReplayFile(dir.Path() + "/missing", "x.log", "three", error, placement), "");
    EXPECT_EQ(error.rfind("cannot create a file in '" + dir.Path() + "/missing'", 0), 0u) << error;
  }
}

TEST(PruneKeptReplays, KeepsTheBestOfOurOwnAndLeavesEveryOtherFileAlone) {
  TempDirectory dir;
  const std::string folder = dir.Path() + "/replays";
  std::filesystem::create_directory(folder);
  auto ours = [&](const std::string& name) {
    std::ofstream(folder + "/" + name) << kKeptReplayTitle << name;
  };
  std::set<std::string> expected;
  for (int i = 0; i < 53; ++i) {  // scores 10..530, one file each
    const std::string name = KeptReplayName(At(2026, 1, 1, 0, 0, i), (i + 1) * 10);
    ours(name);
    if (i >= 3) expected.insert(name);
  }
  // Two equal to the lowest kept one: the older of them goes.
  ours("20250101-000000-40.log");
  ours("20270101-000000-40.log");
  expected.erase(KeptReplayName(At(2026, 1, 1, 0, 0, 3), 40));
  expected.insert("20270101-000000-40.log");
  // Named like ours but not ours: a player's own log, a link, a folder, a FIFO.
  for (const char* foreign : {"notes.txt", "20250101-000000-1.log.bak", "mine.log"}) {
    ours(foreign);
    expected.insert(foreign);
  }
  std::ofstream(folder + "/20250101-000000-2.log") << "# my own log\n1 0 0 0 0\n";
  std::ofstream(dir.Path() + "/elsewhere.log") << kKeptReplayTitle;
  std::filesystem::create_symlink(dir.Path() + "/elsewhere.log", folder + "/20250101-000000-3.log");
  std::filesystem::create_directory(folder + "/20200101-000000-1.log");
  ::mkfifo((folder + "/20200101-000000-4.log").c_str(), 0600);
  for (const char* name : {"20250101-000000-2.log", "20250101-000000-3.log",
                           "20200101-000000-1.log", "20200101-000000-4.log"})
    expected.insert(name);

  // Through a link to the folder, nothing is pruned.
  std::filesystem::create_directory_symlink(folder, dir.Path() + "/linked");
  EXPECT_TRUE(ListKeptReplays(dir.Path() + "/linked").empty());
  PruneKeptReplays(dir.Path() + "/linked", 50);
  EXPECT_EQ(FileNames(folder).size(), expected.size() + 5);  // the five beyond the best fifty

  EXPECT_EQ(ListKeptReplays(folder).size(), 55u);
  PruneKeptReplays(folder, 50);
  const std::vector<std::string> names = FileNames(folder);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  EXPECT_EQ(ReadAll(dir.Path() + "/elsewhere.log"), kKeptReplayTitle);
}

// A fresh run standing in the given scene, with a report rank.
void ShowScene(Run& run, loop::Scene scene, int32_t rank) {
  run.loop.SceneId = scene;
  run.report.ReportRank = rank;
}

TEST(KeptReplays, KeepsARankedGameWhenItsReportEndsAndOnlyThen) {
  TempDirectory dir;
  const std::string folder = dir.Path() + "/voq/replays";
  KeptReplays kept(folder, [] { return At(2026, 12, 18, 21, 0, 0); });
  auto run = MakeRun();
  kept.Begin(ReplayHeader{});
  run->ranking.RankingTable[2].Score = 1234;
  struct Step {
    loop::Scene scene;
    int32_t rank;
    bool playing = false;
  };
  // An unranked game, then a game (played from frame 4) lost in the boss's
  // last retreat (its game-over report hands over to the boss's
  // destruction), then its all-clear report.
  const std::vector<Step> steps = {
      {loop::Scene::Title, -1},          {loop::Scene::GameOverReport, 10},
      {loop::Scene::Title, 10},          {loop::Scene::Title, 10, true},
      {loop::Scene::Title, 10, true},    {loop::Scene::GameOverReport, 4},
      {loop::Scene::BossDestruction, 4}, {loop::Scene::AllClearReport, 2},
      {loop::Scene::Title, 2},           {loop::Scene::Title, 2}};
  int64_t frame = 0;
  for (const Step& step : steps) {
    ShowScene(*run, step.scene, step.rank);
    run->loop.Playing = step.playing;
    kept.RecordFrame(run->loop, ++frame);
    kept.AfterFrame(*run, frame);
  }
  ASSERT_EQ(FileNames(folder), std::vector<std::string>{"20261218-210000-12340.log"});
  // Its game from its first frame of play to the end of its report.
  EXPECT_NE(ReadAll(folder + "/20261218-210000-12340.log").find("# frames: 9\n# game: 4 9\n"),
            std::string::npos);

  // A run that ends during a ranked report keeps that game too.
  ShowScene(*run, loop::Scene::GameOverReport, 2);
  kept.AfterFrame(*run, ++frame);
  kept.Finish(*run, frame);
  EXPECT_EQ(FileNames(folder).size(), 2u);
}

// The menu's list: when a game ended, its score and its game's length; and
// deleting takes only the game's own replays.
TEST(KeptReplays, TheListDescribesEachReplayAndDeletesOnlyTheGamesOwn) {
  TempDirectory dir;
  const std::string folder = dir.Path();
  ReplayHeader header;
  header.GameFirst = 0;
  const std::vector<InputLogEntry> entries = {{1, {248, 208, 0, 0}}};
  std::ofstream(folder + "/20270104-210500-12340.log")
      << FormatKeptReplay(header, entries, 3751, {}, 100);  // 3652 frames: 73 s
  std::ofstream(folder + "/20270103-190000-880.log") << FormatKeptReplay(header, entries, 40);
  std::ofstream(folder + "/20270102-180000-99999.log") << "a player's own notes\n";
  const std::vector<KeptReplayFile> kept = ListKeptReplays(folder);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(DescribeKeptReplay(folder, kept[0]), "01-04 21:05  12340  1:13");
  EXPECT_EQ(DescribeKeptReplay(folder, kept[1]), "01-03 19:00  880");  // no game line
  EXPECT_EQ(CountStrangeReplayFiles(folder), 1u);  // the notes, passed over with a word

  EXPECT_FALSE(DeleteKeptReplay(folder, "20270102-180000-99999.log"));
  EXPECT_FALSE(DeleteKeptReplay(folder, "../20270104-210500-12340.log"));
  EXPECT_TRUE(DeleteKeptReplay(folder, kept[1].Name));
  EXPECT_EQ(FileNames(folder),
            (std::vector<std::string>{"20270102-180000-99999.log", "20270104-210500-12340.log"}));
}

TEST(KeptReplays, AFolderThatCannotBeMadeIsAMessage) {
  TempDirectory dir;
  std::ofstream(dir.Path() + "/file") << "in the way";
  KeptReplays kept(dir.Path() + "/file/replays");
  auto run = MakeRun();
  kept.Begin(ReplayHeader{});
  ShowScene(*run, loop::Scene::GameOverReport, 0);
  ::testing::internal::CaptureStderr();
  kept.Finish(*run, 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("voq: the game was not kept as a replay: ", 0), 0u) << err;
}

// What may stand at the replays folder's name: a game is kept in a folder
// (or one a link names), and is a message otherwise, with the thing there
// left as it was.
TEST(KeptReplays, EveryKindOfFolderNameIsKeptInOrLeftAsItWas) {
  namespace fs = std::filesystem;
  struct Kind {
    const char* name;
    std::function<void(const std::string& path, const std::string& dir)> make;
    bool kept;
  };
  const Kind kinds[] = {
      {"folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }, true},
      {"symlink",
       [](const std::string& p, const std::string& d) {
         fs::create_directory(d + "/mine");
         fs::create_directory_symlink("mine", p);
       },
       true},
      {"dangling", [](const std::string& p, const std::string&) { fs::create_symlink("gone", p); },
       false},
      {"file", [](const std::string& p, const std::string&) { std::ofstream(p) << "mine"; }, false},
      {"fifo", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0600); }, false},
      {"device",
       [](const std::string& p, const std::string&) { fs::create_symlink("/dev/null", p); }, false},
  };
  for (const Kind& kind : kinds) {
    TempDirectory dir;
    const std::string folder = dir.Path() + "/replays";
    kind.make(folder, dir.Path());
    const auto type = fs::symlink_status(folder).type();
    KeptReplays kept(folder, [] { return At(2026, 12, 18, 21, 0, 0); });
    auto run = MakeRun();
    kept.Begin(ReplayHeader{});
    ShowScene(*run, loop::Scene::GameOverReport, 0);
    ::testing::internal::CaptureStderr();
    kept.Finish(*run, 1);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.rfind(kind.kept ? "voq: replay kept in " : "voq: the game was not kept", 0), 0u)
        << kind.name << ": " << told;
    EXPECT_EQ(fs::symlink_status(folder).type(), type) << kind.name;
    if (kind.kept) {
      EXPECT_EQ(ListKeptReplays(fs::canonical(folder).string()).size(), 1u) << kind.name;
    }
  }
}

TEST(KeptReplays, AGameThatWouldBePrunedAtOnceIsNotWritten) {
  TempDirectory dir;
  const std::string folder = dir.Path() + "/replays";
  std::filesystem::create_directory(folder);
  for (int i = 0; i < 50; ++i) {
    std::ofstream(folder + "/" + KeptReplayName(At(2026, 1, 1, 0, 0, i), 100000 + i))
        << kKeptReplayTitle;
  }
  KeptReplays kept(folder, [] { return At(2026, 12, 18, 21, 0, 0); });
  auto run = MakeRun();
  kept.Begin(ReplayHeader{});
  run->ranking.RankingTable[9].Score = 10;  // shown as 100: below all fifty
  ShowScene(*run, loop::Scene::GameOverReport, 9);
  ::testing::internal::CaptureStderr();
  kept.Finish(*run, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "voq: replay not kept (50 better replays)\n");
  EXPECT_EQ(FileNames(folder).size(), 50u);
  // Better than one of them: kept, and the worst goes.
  run->ranking.RankingTable[9].Score = 10000;
  ::testing::internal::CaptureStderr();
  kept.Finish(*run, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("voq: replay kept in ", 0), 0u);
  EXPECT_EQ(FileNames(folder).size(), 50u);
}

// The whole path: a game played in one run is kept, and the kept file alone
// replays it to the same frames, ending where the game's report ended.
TEST(KeptReplays, AKeptGameReplaysOnItsOwnToTheSameFrames) {
  TempDirectory dir;
  const std::string folder = dir.Path() + "/replays";
  auto play = [&](settings::CommandLine options, uint32_t seed, bool keep) {
    loop::HeadlessPlatform platform;
    app::Session session(std::move(options), seed, nullptr, false);
    if (keep) session.KeepRankedGames(folder);
    std::string error;
    EXPECT_TRUE(session.Prepare(error)) << error;
    session.CreateRun(platform, nullptr);
    ::testing::internal::CaptureStderr();
    const int status = session.Play();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, app::kExitOk) << err;
  };
  // The built-in player's start, handed off to let the base fall: the
  // report of a game that takes place 0 ends in frame 3076.
  settings::CommandLine live;
  live.Headless = true;
  live.Seed = 1;
  live.Frames = 3200;
  live.ReplayPath = VOQ_SOURCE_DIR "/tests/scenarios/game_over.log";
  live.DumpPath = dir.Path() + "/live.jsonl";
  play(live, 1, true);
  const std::vector<std::string> names = FileNames(folder);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(KeptReplayScore(names[0]), 282080);

  settings::CommandLine again;
  again.Headless = true;
  again.ReplayPath = folder + "/" + names[0];
  again.DumpPath = dir.Path() + "/again.jsonl";
  play(again, 999, false);
  const std::string liveDump = ReadAll(live.DumpPath);
  std::string expected;
  std::istringstream lines(liveDump);
  for (std::string line; expected.size() < liveDump.size() && std::getline(lines, line);) {
    expected += line + "\n";
    if (line.rfind("{\"frame\":3076,", 0) == 0) break;
  }
  EXPECT_EQ(ReadAll(again.DumpPath), expected);
}

}  // namespace
}  // namespace voq::replay
