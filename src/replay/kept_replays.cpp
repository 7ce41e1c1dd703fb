#include "replay/kept_replays.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_modes.h"
#include "base/player_file.h"
#include "base/sync_directory.h"
#include "base/write_all.h"
#include "files/quoted_field.h"
#include "files/user_dirs.h"
#include "run.h"

namespace voq::replay {

namespace {

constexpr size_t kStampDigits = 15;  // "YYYYMMDD-HHMMSS"
constexpr std::string_view kExtension = ".log";
constexpr int kNameTries = 100;  // "-2" ... before giving up on a name
constexpr int64_t kShownScoreFactor = 10;

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsRankedReport(loop::Scene scene) {
  return scene == loop::Scene::GameOverReport || scene == loop::Scene::AllClearReport;
}

int32_t RankOf(const Run& run) {
  return run.report.ReportRank;
}

bool IsPlace(int32_t rank) {
  return rank >= 0 && rank < front::kRankedSlots;
}

std::string WithSuffix(const std::string& name, int attempt) {
  if (attempt == 1) return name;
  const std::string stem = name.substr(0, name.size() - kExtension.size());
  return stem + "-" + std::to_string(attempt) + std::string(kExtension);
}

std::string Reason(int cause) {
  return std::strerror(cause);
}

// A failure to keep a game is a message; play goes on.
void ReportNotKept(std::string_view reason) {
  if (reason.starts_with("voq: ")) reason.remove_prefix(5);
  std::fprintf(stderr, "voq: the game was not kept as a replay: %.*s\n",
               static_cast<int>(reason.size()), reason.data());
}

// ".voq-replay-PID-XXXXXX": a kept replay being written, before its link.
constexpr std::string_view kTempPrefix = ".voq-replay-";
constexpr size_t kTempRandomChars = 6;

// The PID in a replay's temporary name, or 0 for any other name.
long ReplayTemporaryOwner(std::string_view name) {
  if (!name.starts_with(kTempPrefix)) return 0;
  name.remove_prefix(kTempPrefix.size());
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash > 18 || !IsDigits(name.substr(0, dash)) ||
      name.size() != dash + 1 + kTempRandomChars) {
    return 0;
  }
  return std::stol(std::string(name.substr(0, dash)));
}

// The folder itself, never a link to another one.
int OpenOwnFolder(const std::string& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether name in dir is a regular file (not a link) that starts as the game's own do.
bool StartsAsOurs(int dir, const char* name) {
  const int fd = ::openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  std::array<char, kKeptReplayTitle.size()> start;
  size_t filled = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    while (filled < start.size()) {
      const ssize_t got = ::read(fd, start.data() + filled, start.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      filled += static_cast<size_t>(got);
    }
  }
  ::close(fd);
  return std::string_view(start.data(), filled) == kKeptReplayTitle;
}

// The game's own replays in the open folder dir, best first.
std::vector<KeptReplayFile> ListIn(int dir) {
  std::vector<KeptReplayFile> kept;
  const int listed = ::dup(dir);
  DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
  if (entries == nullptr) {
    if (listed >= 0) ::close(listed);
    return kept;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const int64_t score = KeptReplayScore(entry->d_name);
    if (score >= 0 && StartsAsOurs(dir, entry->d_name)) kept.push_back({score, entry->d_name});
  }
  ::closedir(entries);
  // The stamp leads the name, so among equal scores the greater name is the newer game.
  std::sort(kept.begin(), kept.end(), [](const KeptReplayFile& a, const KeptReplayFile& b) {
    return a.Score != b.Score ? a.Score > b.Score : a.Name > b.Name;
  });
  return kept;
}

}  // namespace

std::string KeptReplayName(const std::tm& when, int64_t shownScore) {
  std::array<char, 64> name;
  std::snprintf(name.data(), name.size(), "%04d%02d%02d-%02d%02d%02d-%lld.log", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec,
                static_cast<long long>(shownScore));
  return name.data();
}

int64_t KeptReplayScore(std::string_view fileName) {
  if (!fileName.ends_with(kExtension)) return -1;
  std::string_view rest = fileName.substr(0, fileName.size() - kExtension.size());
  if (rest.size() <= kStampDigits + 1 || !IsDigits(rest.substr(0, 8)) || rest[8] != '-' ||
      !IsDigits(rest.substr(9, 6)) || rest[kStampDigits] != '-') {
    return -1;
  }
  rest.remove_prefix(kStampDigits + 1);
  const size_t dash = rest.find('-');  // a "-2" that made the name unique
  const std::string_view score = rest.substr(0, dash);
  if (!IsDigits(score) || score.size() > 18) return -1;
  if (dash != std::string_view::npos && !IsDigits(rest.substr(dash + 1))) return -1;
  return std::stoll(std::string(score));
}

std::string FormatKeptReplay(ReplayHeader header, const std::vector<InputLogEntry>& entries,
                             int64_t lastFrame, const std::vector<RankingChange>& changes,
                             int64_t gameFirst) {
  header.Frames = lastFrame;
  if (gameFirst > 0 && gameFirst <= lastFrame) {
    header.GameFirst = gameFirst;
    header.GameLast = lastFrame;
  }
  std::string text(kKeptReplayTitle);
  text += FormatReplayHeader(header);
  text += kLogColumnHeader;
  std::array<char, kLogLineCapacity> line;
  auto change = changes.begin();
  auto changesBefore = [&](int64_t frame) {
    for (; change != changes.end() && change->Frame < frame; ++change)
      text += FormatRankingChange(*change);
  };
  for (const InputLogEntry& entry : entries) {
    if (entry.Frame > lastFrame) break;
    changesBefore(entry.Frame);
    text.append(line.data(), FormatInputLogLine(entry, line));
  }
  changesBefore(lastFrame + 1);
  return text;
}

namespace {

// Writes text to the new file path open on fd, synced, and closes it; a
// file that could not be written whole is removed.
bool FillNewFile(int fd, const std::string& path, std::string_view text, std::string& error) {
  const bool written = base::WriteAll(fd, text) && ::fsync(fd) == 0;
  const int cause = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    error = "cannot write '" + path + "': " + Reason(written ? errno : cause);
    return false;
  }
  return true;
}

std::string CreateNewReplayFile(const std::string& folder, const std::string& name,
                                std::string_view text, std::string& error) {
  for (int attempt = 1; attempt <= kNameTries; ++attempt) {
    const std::string candidate = folder + "/" + WithSuffix(name, attempt);
    const int fd =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, base::kNewFileMode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = "cannot create a file in '" + folder + "': " + Reason(errno);
      return {};
    }
    return FillNewFile(fd, candidate, text, error) ? candidate : std::string();
  }
  error = "no free name for '" + name + "' in '" + folder + "'";
  return {};
}

}  // namespace

