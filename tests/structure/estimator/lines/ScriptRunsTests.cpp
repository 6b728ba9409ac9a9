#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/ScriptRuns.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using Kind = estimator::ScriptRun::Kind;
using Runs = std::vector<estimator::ScriptRun>;
using test::LineFixture;

// A text at body size 10 with per-unit (size, offset) overrides.
struct Measured {
    std::u16string text;
    std::vector<double> sizes;
    std::vector<double> offsets;

    explicit Measured(std::u16string t) : text(std::move(t)), sizes(text.size(), 10), offsets(text.size(), 0) {}
    Measured& at(std::size_t from, std::size_t to, double size, double offset) {
        for (std::size_t i = from; i < to; ++i) {
            sizes[i] = size;
            offsets[i] = offset;
        }
        return *this;
    }
    Runs runs(double fontSize = 10) const { return estimator::buildScriptRuns(text, sizes, offsets, fontSize); }
};

TEST(ScriptRuns, LevelsByThresholds) {
    struct Case {
        double size, offset;
        Runs expected;
    };
    // "x" then one measured unit then "y": body size 10.
    const Case cases[] = {
        {7.5, 1.2, {{1, 1, Kind::superscript, true}}},
        {7.6, 3.0, {}},                                  // too large for a script
        {7, 1.1, {}},                                    // small, not at the start
        {7, -0.6, {{1, 1, Kind::subscript, true}}},
        {7, -0.5, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Measured(u"x2y").at(1, 2, c.size, c.offset).runs(), c.expected) << c.size << " " << c.offset;
    }
}

TEST(ScriptRuns, FragmentsAtTheStart) {
    EXPECT_EQ(Measured(u"1 Introduction").at(0, 1, 7, 0).runs(), (Runs{{0, 1, Kind::fragment, false}}));
    EXPECT_EQ(Measured(u"abc def").at(0, 3, 7, 0).runs(), Runs{});     // three letters in a row
    EXPECT_EQ(Measured(u"a12b rest").at(0, 4, 7, 0).runs(), (Runs{{0, 4, Kind::fragment, false}}));
    EXPECT_EQ(Measured(u"2nd").at(0, 1, 7, 0).runs(), Runs{});         // followed directly by body text
    EXPECT_EQ(Measured(u"12").at(0, 2, 7, 0).runs(), (Runs{{0, 2, Kind::fragment, false}}));  // the whole text
    EXPECT_EQ(Measured(u"--- x").at(0, 3, 7, 0).runs(), Runs{});       // neither letter nor number
}

TEST(ScriptRuns, Attachment) {
    // A single raised unit right after body text is steady.
    EXPECT_EQ(Measured(u"x²y").at(1, 2, 7, 3).runs(), (Runs{{1, 1, Kind::superscript, true}}));
    // A space between body text and the raised unit: the attachment test still decides.
    EXPECT_EQ(Measured(u"x ²").at(2, 3, 7, 3).runs(), (Runs{{2, 1, Kind::superscript, true}}));
    // A second run after a space: attached only when it matches the first and the first is attached.
    EXPECT_EQ(Measured(u"x² ³").at(1, 2, 7, 3).at(3, 4, 7, 3).runs(),
              (Runs{{1, 1, Kind::superscript, true}, {3, 1, Kind::superscript, true}}));
    EXPECT_EQ(Measured(u"x² ³").at(1, 2, 7, 3).at(3, 4, 6, 3).runs(),
              (Runs{{1, 1, Kind::superscript, true}, {3, 1, Kind::superscript, false}}));
    // Digits that differ in size: neither steady nor a footnote run.
    EXPECT_EQ(Measured(u"x12").at(1, 2, 7, 3).at(2, 3, 6, 3).runs(), (Runs{{1, 2, Kind::superscript, false}}));
    // A footnote mark is not compared with the digits.
    EXPECT_EQ(Measured(u"x*1").at(1, 2, 5, 3).at(2, 3, 7, 3).runs(), (Runs{{1, 2, Kind::superscript, true}}));
    // A raised run after a lowered one is not attached.
    EXPECT_EQ(Measured(u"xab").at(1, 2, 7, -1).at(2, 3, 7, 3).runs(),
              (Runs{{1, 1, Kind::subscript, true}, {2, 1, Kind::superscript, false}}));
    // At the start: attached only before the start of a body word.
    EXPECT_EQ(Measured(u"¹Univ").at(0, 1, 7, 3).runs(), (Runs{{0, 1, Kind::superscript, true}}));
    EXPECT_EQ(Measured(u"¹ -").at(0, 1, 7, 3).runs(), (Runs{{0, 1, Kind::superscript, false}}));
    EXPECT_EQ(Measured(u"₁x").at(0, 1, 7, -1).runs(), (Runs{{0, 1, Kind::subscript, false}}));
}

