#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/structure/estimator/text/MarginFurniture.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Furniture;
using test::LineFixture;

constexpr double bodySize = 10;

// Body text from x = 150 to 500, one line every 14 points down from y = 700.
std::vector<estimator::Line> bodyLines(std::size_t count, std::int64_t pageIndex) {
    std::vector<estimator::Line> lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back(LineFixture(u"an ordinary line of body text", {150, 700 - 14 * double(i), 350, 12}, 10, pageIndex));
    }
    return lines;
}

estimator::Line stamp(std::int64_t pageIndex) {
    return LineFixture(u"arXiv:2101.00001v1 [cs.CL] 1 Jan 2021", {20, 200, 12, 400}, 10, pageIndex).sideways();
}

// Small print in the left margin, left edges at x = 40, one line every 10 points down from y = 300.
std::vector<estimator::Line> notes(std::initializer_list<std::u16string_view> texts, std::int64_t pageIndex,
                                   double left = 40) {
    std::vector<estimator::Line> lines;
    double bottom = 300;
    for (auto text : texts) {
        lines.push_back(LineFixture(std::u16string(text), {left, bottom, 80, 8}, 7, pageIndex));
        bottom -= 10;
    }
    return lines;
}

std::vector<estimator::Line> page(std::int64_t pageIndex, const std::vector<estimator::Line>& margin, bool withStamp = true) {
    auto lines = bodyLines(10, pageIndex);
    if (withStamp) lines.push_back(stamp(pageIndex));
    lines.insert(lines.end(), margin.begin(), margin.end());
    return lines;
}

const std::initializer_list<std::u16string_view> threeNotes = {u"Received 12 March 2020", u"Accepted 30 June 2021",
                                                                u"Published online first"};

std::vector<std::optional<Furniture>> expected(std::size_t body, std::optional<Furniture> stampMark, std::size_t noteCount,
                                               std::optional<Furniture> noteMark) {
    std::vector<std::optional<Furniture>> marks(body, std::nullopt);
    marks.push_back(stampMark);
    marks.insert(marks.end(), noteCount, noteMark);
    return marks;
}

TEST(MarginFurniture, StampAndNotesOnTheFirstPage) {
    auto found = estimator::detectMarginFurniture(page(0, notes(threeNotes, 0)), true, std::nullopt, bodySize);
    EXPECT_EQ(found.furniture, expected(10, Furniture::marginStamp, 3, Furniture::marginNote));
    ASSERT_TRUE(found.noteRegion);
    EXPECT_EQ(*found.noteRegion, Rect(40, 280, 80, 28));
}

TEST(MarginFurniture, SecondPageNeedsTheFirstPagesRegion) {
    Rect firstRegion(40, 280, 80, 28);
    auto lines = page(1, notes(threeNotes, 1, 41.5));
    auto found = estimator::detectMarginFurniture(lines, false, firstRegion, bodySize);
    EXPECT_EQ(found.furniture, expected(10, std::nullopt, 3, Furniture::marginNote));  // no stamps after page 0
    EXPECT_TRUE(found.noteRegion);

    auto moved = estimator::detectMarginFurniture(page(1, notes(threeNotes, 1, 43)), false, firstRegion, bodySize);
    EXPECT_EQ(moved.furniture, expected(10, std::nullopt, 3, std::nullopt));
    EXPECT_FALSE(moved.noteRegion);

    auto alone = estimator::detectMarginFurniture(lines, false, std::nullopt, bodySize);
    EXPECT_EQ(alone.furniture, expected(10, std::nullopt, 3, std::nullopt));
}

TEST(MarginFurniture, NotesThatFallShort) {
    // Two lines are too few to align; three with five words in all say too little.
    auto two = estimator::detectMarginFurniture(page(0, notes({u"Received 12 March 2020", u"Accepted 30 June 2021"}, 0)),
                                                true, std::nullopt, bodySize);
    EXPECT_EQ(two.furniture, expected(10, Furniture::marginStamp, 2, std::nullopt));
    EXPECT_FALSE(two.noteRegion);

    auto fiveWords = estimator::detectMarginFurniture(
        page(0, notes({u"Received 12 March 2020", u"Accepted 30 June 2021", u"Published 2022"}, 0)), true, std::nullopt,
        bodySize);
    EXPECT_EQ(fiveWords.furniture, expected(10, Furniture::marginStamp, 3, std::nullopt));
}

TEST(MarginFurniture, BodyLinesNearTheColumnBarNotes) {
    // A body-size line across the note column, and one that ends left of the text block just above it.
    for (Rect box : {Rect(30, 290, 470, 12), Rect(20, 320, 120, 12)}) {
        auto lines = page(0, notes(threeNotes, 0));
        lines.push_back(LineFixture(u"a body line crossing the margin", box, 10));
        auto found = estimator::detectMarginFurniture(lines, true, std::nullopt, bodySize);
        EXPECT_FALSE(found.noteRegion) << box.minX();
        EXPECT_FALSE(found.furniture[11]);
    }
}

TEST(MarginFurniture, ALineWithoutCoordinatesLeavesTheRestAlone) {
    // Its left edge counts at 0, a value of its own, so the main left edge stays that of the body.
    auto lines = page(0, notes(threeNotes, 0));
    lines.insert(lines.begin(), LineFixture(u"a line the page gave no place", {NAN, NAN, NAN, NAN}, 10));
    auto found = estimator::detectMarginFurniture(lines, true, std::nullopt, bodySize);
    EXPECT_EQ(found.noteRegion, Rect(40, 280, 80, 28));
    EXPECT_FALSE(found.furniture.front());
    EXPECT_EQ(found.furniture[11], Furniture::marginStamp);
}

TEST(MarginFurniture, NothingWithoutABodyOrABodySize) {
    auto thin = bodyLines(2, 0);
    thin.push_back(stamp(0));
    for (const auto& line : notes(threeNotes, 0)) thin.push_back(line);
    auto found = estimator::detectMarginFurniture(thin, true, std::nullopt, bodySize);
    EXPECT_EQ(found.furniture, expected(2, std::nullopt, 3, std::nullopt));

    auto sizeless = estimator::detectMarginFurniture(page(0, notes(threeNotes, 0)), true, std::nullopt, 0);
    EXPECT_EQ(sizeless.furniture, expected(10, std::nullopt, 3, std::nullopt));
}

}  // namespace
}  // namespace quillar
