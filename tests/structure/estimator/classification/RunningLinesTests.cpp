#include <gtest/gtest.h>

#include <string>

#include "Quillar/structure/estimator/classification/RunningLines.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using estimator::LineRole;
using test::LineFixture;

struct Document {
    std::vector<Line> lines;
    std::vector<LineRole> roles;
    void add(std::u16string text, double top, std::int64_t page, LineRole role) {
        lines.push_back(LineFixture(std::move(text), {72, top - 10, 300, 10}, 10, page));
        roles.push_back(role);
    }
    // Body paragraphs from 700 down on every page.
    void addBody(std::int64_t pages) {
        for (std::int64_t page = 0; page < pages; ++page)
            for (int row = 0; row < 3; ++row) add(u"Body text of the page", 700 - 14 * row, page, LineRole::paragraph);
    }
};

std::vector<std::size_t> indicesWithText(const Document& doc, std::u16string_view text) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].text == text) found.push_back(i);
    return found;
}

TEST(RunningLinesTest, TitleRunningAsAHeadingIsDemotedARepeatedSectionHeadingIsNot) {
    Document doc;
    for (std::int64_t page = 0; page < 10; ++page) doc.add(u"A Study of Things", 760, page, LineRole::heading);
    doc.add(u"Results", 500, 3, LineRole::heading);
    doc.add(u"Results", 500, 6, LineRole::heading);
    auto roles = doc.roles;
    estimator::demoteRecurringHeadings(roles, doc.lines, 10);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(roles[i], LineRole::headerFooter);
    EXPECT_EQ(roles[10], LineRole::heading);
    EXPECT_EQ(roles[11], LineRole::heading);

    Document twoPages;
    twoPages.add(u"Title", 760, 0, LineRole::heading);
    twoPages.add(u"Title", 760, 1, LineRole::heading);
    auto unchanged = twoPages.roles;
    estimator::demoteRecurringHeadings(unchanged, twoPages.lines, 2);
    EXPECT_EQ(unchanged, twoPages.roles);
    EXPECT_TRUE(estimator::findRunningLines(twoPages.lines, twoPages.roles, 2).empty());
}

TEST(RunningLinesTest, AlternatingHeadsAreFoundAloneOrAsAPair) {
    Document twelve;
    twelve.addBody(12);
    for (std::int64_t page = 0; page < 12; ++page)
        twelve.add(page % 2 ? u"SHORT TITLE" : u"A. AUTHOR ET AL.", 760, page, LineRole::paragraph);
    EXPECT_EQ(estimator::findRunningLines(twelve.lines, twelve.roles, 12).size(), 12u);

    // Ten pages need 5: the 4 even heads are only caught together with the 5 odd ones.
    Document ten;
    ten.addBody(10);
    for (std::int64_t page : {0, 2, 4, 6}) ten.add(u"A. AUTHOR ET AL.", 760, page, LineRole::paragraph);
    for (std::int64_t page : {1, 3, 5, 7, 9}) ten.add(u"SHORT TITLE", 760, page, LineRole::heading);
    auto found = estimator::findRunningLines(ten.lines, ten.roles, 10);
    EXPECT_EQ(found.size(), 9u);
    for (auto i : found) EXPECT_NE(ten.lines[i].text, u"Body text of the page");

    Document evenOnly;
    evenOnly.addBody(10);
    for (std::int64_t page : {0, 2, 4, 6}) evenOnly.add(u"A. AUTHOR ET AL.", 760, page, LineRole::paragraph);
    EXPECT_TRUE(estimator::findRunningLines(evenOnly.lines, evenOnly.roles, 10).empty());
}

TEST(RunningLinesTest, LinesInsideTheBodyCaptionsAndLongLinesAreNeverTaken) {
    Document doc;
    doc.addBody(6);
    std::u16string longHead(161, u'x');
    for (std::int64_t page = 0; page < 6; ++page) {
        doc.add(u"Method Accuracy Recall", 686, page, LineRole::paragraph);  // a table header between paragraphs
        doc.add(u"Figure 1: repeated", 760, page, LineRole::caption);
        doc.add(longHead, 740, page, LineRole::paragraph);
        doc.add(u"Proceedings of Things", 30, page, LineRole::headerFooter);
    }
    EXPECT_TRUE(estimator::findRunningLines(doc.lines, doc.roles, 6).empty());
}

TEST(RunningLinesTest, PartsOfAnAcceptedHeadAtItsHeightAreTakenToo) {
    Document doc;
    doc.addBody(6);
    for (std::int64_t page = 0; page < 6; ++page) doc.add(u"Journal of Things, Vol. 3", 760, page, LineRole::paragraph);
    doc.add(u"Journal of", 761, 2, LineRole::heading);
    doc.add(u"Journal of", 600, 3, LineRole::paragraph);
    auto found = estimator::findRunningLines(doc.lines, doc.roles, 6);
    auto part = indicesWithText(doc, u"Journal of");
    EXPECT_EQ(found.size(), 7u);
    EXPECT_TRUE(std::find(found.begin(), found.end(), part[0]) != found.end());
    EXPECT_TRUE(std::find(found.begin(), found.end(), part[1]) == found.end());
}

}  // namespace
}  // namespace quillar