std::string WriteNewReplayFile(const std::string& folder, const std::string& name,
                               std::string_view text, std::string& error,
                               ReplayPlacement placement) {
  if (placement == ReplayPlacement::CreateInPlace) {
    return CreateNewReplayFile(folder, name, text, error);
  }
  base::RemoveStaleFiles(folder, ReplayTemporaryOwner);
  std::string temp =
      folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a file in '" + folder + "': " + Reason(errno);
    return {};
  }
  if (!FillNewFile(fd, temp, text, error)) return {};
  // A link never replaces what is there: another game kept in the same
  // second with the same score keeps its file.
  std::string path;
  for (int attempt = 1; attempt <= kNameTries && path.empty(); ++attempt) {
    const std::string candidate = folder + "/" + WithSuffix(name, attempt);
    if (::link(temp.c_str(), candidate.c_str()) == 0) {
      path = candidate;
    } else if (errno != EEXIST) {
      error = "cannot create '" + candidate + "': " + Reason(errno);
      break;
    }
  }
  if (path.empty() && error.empty()) error = "no free name for '" + name + "' in '" + folder + "'";
  ::unlink(temp.c_str());
  if (!path.empty()) base::SyncDirectory(folder);
  return path;
}

std::vector<KeptReplayFile> ListKeptReplays(const std::string& folder) {
  const int dir = OpenOwnFolder(folder);
  if (dir < 0) return {};
  std::vector<KeptReplayFile> kept = ListIn(dir);
  ::close(dir);
  return kept;
}

std::string DescribeKeptReplay(const std::string& folder, const KeptReplayFile& kept) {
  // "YYYYMMDD-HHMMSS-SCORE.log": the month, day, hour and minute.
  const std::string& n = kept.Name;
  std::string text = n.substr(4, 2) + "-" + n.substr(6, 2) + " " + n.substr(9, 2) + ":" +
                     n.substr(11, 2) + "  " + std::to_string(kept.Score);
  std::string head;
  std::string error;
  int cause = 0;
  ReplayHeader header;
  constexpr size_t kHeaderBytes = 4096;  // the header's lines come first, and few
  base::PlayerFileCalls calls;
  const base::FileRead read =
      calls.ReadRegular(folder + "/" + kept.Name, kHeaderBytes, head, cause);
  const bool readable = read == base::FileRead::Read || read == base::FileRead::TooLarge;
  if (readable && ParseReplayHeader(head, kept.Name, header, error) && header.GameFirst > 0) {
    const int64_t seconds = (header.GameLast - header.GameFirst + 1) / 50;
    std::array<char, 24> length{};
    std::snprintf(length.data(), length.size(), "  %lld:%02lld",
                  static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    text += length.data();
  }
  return text;
}

size_t CountStrangeReplayFiles(const std::string& folder) {
  const int dir = OpenOwnFolder(folder);
  if (dir < 0) return 0;
  const size_t ours = ListIn(dir).size();
  size_t named = 0;
  const int listed = ::dup(dir);
  if (DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed)) {
    ::rewinddir(entries);  // the copy shares the offset the listing left at the end
    while (const dirent* entry = ::readdir(entries))
      named += KeptReplayScore(entry->d_name) >= 0 ? 1 : 0;
    ::closedir(entries);
  } else if (listed >= 0) {
    ::close(listed);
  }
  ::close(dir);
  return named > ours ? named - ours : 0;
}

