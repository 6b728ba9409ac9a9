#include <gtest/gtest.h>

#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/classification/BandRescue.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using estimator::LineRole;
using test::LineFixture;

const std::u16string bodyText = u"a body line long enough to count as wide text";

Line lineTopAt(std::u16string text, double top, std::int64_t page, double height = 10) {
    return LineFixture(std::move(text), {72, top - height, 300, height}, 10, page);
}

struct Page {
    std::vector<Line> lines;
    std::vector<LineRole> roles;
    void add(Line line, LineRole role) {
        lines.push_back(std::move(line));
        roles.push_back(role);
    }
};

TEST(BandRescueTest, LineSignatureDropsDigitsAndCaseAndSpacing) {
    struct Case {
        std::u16string text, signature;
    };
    for (const auto& c : std::vector<Case>{{u"Page 12 of 30", u"PAGE OF"},
                                           {u"PAGE 7 OF 30", u"PAGE OF"},
                                           {u"  Journal\tof  Things\n", u"JOURNAL OF THINGS"},
                                           {u"٣٤ Notes", u"NOTES"},
                                           {u"2024", u""}})
        EXPECT_EQ(estimator::lineSignature(c.text), c.signature) << utf8(c.text);
    EXPECT_EQ(estimator::lettersOnly(u"— 3 —"), u"");
    EXPECT_EQ(estimator::lettersOnly(u"A. B-c1"), u"ABc");
    EXPECT_EQ(estimator::removingDigits(u"a1b٢c"), u"abc");
}

// A head at the top of each given page, a body line right under it.
Page pagesWithHead(std::u16string head, std::vector<std::int64_t> pages) {
    Page doc;
    for (auto page : pages) {
        doc.add(lineTopAt(head, 785, page), LineRole::headerFooter);
        doc.add(lineTopAt(bodyText, 773, page), LineRole::paragraph);
    }
    return doc;
}

TEST(BandRescueTest, AHeadAtOneHeightOnThreePagesIsNeverRescuedOnTwoItCanBe) {
    auto three = pagesWithHead(u"JOURNAL OF SOMETHING 12", {0, 1, 2});
    EXPECT_TRUE(estimator::rescueBandLines(three.lines, three.roles).empty());
    auto two = pagesWithHead(u"JOURNAL OF SOMETHING 12", {0, 1});
    EXPECT_EQ(estimator::rescueBandLines(two.lines, two.roles), (std::vector<std::size_t>{0, 2}));
    // Two letters make no signature, so the same line on three pages never recurs.
    auto unsigned_ = pagesWithHead(u"A 1", {0, 1, 2});
    EXPECT_EQ(estimator::rescueBandLines(unsigned_.lines, unsigned_.roles), (std::vector<std::size_t>{0, 2, 4}));
}

TEST(BandRescueTest, ALastBodyLineInTheFootBandJoinsTheBodyAPageNumberNever) {
    Page doc;
    doc.add(lineTopAt(bodyText, 60, 0), LineRole::paragraph);
    doc.add(lineTopAt(u"the sentence ends down here, just in the band", 48, 0), LineRole::headerFooter);
    doc.add(lineTopAt(u"7", 36, 0), LineRole::headerFooter);
    doc.add(lineTopAt(u"a tall band block", 45, 0, 41), LineRole::headerFooter);
    EXPECT_EQ(estimator::rescueBandLines(doc.lines, doc.roles), (std::vector<std::size_t>{1}));

    Page noBody;
    noBody.add(lineTopAt(bodyText, 48, 0), LineRole::headerFooter);
    noBody.add(lineTopAt(bodyText, 60, 1), LineRole::paragraph);
    EXPECT_TRUE(estimator::rescueBandLines(noBody.lines, noBody.roles).empty());
}

TEST(BandRescueTest, BandLinesChainOntoRescuedOnes) {
    Page doc;
    doc.add(lineTopAt(u"lowest foot line of the chain here", 24, 0), LineRole::headerFooter);
    doc.add(lineTopAt(bodyText, 60, 0), LineRole::paragraph);
    doc.add(lineTopAt(u"first foot line under the body", 48, 0), LineRole::headerFooter);
    doc.add(lineTopAt(u"second foot line of the chain", 36, 0), LineRole::headerFooter);
    EXPECT_EQ(estimator::rescueBandLines(doc.lines, doc.roles), (std::vector<std::size_t>{0, 2, 3}));
}

}  // namespace
}  // namespace quillar
