#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using test::LineFixture;

// 10 pt lines, 6 pt per character from `left`, on `baseline`: set in a typewriter face or a proportional one.
Line typewriterLine(std::u16string text, double left, double baseline, double fontSize = 10) {
    double width = 6 * double(text.size());
    return LineFixture(std::move(text), {left, baseline - 3, width, 12}, fontSize).baseline(baseline).monospacedUnits(6);
}
Line proportionalLine(std::u16string text, double left, double baseline) {
    double width = 6 * double(text.size());
    return LineFixture(std::move(text), {left, baseline - 3, width, 12}, 10).baseline(baseline).withUnits();
}

std::vector<std::optional<std::int64_t>> runsOf(const std::vector<Line>& lines) {
    std::vector<std::optional<std::int64_t>> runs;
    for (const auto& line : lines) runs.push_back(line.verbatimRun);
    return runs;
}

struct Detected {
    std::vector<std::optional<std::int64_t>> runs;
    std::int64_t counter;
};

Detected detect(std::vector<Line> lines, std::int64_t counter = 0) {
    EXPECT_TRUE(estimator::detectListingRuns(lines, counter));
    return {runsOf(lines), counter};
}

constexpr std::nullopt_t none = std::nullopt;
using Runs = std::vector<std::optional<std::int64_t>>;

TEST(ListingRuns, SingleLines) {
    auto prompt = detect({typewriterLine(u"$ ls -la", 72, 700)});
    EXPECT_EQ(prompt.runs, Runs{1});
    EXPECT_EQ(prompt.counter, 1);

    auto promptless = detect({typewriterLine(u"x = compute(y)", 72, 700)}, 4);
    EXPECT_EQ(promptless.runs, Runs{none});
    EXPECT_EQ(promptless.counter, 4);

    auto twoProportional = detect({proportionalLine(u"def f(x):", 72, 700), proportionalLine(u"return x;", 96, 688)});
    EXPECT_EQ(twoProportional.runs, (Runs{none, none}));

    Line hidden = typewriterLine(u"$ ls -la", 72, 700, 0);
    auto sizeless = detect({hidden}, 5);
    EXPECT_EQ(sizeless.runs, Runs{none});
    EXPECT_EQ(sizeless.counter, 5);
}

TEST(ListingRuns, ProportionalRunNeedsIndentationOrLetterSpacing) {
    auto flat = detect({proportionalLine(u"x = f(a);", 72, 700), proportionalLine(u"y = g(b);", 72, 688),
                        proportionalLine(u"return x + y;", 72, 676)});
    EXPECT_EQ(flat.runs, (Runs{none, none, none}));

    auto indented = detect({proportionalLine(u"x = f(a);", 72, 700), proportionalLine(u"y = g(b);", 72, 688),
                            proportionalLine(u"return x + y;", 80, 676)});
    EXPECT_EQ(indented.runs, (Runs{1, 1, 1}));

    // Half the lines letter-spaced: their letters 3 pt apart close up into "return(x);" when judged.
    auto spaced = [](double baseline) {
        std::u16string text = u"r e t u r n ( x ) ;";
        return LineFixture(text, {72, baseline - 3, 3 * double(text.size()), 12}, 10).baseline(baseline).withUnits();
    };
    auto letterSpaced = detect({proportionalLine(u"x = f(a);", 72, 700), spaced(688),
                                proportionalLine(u"y = g(b);", 72, 676), spaced(664)});
    EXPECT_EQ(letterSpaced.runs, (Runs{1, 1, 1, 1}));
}

TEST(ListingRuns, BareLineNumberJoinsTheRunItContinues) {
    auto numbered = [](std::u16string first, std::u16string second) {
        return std::vector<Line>{typewriterLine(first, 72, 700), typewriterLine(second, 72, 688),
                                 proportionalLine(u"12", 72, 676), typewriterLine(u"13 return x + y;", 72, 664)};
    };
    EXPECT_EQ(detect(numbered(u"10 x = f(a);", u"11 y = g(b);")).runs, (Runs{1, 1, 1, 1}));
    EXPECT_EQ(detect(numbered(u"7 x = f(a);", u"8 y = g(b);")).runs, (Runs{1, 1, none, 1}));
}

