#include <gtest/gtest.h>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/text/OverlaidText.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::LineIndexSet;
using test::LineFixture;
using Page = std::vector<estimator::Line>;

// A 10-point line of body text at the given height; pageIndex sets the page.
estimator::Line textLine(std::u16string text, double bottom, std::int64_t pageIndex = 0, double left = 72,
                         double width = 300) {
    return LineFixture(std::move(text), {left, bottom, width, 12}, 10, pageIndex);
}

// Letters that look random, so that no two body lines share a long run.
std::u16string bodyText(std::int64_t pageIndex, std::size_t line) {
    auto state = std::uint32_t(pageIndex * 7919 + std::int64_t(line) * 104729 + 1);
    std::u16string text;
    for (int k = 0; k < 30; ++k) {
        state = state * 1664525u + 1013904223u;
        text.push_back(k % 6 == 5 ? u' ' : char16_t(u'a' + (state >> 24) % 26));
    }
    return text;
}

// Ordinary body lines down a page, from y = top in steps of 14, that overlap nothing.
Page bodyLines(std::size_t count, std::int64_t pageIndex, double top = 600) {
    Page page;
    for (std::size_t i = 0; i < count; ++i) page.push_back(textLine(bodyText(pageIndex, i), top - 14 * double(i), pageIndex));
    return page;
}

TEST(OverlaidText, SignatureScalarsAndGrams) {
    EXPECT_EQ(estimator::signatureScalars(u"Ab-1 é\u0301!"),
              (std::vector<std::uint32_t>{U'a', U'b', U'1', U'é', 0x0301}));
    EXPECT_TRUE(estimator::overlaidSignature(estimator::signatureScalars(u"abcdefg")).grams.empty());
    auto nine = estimator::overlaidSignature(estimator::signatureScalars(u"abcdefghi"));
    EXPECT_EQ(nine.grams.size(), 2u);
    // A gram hashes whole scalars: reordering the scalars of a window changes it.
    auto other = estimator::overlaidSignature(estimator::signatureScalars(u"bacdefgh"));
    EXPECT_FALSE(nine.grams.contains(*other.grams.begin()));
}