bool DeleteKeptReplay(const std::string& folder, const std::string& name) {
  const int dir = OpenOwnFolder(folder);
  if (dir < 0) return false;
  const std::vector<KeptReplayFile> kept = ListIn(dir);
  const bool ours = std::any_of(kept.begin(), kept.end(),
                                [&name](const KeptReplayFile& k) { return k.Name == name; });
  const bool removed = ours && ::unlinkat(dir, name.c_str(), 0) == 0;
  ::close(dir);
  return removed;
}

void PruneKeptReplays(const std::string& folder, size_t max) {
  const int dir = OpenOwnFolder(folder);
  if (dir < 0) return;
  const std::vector<KeptReplayFile> kept = ListIn(dir);
  for (size_t i = max; i < kept.size(); ++i)
    ::unlinkat(dir, kept[i].Name.c_str(), 0);
  ::close(dir);
}

KeptReplays::KeptReplays(std::string folder, LocalClock clock, ReplayPlacement placement)
    : folder_(std::move(folder)), clock_(std::move(clock)), placement_(placement) {}

std::tm KeptReplays::LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void KeptReplays::Begin(const ReplayHeader& header) {
  header_ = header;
  entries_.clear();
  changes_.clear();
  entries_.reserve(1u << 14);  // grown by doubling: a long evening of play reallocates a few times
  lastScene_ = loop::Scene{};
  playedBefore_ = false;
  gameFirst_ = 0;
}

void KeptReplays::RecordFrame(const loop::LoopState& loop, int64_t frame) {
  // The steps of this frame are the game's: the first of them begins it.
  if (loop.Playing && !playedBefore_) gameFirst_ = frame;
  playedBefore_ = loop.Playing;
  const InputSample sample = SampleInput(loop.Input);
  if (!entries_.empty() && entries_.back().State == sample) return;
  entries_.push_back({frame, sample});
}

void KeptReplays::AfterFrame(const Run& run, int64_t frame) {
  const loop::Scene scene = run.loop.SceneId;
  if (IsRankedReport(lastScene_) && scene == loop::Scene::Title && IsPlace(RankOf(run))) {
    Keep(run, frame);
  }
  lastScene_ = scene;
}

void KeptReplays::Finish(const Run& run, int64_t lastFrame) {
  if (lastFrame > 0 && IsRankedReport(run.loop.SceneId) && IsPlace(RankOf(run))) {
    Keep(run, lastFrame);
  }
}

void KeptReplays::Keep(const Run& run, int64_t lastFrame) {
  const int64_t shown =
      static_cast<int64_t>(run.ranking.RankingTable[RankOf(run)].Score) * kShownScoreFactor;
  std::string error;
  if (!files::MakeUserDir(folder_, error)) {
    ReportNotKept(error);
    return;
  }
  // A game the pruning would take away at once is not written at all.
  const std::vector<KeptReplayFile> kept = ListKeptReplays(folder_);
  const auto better = std::count_if(kept.begin(), kept.end(),
                                    [shown](const KeptReplayFile& k) { return k.Score > shown; });
  if (static_cast<size_t>(better) >= kKeptReplaysMax) {
    std::fprintf(stderr, "voq: replay not kept (%zu better replays)\n", kKeptReplaysMax);
    return;
  }
  const std::string path = WriteNewReplayFile(
      folder_, KeptReplayName(clock_(), shown),
      FormatKeptReplay(header_, entries_, lastFrame, changes_, gameFirst_), error, placement_);
  if (path.empty()) {
    ReportNotKept(error);
    return;
  }
  std::fprintf(stderr, "voq: replay kept in %s\n", files::ShowFileName(path).c_str());
  keptName_ = path.substr(path.rfind('/') + 1);
  PruneKeptReplays(folder_);
}

}  // namespace voq::replay
