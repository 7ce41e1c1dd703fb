#include "loop/pacing_report.h"

#include <algorithm>
#include <cstdio>

namespace voq::loop {

namespace {

constexpr double kMicrosPerMs = 1000.0;

}  // namespace

PacingReport::PacingReport() : buckets_(kPacingBuckets, 0) {}

void PacingReport::MarkFrameStart(uint64_t nowMicros) {
  ++marks_;
  if (marks_ > kPacingWarmUpMarks) {
    const uint64_t period = nowMicros >= last_ ? nowMicros - last_ : 0;
    const size_t bucket = std::min<uint64_t>(period / kPacingBucketMicros, kPacingBuckets - 1);
    ++buckets_[bucket];
    totalMicros_ += period;
    ++periods_;
  }
  last_ = nowMicros;
}

PacingSummary PacingReport::Summarize() const {
  PacingSummary summary{periods_, 0.0, 0.0, 0.0};
  if (periods_ == 0) return summary;
  summary.MeanMs = static_cast<double>(totalMicros_) / static_cast<double>(periods_) / kMicrosPerMs;
  // The k-th smallest period (1-based) lies in the first bucket whose running
  // count reaches k; a bucket stands for its lower edge, so exact periods read exactly.
  auto periodAtRank = [this](int64_t rank) {
    int64_t seen = 0;
    for (size_t i = 0; i < buckets_.size(); ++i) {
      seen += buckets_[i];
      if (seen >= rank) {
        return static_cast<double>(i * kPacingBucketMicros) / kMicrosPerMs;
      }
    }
    return static_cast<double>(kPacingBuckets) * kPacingBucketMicros / kMicrosPerMs;
  };
  summary.MedianMs = periodAtRank((periods_ + 1) / 2);
  summary.P99Ms = periodAtRank((periods_ * 99 + 99) / 100);  // rank ceil(0.99 n)
  return summary;
}

std::string PacingReport::Describe() const {
  const PacingSummary s = Summarize();
  char text[160];
  std::snprintf(text, sizeof text,
                "voq: pacing over %lld frame periods: mean %.3f ms, median %.2f ms, p99 %.2f ms",
                static_cast<long long>(s.Periods), s.MeanMs, s.MedianMs, s.P99Ms);
  return text;
}

}  // namespace voq::loop
