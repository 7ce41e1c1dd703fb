#include "loop/pacing_report.h"

#include <gtest/gtest.h>

namespace voq::loop {
namespace {

TEST(PacingReport, SummarizesPeriodsBetweenFrameStarts) {
  PacingReport report;
  EXPECT_EQ(report.Summarize().Periods, 0);  // no frame, no period: all zero, nothing divides
  uint64_t now = 5'000'000;
  report.MarkFrameStart(now);
  report.MarkFrameStart(now += 3'000);  // the first period, the window showing, is left out
  // 98 steady frames, one slow frame and one very long stall.
  for (int i = 0; i < 98; ++i)
    report.MarkFrameStart(now += 20'000);
  report.MarkFrameStart(now += 35'000);
  report.MarkFrameStart(now += 3'000'000);
  const PacingSummary s = report.Summarize();
  EXPECT_EQ(s.Periods, 100);
  EXPECT_DOUBLE_EQ(s.MeanMs, (98 * 20.0 + 35.0 + 3000.0) / 100);
  EXPECT_DOUBLE_EQ(s.MedianMs, 20.0);
  EXPECT_DOUBLE_EQ(s.P99Ms, 35.0);  // the 99th of 100 periods
  EXPECT_EQ(report.Describe(),
            "voq: pacing over 100 frame periods: mean 49.950 ms, median 20.00 ms, p99 35.00 ms");
}

TEST(PacingReport, PercentileResolvesTenMicroseconds) {
  PacingReport report;
  uint64_t now = 0;
  report.MarkFrameStart(now);
  report.MarkFrameStart(now += 20'000);
  for (int i = 0; i < 50; ++i)
    report.MarkFrameStart(now += 19'996);
  for (int i = 0; i < 50; ++i)
    report.MarkFrameStart(now += 20'013);
  const PacingSummary s = report.Summarize();
  EXPECT_DOUBLE_EQ(s.MedianMs, 19.99);
  EXPECT_DOUBLE_EQ(s.P99Ms, 20.01);
}

}  // namespace
}  // namespace voq::loop