TEST(ScriptRuns, NothingForMismatchedInput) {
    EXPECT_EQ(Measured(u"").runs(), Runs{});
    EXPECT_EQ(Measured(u"x²").at(1, 2, 7, 3).runs(0), Runs{});
    auto shorter = Measured(u"x²").at(1, 2, 7, 3);
    shorter.sizes.pop_back();
    EXPECT_EQ(shorter.runs(), Runs{});
}

TEST(ScriptRuns, RunTests) {
    EXPECT_TRUE(estimator::isShortLabel(u"a1b2", 0, 4));
    EXPECT_FALSE(estimator::isShortLabel(u"1234567", 0, 7));  // longer than 6
    EXPECT_FALSE(estimator::isShortLabel(u"x", 0, 0));
    std::vector<estimator::Level> levels(6, estimator::Level::body);
    EXPECT_TRUE(estimator::startsBodyWord(0, levels, u"(a"));
    EXPECT_TRUE(estimator::startsBodyWord(0, levels, u"\u201Ca"));  // initial punctuation
    EXPECT_TRUE(estimator::startsBodyWord(0, levels, u"'a"));
    EXPECT_FALSE(estimator::startsBodyWord(0, levels, u"-a"));
    levels[0] = estimator::Level::small;
    EXPECT_FALSE(estimator::startsBodyWord(0, levels, u"a"));
    EXPECT_TRUE(estimator::isFootnoteMarkRun(u"†,2", 0, 3, {5, 7, 7}, {3, 3, 3}, 10));
    EXPECT_FALSE(estimator::isFootnoteMarkRun(u"a", 0, 1, {7}, {3}, 10));
    EXPECT_TRUE(estimator::isFootnoteMarkRun(u"", 0, 0, {}, {}, 10));
}

TEST(ScriptRuns, DetachedFragmentsArePruned) {
    auto withFragment = [](estimator::Line line) {
        line.scriptRuns = Runs{{0, 1, Kind::fragment, false}, {3, 1, Kind::superscript, true}};
        return line;
    };
    estimator::Line host = LineFixture(u"text before", {72, 700, 100, 12}, 10);
    estimator::Line sameRow = withFragment(LineFixture(u"2 piece", {180, 700, 60, 12}, 10));
    estimator::Line nextRow = withFragment(LineFixture(u"2 piece", {180, 680, 60, 12}, 10));
    estimator::Line otherPage = withFragment(LineFixture(u"2 piece", {180, 700, 60, 12}, 10, 1));
    estimator::Line plain = LineFixture(u"no runs", {72, 600, 100, 12}, 10);

    auto pruned = estimator::pruneDetachedFragments({host, sameRow, nextRow, otherPage, plain});
    EXPECT_EQ(pruned[1], sameRow);
    EXPECT_EQ(*pruned[2].scriptRuns, (Runs{{3, 1, Kind::superscript, true}}));
    EXPECT_EQ(pruned[2].text, nextRow.text);
    EXPECT_EQ(*pruned[3].scriptRuns, (Runs{{3, 1, Kind::superscript, true}}));
    EXPECT_EQ(pruned[4], plain);
    EXPECT_EQ(*estimator::pruneDetachedFragments({sameRow})[0].scriptRuns, (Runs{{3, 1, Kind::superscript, true}}))
        << "a first line continues nothing";
}

}  // namespace
}  // namespace quillar