TEST(OverlaidText, LongestCommonRun) {
    auto run = [](std::u16string_view a, std::u16string_view b) {
        return estimator::longestCommonRun(estimator::signatureScalars(a), estimator::signatureScalars(b));
    };
    EXPECT_EQ(run(u"", u"abc"), 0u);
    EXPECT_EQ(run(u"abc", u"xyz"), 0u);
    EXPECT_EQ(run(u"xxabcdyy", u"zabcdz"), 4u);
    EXPECT_EQ(run(u"abababab", u"babababa"), 7u);
    EXPECT_EQ(run(u"mississippi", u"sissy"), 4u);
    // Long inputs stay linear: a shared run of 5,000 inside 50,000 scalars each.
    std::vector<std::uint32_t> a(50'000), b(50'000);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = std::uint32_t(i % 7 + 100);
        b[i] = std::uint32_t(i % 11 + 200);
    }
    for (std::size_t i = 0; i < 5'000; ++i) a[20'000 + i] = b[30'000 + i] = std::uint32_t(1000 + i);
    EXPECT_EQ(estimator::longestCommonRun(a, b), 5'000u);
}

TEST(OverlaidText, Similarity) {
    auto signature = [](std::u16string_view text) {
        return estimator::overlaidSignature(estimator::signatureScalars(text));
    };
    auto long1 = signature(u"the quick brown fox jumps over the lazy dog again");
    EXPECT_DOUBLE_EQ(estimator::signatureSimilarity(long1, long1), 1);
    auto shortened = signature(u"the quick brown fox jumps over the lazy");
    EXPECT_GT(estimator::signatureSimilarity(long1, shortened), 0.99);  // the shorter one is wholly contained
    EXPECT_EQ(estimator::signatureSimilarity(long1, signature(u"completely different words here for sure")), 0);
    // Fewer than 20 scalars are never similar, however alike.
    auto few = signature(u"abcdefghijklmnopqrs");
    EXPECT_EQ(estimator::signatureSimilarity(few, few), 0);
    EXPECT_EQ(estimator::signatureSimilarity(signature(u""), long1), 0);
}

TEST(OverlaidText, SamePlace) {
    auto a = textLine(u"Heading", 700);
    EXPECT_TRUE(estimator::sharesLinePlace(a, textLine(u"Heading", 700.3)));
    EXPECT_FALSE(estimator::sharesLinePlace(a, textLine(u"Heading", 690)));
    // Boxes that do not fit their font size compare tops and bottoms.
    auto tall = LineFixture(u"x", {72, 650, 10, 60}, 10).line();
    EXPECT_TRUE(estimator::sharesLinePlace(tall, LineFixture(u"x", {72, 652, 10, 60}, 10).line()));
    EXPECT_FALSE(estimator::sharesLinePlace(tall, LineFixture(u"x", {72, 650, 10, 50}, 10).line()));
}

TEST(OverlaidText, InPlaceTwins) {
    Page page = bodyLines(3, 0);
    page.push_back(textLine(u"1 Introduction", 700));
    page.push_back(textLine(u"1 Introduction", 700.3));  // the heading drawn again 0.3 points higher
    page.push_back(textLine(u"Same words", 300));
    page.push_back(textLine(u"Same words", 250));  // the same text lower down: not a twin
    page.push_back(textLine(u"x = y + 1", 200, 0, 100, 60));
    page.push_back(textLine(u"x=y+1", 200, 0, 100, 60));  // a formula set twice, with and without spaces
    page.push_back(textLine(u"x = y - 1", 180, 0, 100, 60));
    page.push_back(textLine(u"x = y + 1", 180, 0, 100, 60));  // same letters and digits, another sign
    auto found = estimator::findOverlaidLines({page});
    EXPECT_EQ(found.twins[0], (LineIndexSet{4, 8}));
    EXPECT_TRUE(found.shadows[0].empty());
    EXPECT_TRUE(found.pagesOverLineLimit.empty());

    auto kept = estimator::removingOverlaidLines({page}, found.twins, found.shadows);
    ASSERT_EQ(kept[0].size(), page.size() - 2);
    EXPECT_EQ(kept[0][3].text, u"1 Introduction");
    EXPECT_EQ(kept[0][4].text, u"Same words");
}

TEST(OverlaidText, OneLinePerPageFindsNothing) {
    auto found = estimator::findOverlaidLines({{textLine(u"alone", 700)}, {textLine(u"alone", 700, 1)}, {}});
    ASSERT_EQ(found.twins.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_TRUE(found.twins[p].empty());
        EXPECT_TRUE(found.shadows[p].empty());
        EXPECT_TRUE(found.spared[p].empty());
    }
}

const std::u16string repeated[] = {u"the first repeated line of the earlier page text",
                                   u"another repeated line carried over from before",
                                   u"and a third long line that the layer repeats"};

TEST(OverlaidText, ShadowLayerOfThePreviousPage) {
    Page first = bodyLines(4, 0);
    for (std::size_t i = 0; i < 3; ++i) first.push_back(textLine(repeated[i], 400 - 14 * double(i)));
    // Page 2 has its own lines, and the three repeated lines drawn over three of them.
    Page second = bodyLines(4, 1);
    for (std::size_t i = 0; i < 3; ++i) second.push_back(textLine(repeated[i], 600 - 14 * double(i) + 1, 1));
    auto found = estimator::findOverlaidLines({first, second});
    EXPECT_TRUE(found.shadows[0].empty());
    EXPECT_EQ(found.shadows[1], (LineIndexSet{4, 5, 6}));
    EXPECT_TRUE(found.spared[1].empty());

    auto kept = estimator::removingOverlaidLines({first, second}, found.twins, found.shadows);
    EXPECT_EQ(kept[0].size(), first.size());
    EXPECT_EQ(kept[1], bodyLines(4, 1));

    // Without text underneath, the look-alikes are spared, not dropped.
    Page apart = bodyLines(4, 1);
    for (std::size_t i = 0; i < 3; ++i) apart.push_back(textLine(repeated[i], 300 - 14 * double(i), 1));
    auto spared = estimator::findOverlaidLines({first, apart});
    EXPECT_TRUE(spared.shadows[1].empty());
    EXPECT_EQ(spared.spared[1], (LineIndexSet{4, 5, 6}));
}

TEST(OverlaidText, FirstGateRefusesALoneRepeat) {
    Page first = bodyLines(4, 0);
    first.push_back(textLine(u"A Thirty Character Long Heading", 300));
    Page second{textLine(u"A Thirty Character Long Heading", 700, 1)};
    for (auto& line : bodyLines(4, 1)) second.push_back(line);
    auto found = estimator::findOverlaidLines({first, second});
    EXPECT_TRUE(found.shadows[1].empty());
    EXPECT_TRUE(found.spared[1].empty());
}

TEST(OverlaidText, ShadowsOfThePreviousPageAreNotMatchedAgain) {
    Page first = bodyLines(4, 0);
    for (std::size_t i = 0; i < 3; ++i) first.push_back(textLine(repeated[i], 400 - 14 * double(i)));
    Page second = bodyLines(4, 1);
    for (std::size_t i = 0; i < 3; ++i) second.push_back(textLine(repeated[i], 600 - 14 * double(i) + 1, 1));
    Page third = bodyLines(4, 2);
    for (std::size_t i = 0; i < 3; ++i) third.push_back(textLine(repeated[i], 600 - 14 * double(i) + 1, 2));
    auto found = estimator::findOverlaidLines({first, second, third});
    EXPECT_EQ(found.shadows[1], (LineIndexSet{4, 5, 6}));
    EXPECT_TRUE(found.shadows[2].empty());
}

TEST(OverlaidText, PagesOverTheLineLimitTakeNoPart) {
    // A tall page, so that its lines lie outside the margin bands and could be matched.
    Page crowded = bodyLines(estimator::pageLineLimit + 1, 0, 1e6);
    for (auto& line : crowded) line.pageHeight = 1e7;
    crowded.push_back(crowded.back());  // a twin that would be dropped on a smaller page
    Page next = bodyLines(4, 1);
    for (std::size_t i = 0; i < 3; ++i) next.push_back(textLine(crowded[i].text, 600 - 14 * double(i) + 1, 1));
    auto found = estimator::findOverlaidLines({crowded, next});
    EXPECT_TRUE(found.twins[0].empty());
    EXPECT_TRUE(found.shadows[0].empty());
    EXPECT_TRUE(found.shadows[1].empty());  // the crowded page is no page's previous page
    EXPECT_EQ(found.pagesOverLineLimit, std::vector<std::size_t>{0});
}

TEST(OverlaidText, ShiftedMediaBoxClassifiesAlike) {
    // The same pages with their media boxes 700 points higher: the band tests measure from the box's lower edge, so
    // the lines stay outside the margin bands.
    Page first = bodyLines(4, 0);
    for (std::size_t i = 0; i < 3; ++i) first.push_back(textLine(repeated[i], 400 - 14 * double(i)));
    Page second = bodyLines(4, 1);
    for (std::size_t i = 0; i < 3; ++i) second.push_back(textLine(repeated[i], 600 - 14 * double(i) + 1, 1));
    for (auto* page : {&first, &second}) {
        for (auto& line : *page) {
            line.pageBottom = 700;
            line.quad.topLeft.y += 700;
            line.quad.bottomRight.y += 700;
        }
    }
    EXPECT_EQ(estimator::findOverlaidLines({first, second}).shadows[1], (LineIndexSet{4, 5, 6}));
}

}  // namespace
}  // namespace quillar
