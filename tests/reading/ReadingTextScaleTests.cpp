#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/reading/ReadingTextScale.h"

namespace quillar {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Restores the process-wide factor whatever a test sets.
class ReadingTextScaleTest : public ::testing::Test {
protected:
    void TearDown() override { setReadingTextSizeFactor(1.0); }
};

struct ScaleCase {
    double factor;
    double input;
    double expected;
};

TEST_F(ReadingTextScaleTest, ClampsRelativeScales) {
    // Factor 1: bounds 0.7 … 2.2; factor 2: c = 3, so 0.35 … 1.5.
    const ScaleCase cases[] = {
        {1, 1.03, 1},  {1, 0.96, 1},  {1, 1.04, 1},  {1, 1.05, 1.05},   {1, 1.234, 1.23}, {1, 0.5, 0.7}, {1, 9, 2.2},
        {1, nan, 1},   {1, -infinity, 1}, {2, 0.2, 0.35}, {2, 2, 1.5},  {4, 9, 1},  // c capped at 4
    };
    for (const auto& c : cases) {
        setReadingTextSizeFactor(c.factor);
        EXPECT_DOUBLE_EQ(clampReadingTextScale(c.input), c.expected) << c.factor << " " << c.input;
    }
}

TEST_F(ReadingTextScaleTest, RelativeScaleFromEffective) {
    const ScaleCase cases[] = {
        {1, 1.234, 1.23}, {1, 0.1, 0.7}, {1, 9, 2.2}, {1, nan, 1},
        {2, 2.5, 1.25},   {2, 0.2, 0.35},  // effective 0.7 → relative 0.35
        {2, 9, 1.5},      {2, 2.06, 1},    // 1.03 relative snaps to 1
        {0, 1.5, 1},      // no factor: the quotient is not finite
    };
    for (const auto& c : cases) {
        setReadingTextSizeFactor(c.factor);
        EXPECT_DOUBLE_EQ(readingTextScaleFromEffective(c.input), c.expected) << c.factor << " " << c.input;
    }
}

TEST_F(ReadingTextScaleTest, SnapsEffectiveScales) {
    const ScaleCase cases[] = {
        {1, 1.02, 1},  {1, 1.06, 1.06}, {1, 0.3, 0.7},  {1, 5, 2.2},   {1, nan, 1},  {1, 1.234, 1.23},
        {2, 2.08, 2},  {2, 2.09, 2.09},  // the tolerance grows with the factor
        {0.5, 0.71, 0.7},  // relative 1 is below the floor, so the floor is the snap point
    };
    for (const auto& c : cases) {
        setReadingTextSizeFactor(c.factor);
        EXPECT_DOUBLE_EQ(snapEffectiveReadingTextScale(c.input), c.expected) << c.factor << " " << c.input;
    }
}

TEST_F(ReadingTextScaleTest, FormatsWholePercentagesInTheLocale) {
    EXPECT_EQ(formattedPercent(1.0, "en"), "100%");
    EXPECT_EQ(formattedPercent(1.125, "en"), "113%");  // halves round up, not to even
    EXPECT_EQ(formattedPercent(0.7, "en"), "70%");
    // German puts a no-break space before the sign.
    EXPECT_EQ(formattedPercent(1.5, "de"), "150\u00a0%");
    EXPECT_FALSE(formattedPercent(1.1).empty());
}

}  // namespace
}  // namespace quillar
