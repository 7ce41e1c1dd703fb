#include "shell/session.h"

#include <algorithm>
#include <cstdio>

#include "run.h"
#include "shell/input_handlers.h"
#include "shell/platform.h"
#include "shell/start_options.h"

namespace voq::shell {

namespace {

void PrintLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

Session::Session(CommandLine options, uint32_t seed, PictureWriter writePicture, bool pacingReport)
    : options_(std::move(options)), seed_(seed), writePicture_(std::move(writePicture)) {
  if (pacingReport) pacing_ = std::make_unique<PacingReport>();
  std::stable_sort(options_.Shots.begin(), options_.Shots.end(),
                   [](const ShotRequest& a, const ShotRequest& b) { return a.Frame < b.Frame; });
  if (!options_.Shots.empty()) picture_ = std::make_unique<WindowPicture>();
}

Session::~Session() = default;

bool Session::Prepare(std::string& error) {
  if (!options_.ReplayPath.empty() && !ReadInputLog(options_.ReplayPath, replay_.Entries, error)) {
    return false;
  }
  if (!options_.RecordPath.empty() &&
      !recorder_.Open(options_.RecordPath, RecordingComment(), error)) {
    return false;
  }
  if (!options_.DumpPath.empty() && !dump_.Open(options_.DumpPath, options_.DumpEvery, error)) {
    recorder_.Discard();
    return false;
  }
  return true;
}

Run& Session::CreateRun(Platform& platform, front::RankingStore* rankingStore,
                        front::Language language) {
  run_ = MakeRun();
  run_->seed = seed_;
  run_->language = language;
  AttachPlatform(*run_, platform);
  run_->rankingStore = rankingStore;
  platform_ = &platform;
  FormCreate(*run_);
  return *run_;
}

int Session::Play() {
  Run& run = *run_;
  StartLoop(run);
  ApplyStartOptions(run, options_.Start, options_.Preset);
  RunMainLoop(run, *platform_, *this);
  Finish();
  return exitStatus_;
}

void Session::Abandon() {
  recorder_.Discard();
  dump_.Discard();
}

void Session::BeforeFrame(Run& run, int64_t frame) {
  if (pacing_) pacing_->MarkFrameStart(platform_->NowMicros());
  if (!replay_.Entries.empty()) ApplyReplayFrame(run, replay_, frame);
  if (options_.Autoplay) DriveAutoplay(run, autoplay_);
  recorder_.RecordFrame(run.shell.Input, frame);
}

void Session::AfterFrame(Run& run, int64_t frame) {
  dump_.DumpFrame(run, frame);
  TakeShots(run, frame);
  // The frame limit ends the loop as closing the window would.
  if (options_.Frames > 0 && frame >= options_.Frames && !run.shell.QuitRequested) {
    FormClose(run);
  }
}

void Session::TakeShots(const Run& run, int64_t frame) {
  const std::vector<ShotRequest>& shots = options_.Shots;
  if (nextShot_ >= shots.size() || shots[nextShot_].Frame != frame) return;
  ComposeWindowPicture(run.render.BackBuffer.data(), *picture_);
  for (; nextShot_ < shots.size() && shots[nextShot_].Frame == frame; ++nextShot_) {
    const std::string& path = shots[nextShot_].Path;
    if (writePicture_ == nullptr ||
        !writePicture_(path, picture_->data(), kPictureWidth, kPictureHeight)) {
      PrintLine("voq: --shot: could not write '" + path + "'");
      exitStatus_ = kExitFailure;
    }
  }
}

void Session::Finish() {
  for (; nextShot_ < options_.Shots.size(); ++nextShot_) {
    const ShotRequest& shot = options_.Shots[nextShot_];
    PrintLine("voq: --shot: the run ended before frame " + std::to_string(shot.Frame) + ", '" +
              shot.Path + "' was not written");
    exitStatus_ = kExitFailure;
  }
  std::string error;
  const bool recorded = recorder_.Close(error);
  if (!recorded) PrintLine(error);
  const bool dumped = dump_.Close(error);
  if (!dumped) PrintLine(error);
  if (!recorded || !dumped) exitStatus_ = kExitFailure;
  if (pacing_) PrintLine(pacing_->Describe());
}

std::string Session::RecordingComment() const {
  std::string comment = "voq " VOQ_VERSION " input log; replay with: voq --seed ";
  comment += std::to_string(seed_);
  comment += " --start ";
  comment += StartPointName(options_.Start);
  if (options_.Preset != front::DisplayPreset::None) {
    comment += " --preset ";
    comment += PresetName(options_.Preset);
  }
  comment += " --replay FILE";
  return comment;
}

}  // namespace voq::shell
