// The open trace: silent unless enabled and begun; step lines carry the time since the start and since the last step.
#include <gtest/gtest.h>

#include <chrono>

#include "Quillar/reader/ReaderOpenTrace.h"

using namespace quillar;
using namespace std::chrono_literals;

TEST(ReaderOpenTrace, StaysSilentUntilEnabledAndBegun) {
    auto clock = std::make_shared<ManualClock>();
    std::vector<std::string> lines;
    ReaderOpenTrace trace(clock, [&](const std::string& line) { lines.push_back(line); });
    trace.begin("open");
    trace.step("makeDocument begin");
    trace.finish("done");
    trace.setEnabled(true);
    trace.step("before any begin");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(trace.steps().empty());
    EXPECT_FALSE(ReaderOpenTrace::shared()->isEnabled());  // the application's trace is inert
}

TEST(ReaderOpenTrace, PrintsStepsWithTotalsAndEndsAtFinish) {
    auto clock = std::make_shared<ManualClock>();
    std::vector<std::string> lines;
    ReaderOpenTrace trace(clock, [&](const std::string& line) { lines.push_back(line); });
    trace.setEnabled(true);
    trace.begin("tap → open paper");
    clock->advance(12ms);
    trace.step("makeDocument begin");
    clock->advance(1500ms);
    trace.finish("cover removed — page visible");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "[OpenTrace]     12 ms  (+   12)  makeDocument begin");
    EXPECT_EQ(lines[2], "[OpenTrace]   1512 ms  (+ 1500)  cover removed — page visible");
    EXPECT_EQ(lines[3], "[OpenTrace] ---- total 1512 ms");
    EXPECT_FALSE(trace.isRunning());
    trace.step("after the finish");
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(trace.steps(), (std::vector<std::string>{"makeDocument begin", "cover removed — page visible"}));
}
