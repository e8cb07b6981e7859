// When the progress page paints: at most once per interval, a report inside it painted when it
// ends, and a move of the overall bar at once, so that no reported state stays unpainted.
#include "wizard/ProgressPacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using wizard::ProgressPacer;

struct Step {
  std::uint64_t At;  // ms
  bool TotalChanged;
  bool PaintNow;
  std::uint64_t WaitMs;  // expected when not painted now
};

// Runs the reports in order, painting when told to, as the page does.
void Play(const char* name, std::initializer_list<Step> steps) {
  SCOPED_TRACE(name);
  ProgressPacer pacer;
  for (const Step& step : steps) {
    SCOPED_TRACE("report at " + std::to_string(step.At) + " ms");
    const ProgressPacer::Decision decision = pacer.Report(step.At, step.TotalChanged);
    EXPECT_EQ(decision.PaintNow, step.PaintNow);
    if (decision.PaintNow) {
      pacer.Painted(step.At);
    } else {
      EXPECT_EQ(decision.WaitMs, step.WaitMs);
    }
    EXPECT_EQ(pacer.Pending(), !step.PaintNow);
  }
}

TEST(ProgressPacer, PaintsEachReportNowOrWhenItsIntervalEnds) {
  Play("the first report, at any time", {{0, false, true, 0}});
  Play("the first report, late", {{5000, false, true, 0}});
  Play("reports inside the interval wait for its end",
       {{1000, false, true, 0}, {1010, false, false, 90}, {1060, false, false, 40},
        {1099, false, false, 1}, {1100, false, true, 0}});
  Play("a report after a long silence is painted at once",
       {{1000, false, true, 0}, {1030, false, false, 70}, {9000, false, true, 0}});
  // A block library's share of the bar, reported just after the phase's status: the next
  // library may take long to load, with nothing reported and no message looked at.
  Play("a move of the overall bar is painted at once",
       {{1000, false, true, 0}, {1005, true, true, 0}, {1010, false, false, 95},
        {1020, true, true, 0}});
}

TEST(ProgressPacer, PaintingLeavesNothingPending) {
  ProgressPacer pacer;
  EXPECT_FALSE(pacer.Pending());
  pacer.Painted(1000);
  EXPECT_FALSE(pacer.Report(1050, false).PaintNow);
  EXPECT_TRUE(pacer.Pending());
  pacer.Painted(1100);  // the timer's paint
  EXPECT_FALSE(pacer.Pending());
  EXPECT_FALSE(pacer.Report(1150, false).PaintNow);
}

}  // namespace
