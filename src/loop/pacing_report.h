// The real frame rhythm of a run, for VOQ_PACING_REPORT=1: the periods
// between frame starts on the platform clock, kept in a fixed histogram so
// that a run of any length costs no memory per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace voq::loop {

inline constexpr uint64_t kPacingBucketMicros = 10;  // resolution of median and percentile
inline constexpr size_t kPacingBuckets = 100000;     // up to one second; longer ones share the last

// The period from the first frame to the second is left out: it holds the
// window's first appearance, not the rhythm.
inline constexpr int64_t kPacingWarmUpMarks = 2;

struct PacingSummary {
  int64_t Periods;  // frame starts minus two
  double MeanMs, MedianMs, P99Ms;
};

class PacingReport {
 public:
  PacingReport();

  // At the start of every frame, with the platform clock.
  void MarkFrameStart(uint64_t nowMicros);

  PacingSummary Summarize() const;

  // "voq: pacing over N frame periods: mean ... ms, median ... ms, p99 ... ms"
  std::string Describe() const;

 private:
  std::vector<uint32_t> buckets_;
  uint64_t totalMicros_ = 0;
  int64_t periods_ = 0;
  int64_t marks_ = 0;
  uint64_t last_ = 0;
};

}  // namespace voq::loop