TEST(ListingRuns, DistanceBelowTheRun) {
    // The run's lowest baseline is 688: 2.7 × 10 pt lower is still close enough, a little more is not.
    auto below = [](double baseline) {
        return detect({typewriterLine(u"x = f(a);", 72, 700), typewriterLine(u"y = g(b);", 72, 688),
                       typewriterLine(u"z = h(c);", 72, baseline)})
            .runs;
    };
    EXPECT_EQ(below(688 - 27), (Runs{1, 1, 1}));
    EXPECT_EQ(below(688 - 27.1), (Runs{1, 1, none}));
}

TEST(ListingRuns, ProseSplitsRunsAndTiesGoToTheLaterRun) {
    auto split = detect({typewriterLine(u"x = f(a);", 72, 700), typewriterLine(u"y = g(b);", 72, 688),
                         proportionalLine(u"This ordinary sentence stands between the two listings.", 72, 676),
                         typewriterLine(u"z = h(c);", 72, 664), typewriterLine(u"w = k(d);", 72, 652)});
    EXPECT_EQ(split.runs, (Runs{1, 1, none, 2, 2}));
    EXPECT_EQ(split.counter, 2);

    // Two runs side by side, 100 pt apart; the last line overlaps each by 40 pt.
    auto tie = detect({typewriterLine(u"a = f(x); b = 1;", 72, 700), typewriterLine(u"c = g(y); d = 2;", 268, 700),
                       typewriterLine(u"e = h(z); f = 3;", 72, 688), typewriterLine(u"g = k(w); h = 4;", 268, 688),
                       typewriterLine(u"i = m(v) + n(u) + p(t) + q(s);", 128, 676)});
    EXPECT_EQ(tie.runs, (Runs{1, 2, 1, 2, 2}));
}

TEST(ListingRuns, PageOverTheLineLimitIsLeftAlone) {
    std::vector<Line> lines(estimator::pageLineLimit, proportionalLine(u"Ordinary words.", 72, 400));
    lines.push_back(typewriterLine(u"$ ls -la", 72, 700));
    std::int64_t counter = 3;
    EXPECT_FALSE(estimator::detectListingRuns(lines, counter));
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(lines.back().verbatimRun, std::nullopt);
}

Line inRun(Line line, std::optional<std::int64_t> run) {
    line.verbatimRun = run;
    return line;
}

std::vector<std::u16string> textsOf(const std::vector<Line>& lines) {
    std::vector<std::u16string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
}

TEST(ListingRuns, GatherKeepsPagesWithoutListingsAndPullsSplitRunsTogether) {
    std::vector<Line> plain{proportionalLine(u"b", 72, 600), proportionalLine(u"a", 72, 700)};
    EXPECT_EQ(estimator::gatherListingRuns(plain), plain);

    std::vector<Line> split{inRun(typewriterLine(u"A", 72, 700), 1), proportionalLine(u"P", 300, 720),
                            inRun(typewriterLine(u"B", 72, 688), 1), inRun(typewriterLine(u"C", 300, 600), 2)};
    EXPECT_EQ(textsOf(estimator::gatherListingRuns(split)), (std::vector<std::u16string>{u"A", u"B", u"P", u"C"}));
}

TEST(ListingRuns, GatherOrdersRowsByQuarterPointThenLeftThenInput) {
    // The number column comes after the code in the input; baselines under 1/8 pt apart share a row.
    std::vector<Line> lines{inRun(typewriterLine(u"x = 1", 72, 700), 1), inRun(typewriterLine(u"y = 2", 72, 688), 1),
                            inRun(proportionalLine(u"1", 60, 700.05), 1), inRun(proportionalLine(u"2", 60, 688.1), 1),
                            inRun(typewriterLine(u"first", 200, 650), 1), inRun(typewriterLine(u"second", 200, 650), 1)};
    EXPECT_EQ(textsOf(estimator::gatherListingRuns(lines)),
              (std::vector<std::u16string>{u"1", u"x = 1", u"2", u"y = 2", u"first", u"second"}));
}

}  // namespace
}  // namespace quillar
