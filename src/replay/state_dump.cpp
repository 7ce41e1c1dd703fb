#include "replay/state_dump.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "replay/input_log.h"
#include "run.h"

namespace voq::replay {

namespace {

constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr int32_t kHashHexDigits = 16;

// Appends to a fixed buffer; the capacity is sized for the longest line, so
// nothing here allocates.
class LineBuilder {
 public:
  explicit LineBuilder(std::span<char, kDumpLineCapacity> out) : out_(out) {}

  LineBuilder& Text(std::string_view text) {
    const size_t n = std::min(text.size(), out_.size() - size_);
    std::copy_n(text.data(), n, out_.data() + size_);
    size_ += n;
    return *this;
  }
  LineBuilder& Number(int64_t value) {
    const auto result = std::to_chars(out_.data() + size_, out_.data() + out_.size(), value);
    size_ = static_cast<size_t>(result.ptr - out_.data());
    return *this;
  }
  LineBuilder& Bool(bool value) { return Text(value ? "true" : "false"); }
  LineBuilder& Hex64(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char hex[kHashHexDigits];
    for (int32_t i = kHashHexDigits - 1; i >= 0; --i) {
      hex[i] = kDigits[value & 0xF];
      value >>= 4;
    }
    return Text(std::string_view(hex, kHashHexDigits));
  }
  size_t Size() const { return size_; }

 private:
  std::span<char, kDumpLineCapacity> out_;
  size_t size_ = 0;
};

template <typename Table, typename IsUsed>
int64_t CountUsed(const Table& table, IsUsed isUsed) {
  return std::count_if(table.begin(), table.end(), isUsed);
}

bool IsOccupied(const auto& slot) {
  return slot.Kind != game::kFreeKind;
}

int32_t BossHitPoints(const game::GameState& g) {
  const game::ObjectRecord& boss = g.Enemies[game::kBossSlot];
  return IsOccupied(boss) ? boss.Hp : 0;
}

}  // namespace

uint64_t HashBytes(std::span<const uint8_t> bytes) {
  uint64_t hash = kFnvOffsetBasis;
  for (const uint8_t b : bytes) {
    hash ^= b;
    hash *= kFnvPrime;  // wraps modulo 2^64, as FNV intends
  }
  return hash;
}

size_t FormatStateDump(const Run& run, int64_t frame, std::span<char, kDumpLineCapacity> out) {
  const loop::LoopState& s = run.loop;
  const game::GameState& g = run.game;
  const InputSample input = SampleInput(s.Input);
  LineBuilder line(out);
  line.Text("{\"frame\":").Number(frame);
  line.Text(",\"scene\":").Number(static_cast<int32_t>(s.SceneId));
  line.Text(",\"tick\":").Number(s.SceneTick);
  line.Text(",\"step\":").Number(s.SceneStep);
  line.Text(",\"playing\":").Bool(s.Playing);
  line.Text(",\"score\":").Number(g.GameScore);
  line.Text(",\"hi\":").Number(g.HighScore);
  line.Text(",\"combo\":").Number(g.Combo);
  line.Text(",\"combo_timer\":").Number(g.ComboTimer);
  line.Text(",\"max_combo\":").Number(g.MaxCombo);
  line.Text(",\"shield\":").Number(g.Shield);
  line.Text(",\"heb\":").Number(g.HebPower);
  line.Text(",\"kills\":").Number(g.Kills);
  line.Text(",\"game_time\":").Number(g.GameTime);
  line.Text(",\"boss_phase\":").Bool(g.BossPhase);
  line.Text(",\"boss_stage\":").Number(g.BossStage);
  line.Text(",\"boss_hp\":").Number(BossHitPoints(g));
  line.Text(",\"enemies\":").Number(CountUsed(g.Enemies, IsOccupied<game::ObjectRecord>));
  line.Text(",\"shots\":").Number(CountUsed(g.Shots, IsOccupied<game::ObjectRecord>));
  line.Text(",\"effects\":")
      .Number(CountUsed(run.effects.EffectTable, IsOccupied<effects::EffectSlot>));
  line.Text(",\"particles\":")
      .Number(CountUsed(run.effects.ParticleTable,
                        [](const effects::Particle& p) { return p.Life > 0; }));
  line.Text(",\"rank\":").Number(run.report.ReportRank);
  line.Text(",\"mouse\":[").Number(s.Input.MouseX).Text(",").Number(s.Input.MouseY).Text("]");
  line.Text(",\"buttons\":").Number(input.Buttons);
  line.Text(",\"fb\":\"").Hex64(HashBytes(run.render.BackBuffer)).Text("\"}\n");
  return line.Size();
}

bool StateDumpWriter::Open(const std::string& path, int64_t every, std::string& error) {
  every_ = every < 1 ? 1 : every;
  return file_.Open(path, error, files::OutputFile::Started::Later);
}

void StateDumpWriter::DumpFrame(const Run& run, int64_t frame) {
  if (!file_.IsOpen()) return;
  file_.Start();
  if (frame % every_ != 0) return;
  const size_t size = FormatStateDump(run, frame, line_);
  file_.Write({line_, size});
}

}  // namespace voq::replay
