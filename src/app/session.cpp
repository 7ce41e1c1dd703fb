#include "app/session.h"

#include <algorithm>
#include <cstdio>

#include "files/quoted_field.h"
#include "front/ranking_store.h"
#include "loop/input_handlers.h"
#include "loop/pacing.h"
#include "loop/platform.h"
#include "loop/start_options.h"
#include "replay/replay_seeker.h"
#include "run.h"
#include "window/client_area.h"

namespace voq::app {

namespace {

constexpr std::string_view kRecordingTitle =
    "# voq " VOQ_VERSION " input log; replay with: voq --replay FILE\n";

void PrintLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// The table a replay's header brings, in place of the file's, as if the
// file had held it: the random digits of the start-up save are drawn all the
// same, so the run goes on exactly as the recorded one did.
void UseRecordedRanking(Run& run, const front::RankedScores& scores) {
  for (int32_t slot = 0; slot < front::kRankedSlots; ++slot) {
    run.ranking.RankingTable[slot].Score = scores[static_cast<size_t>(slot)];
  }
  run.game.HighScore = run.ranking.RankingTable[0].Score;
}

}  // namespace

Session::Session(settings::CommandLine options, uint32_t seed, PictureWriter writePicture,
                 bool pacingReport)
    : options_(std::move(options)), seed_(seed), writePicture_(std::move(writePicture)) {
  if (pacingReport) pacing_ = std::make_unique<loop::PacingReport>();
  std::stable_sort(options_.Shots.begin(), options_.Shots.end(),
                   [](const settings::ShotRequest& a, const settings::ShotRequest& b) {
                     return a.Frame < b.Frame;
                   });
  if (!options_.Shots.empty()) picture_ = std::make_unique<window::WindowPicture>();
}

Session::~Session() = default;

bool Session::Prepare(std::string& error) {
  if (!options_.ReplayPath.empty() && !ReadReplay(error)) {
    exitStatus_ = kExitUsage;
    return false;
  }
  exitStatus_ = kExitFailure;  // an output that cannot be made
  if (!options_.RecordPath.empty() && !recorder_.Open(options_.RecordPath, error)) return false;
  if (!options_.DumpPath.empty() && !dump_.Open(options_.DumpPath, options_.DumpEvery, error)) {
    recorder_.Discard();
    return false;
  }
  exitStatus_ = kExitOk;
  return true;
}

bool Session::ReadReplay(std::string& error) {
  const std::string& path = options_.ReplayPath;
  std::string text;
  if (!replay::ReadInputLogText(path, text, error) ||
      !replay::ParseReplayHeader(text, path, replayHeader_, error) ||
      !replay::ParseRankingChanges(text, path, rankingChanges_, error) ||
      !replay::ParseInputLog(text, path, replay_.Entries, error)) {
    return false;
  }
  for (const std::string& note : replay::MergeReplayHeader(replayHeader_, path, options_, seed_)) {
    PrintLine(note);
  }
  if (replayHeader_.HasRanking && !options_.RankingPath.empty()) {
    PrintLine("voq: " + files::ShowFileName(path) + ": played with its recorded ranking; " +
              files::QuoteFileName(options_.RankingPath) + " is neither read nor saved");
  }
  return true;
}

files::RankingLocation Session::LocateRanking() const {
  if (!UsesRankingFile()) return {};
  files::RankingLocation ranking = files::LocateRankingFile(options_.RankingPath);
  if (std::string error; !ranking.Folder.empty() && !files::MakeUserDir(ranking.Folder, error)) {
    PrintLine(error);
  }
  return ranking;
}

void Session::KeepRankedGames(std::string folder, replay::ReplayPlacement placement) {
  keptReplays_ = std::make_unique<replay::KeptReplays>(
      std::move(folder), replay::KeptReplays::LocalTimeNow, placement);
}

Run& Session::CreateRun(loop::Platform& platform, front::RankingStore* rankingStore,
                        base::Language language) {
  run_ = MakeRun();
  run_->seed = seed_;
  run_->language = language;
  loop::AttachPlatform(*run_, platform);
  // A replay with its own table plays in memory and leaves the file alone.
  run_->rankingStore = UsesRankingFile() ? rankingStore : nullptr;
  platform_ = &platform;
  loop::FormCreate(*run_);
  if (replayHeader_.HasRanking) UseRecordedRanking(*run_, replayHeader_.Ranking);
  // A replay that merges at some frame needs a store to merge through, one
  // that never touches the disk.
  if (!rankingChanges_.empty() && run_->rankingStore == nullptr) {
    replayStore_ = std::make_unique<front::RankingStore>(std::string());
    replayStore_->NeverSave();
    run_->rankingStore = replayStore_.get();
  }
  mergesSeen_ = run_->rankingStore != nullptr ? run_->rankingStore->MergeCount() : 0;
  const replay::ReplayHeader header = RunHeader();
  recorder_.Begin(std::string(kRecordingTitle) + replay::FormatReplayHeader(header));
  if (keptReplays_) keptReplays_->Begin(header);
  return *run_;
}

int Session::Play() {
  Start();
  Run& run = *run_;
  if (!options_.Headless && !replay_.Entries.empty()) {
    WatchReplay(run);
  } else {
    loop::RunMainLoop(run, *platform_, *this);
  }
  return End();
}

void Session::Start() {
  loop::StartLoop(*run_);
  loop::ApplyStartOptions(*run_, options_.Start.value_or(loop::StartPoint::Intro),
                          options_.Preset.value_or(front::DisplayPreset::None));
}

int Session::End() {
  Finish();
  return exitStatus_;
}

void Session::Abandon() {
  recorder_.Discard();
  dump_.Discard();
}

namespace {

constexpr int64_t kFramesASecond = 1000000 / loop::kFramePeriodMicros;
constexpr int32_t kFastFrames = 8;  // a period's frames while the player holds fast forward

}  // namespace

// A replay in a window: shown from its game on (what comes before runs
// unseen), paced as the game is, and at the player's command run fast,
// jumped back or forward, or started again; each jump reaches its frame
// exactly from the nearest copy the seeker kept. The music follows.
int Session::WatchReplay(Run& run) {
  replay::ReplaySeeker seeker;
  replay::MusicFollower music;
  music.Attach(run, *platform_);
  seeker.FollowMusic(&music);
  seeker.Begin(run);
  seeker_ = &seeker;
  music_ = &music;
  const int64_t first = std::max<int64_t>(1, replayHeader_.GameFirst);
  const int64_t last = options_.Frames.value_or(replay_.Entries.back().Frame);
  int64_t frame = first > 1 ? replay::RunFramesUnseen(run, *this, first - 1, music) : 0;
  uint64_t frameStart = platform_->NowMicros();
  for (;;) {
    const loop::ReplayControls asked = platform_->TakeReplayControls();
    if (asked.Restart || asked.JumpSeconds != 0) {
      const int64_t wanted = asked.Restart ? first - 1 : frame + asked.JumpSeconds * kFramesASecond;
      frame = replay::SeekReplay(run, replay_, seeker, std::clamp(wanted, first - 1, last - 1));
    }
    platform_->ShowReplayClock((std::max(frame, first - 1) - (first - 1)) / kFramesASecond,
                               asked.Fast);
    // Fast forward: all but the last of a period's frames are not shown.
    for (int32_t k = 1; asked.Fast && k < kFastFrames && frame + 1 < last; ++k) {
      loop::Platform* shown = run.platform;
      run.platform = nullptr;
      ++frame;
      BeforeFrame(run, frame);
      loop::RunFrame(run);
      AfterFrame(run, frame);
      run.platform = shown;
    }
    const loop::FrameOutcome outcome = loop::RunLoopFrame(run, *platform_, *this, frame);
    platform_->ShowPendingMessages();
    if (outcome == loop::FrameOutcome::Quit) break;
    if (outcome == loop::FrameOutcome::Held) {
      platform_->WaitForEvents(platform_->NowMicros() + loop::kHeldWakeMicros);
      frameStart = platform_->NowMicros();
      continue;
    }
    const loop::PaceDecision pace = loop::DecidePacing(frameStart, platform_->NowMicros());
    platform_->SleepUntil(pace.WakeAt);
    frameStart = pace.NextFrameStart;
  }
  base::PlayMusic(run.sound, base::Music::Stop);
  run.sound = platform_;
  seeker_ = nullptr;
  music_ = nullptr;
  return exitStatus_;
}

void Session::BeforeFrame(Run& run, int64_t frame) {
  if (music_ != nullptr) music_->SetFrame(frame);
  if (pacing_) pacing_->MarkFrameStart(platform_->NowMicros());
  if (!replay_.Entries.empty()) replay::ApplyReplayFrame(run, replay_, frame);
  ApplyRankingChanges(run, frame);
  if (options_.Autoplay) autoplay::DriveAutoplay(run, autoplay_);
  recorder_.RecordFrame(run.loop.Input, frame);
  if (keptReplays_) keptReplays_->RecordFrame(run.loop, frame);
}

void Session::AfterFrame(Run& run, int64_t frame) {
  lastFrame_ = frame;
  NoteRankingChange(run, frame);
  if (seeker_ != nullptr) seeker_->AfterFrame(run, frame);
  dump_.DumpFrame(run, frame);
  if (keptReplays_) {
    keptReplays_->AfterFrame(run, frame);
    if (const std::string kept = keptReplays_->TakeKeptName(); !kept.empty()) {
      platform_->ShowNote("replay kept: " + kept);
    }
  }
  TakeShots(run, frame);
  // The frame limit ends the loop as closing the window would.
  if (options_.Frames && frame >= *options_.Frames && !run.loop.QuitRequested) {
    loop::FormClose(run);
  }
}

// The recorded run merged another instance's table in this frame: so does the replay.
void Session::ApplyRankingChanges(Run& run, int64_t frame) {
  for (; nextRankingChange_ < rankingChanges_.size() &&
         rankingChanges_[nextRankingChange_].Frame <= frame;
       ++nextRankingChange_) {
    base::Rng digits{};  // any digits: only the scores are read back
    front::RankingFileText text;
    front::EncodeRankingFile(digits, rankingChanges_[nextRankingChange_].Scores, text);
    run.rankingStore->MergeAtNextSave(std::string(text.data(), text.size()));
  }
}

// A save in this frame merged another instance's games: the logs say which
// table took effect, so that their replays show the same rank.
void Session::NoteRankingChange(const Run& run, int64_t frame) {
  if (run.rankingStore == nullptr || run.rankingStore->MergeCount() == mergesSeen_) return;
  mergesSeen_ = run.rankingStore->MergeCount();
  replay::RankingChange change{frame, {}};
  for (int32_t slot = 0; slot < front::kRankedSlots; ++slot) {
    change.Scores[static_cast<size_t>(slot)] = run.ranking.RankingTable[slot].Score;
  }
  recorder_.WriteComment(replay::FormatRankingChange(change));
  if (keptReplays_) keptReplays_->RecordRankingChange(change);
}

void Session::TakeShots(const Run& run, int64_t frame) {
  const std::vector<settings::ShotRequest>& shots = options_.Shots;
  if (nextShot_ >= shots.size() || shots[nextShot_].Frame != frame) return;
  window::ComposeWindowPicture(run.render.BackBuffer.data(), *picture_);
  for (; nextShot_ < shots.size() && shots[nextShot_].Frame == frame; ++nextShot_) {
    const std::string& path = shots[nextShot_].Path;
    std::string error = "voq: " + files::ShowFileName(path) + ": no picture writer";
    if (writePicture_ == nullptr || !writePicture_(path, picture_->data(), window::kClientWidth,
                                                   window::kClientHeight, error)) {
      PrintLine(error);
      exitStatus_ = kExitFailure;
    }
  }
}

void Session::Finish() {
  for (; nextShot_ < options_.Shots.size(); ++nextShot_) {
    const settings::ShotRequest& shot = options_.Shots[nextShot_];
    PrintLine("voq: --shot: the run ended before frame " + std::to_string(shot.Frame) + ", " +
              files::QuoteFileName(shot.Path) + " was not written");
    exitStatus_ = kExitFailure;
  }
  std::string error;
  const bool recorded = recorder_.Close(error);
  if (!recorded) PrintLine(error);
  const bool dumped = dump_.Close(error);
  if (!dumped) PrintLine(error);
  if (!recorded || !dumped) exitStatus_ = kExitFailure;
  if (keptReplays_) keptReplays_->Finish(*run_, lastFrame_);
  if (pacing_) PrintLine(pacing_->Describe());
}

// What a recording of this run needs to replay on its own: the seed, where
// it started and the ranking it started with.
replay::ReplayHeader Session::RunHeader() const {
  replay::ReplayHeader header;
  header.Version = VOQ_VERSION;
  header.HasSeed = true;
  header.Seed = seed_;
  header.HasStart = true;
  header.Start = options_.Start.value_or(loop::StartPoint::Intro);
  header.HasPreset = true;
  header.Preset = options_.Preset.value_or(front::DisplayPreset::None);
  header.HasRanking = true;
  for (int32_t slot = 0; slot < front::kRankedSlots; ++slot) {
    header.Ranking[static_cast<size_t>(slot)] = run_->ranking.RankingTable[slot].Score;
  }
  return header;
}

}  // namespace voq::app
