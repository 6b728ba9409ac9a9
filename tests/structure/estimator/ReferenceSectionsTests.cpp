#include <gtest/gtest.h>

#include "Quillar/structure/estimator/ReferenceSections.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::LineFixture;

// A document written as rows: each line 14 points below the one before, at x = 72.
struct Document {
    std::vector<Line> lines;
    std::vector<LineRole> roles;

    Document& add(std::u16string text, LineRole role = LineRole::paragraph, double size = 10, bool bold = false) {
        const double top = 700 - 14.0 * double(lines.size());
        lines.push_back(LineFixture(std::move(text), {72, top - size, 400, size}, size).bold(bold));
        roles.push_back(role);
        return *this;
    }
    ReferenceSections run() const { return markReferenceSections(lines, roles, 10); }
};

constexpr auto heading = LineRole::heading;

TEST(ReferenceSections, OpeningHeadings) {
    EXPECT_EQ(markReferenceSections({}, {}, 10), ReferenceSections{});

    auto alone = Document().add(u"References", heading).run();
    EXPECT_EQ(alone.sectionHeadingStarts, std::vector<std::size_t>{0});
    EXPECT_TRUE(alone.promotedHeadings.empty()) << "a heading is not promoted";
    EXPECT_EQ(alone.referenceFlags, std::vector<bool>{false});

    const std::u16string entry = u"[1] Smith, J. A long enough title of a paper. 2019.";
    auto oneCue = Document().add(u"References").add(entry).add(u"Some plain text that follows it and is long enough.").run();
    EXPECT_TRUE(oneCue.sectionHeadingStarts.empty()) << "a paragraph needs two reference-like lines after it";
    auto twoCues = Document().add(u"References").add(entry).add(u"[2] Doe, K. Another title of a paper. 2020.").run();
    EXPECT_EQ(twoCues.sectionHeadingStarts, std::vector<std::size_t>{0});
    EXPECT_EQ(twoCues.promotedHeadings, std::vector<std::size_t>{0});
    EXPECT_EQ(twoCues.referenceFlags, (std::vector<bool>{false, true, true}));

    auto tooLong = Document().add(u"References and further reading for the chapters that came before", heading).run();
    EXPECT_TRUE(tooLong.sectionHeadingStarts.empty()) << "over 60 characters";
}

TEST(ReferenceSections, NumberingDecidesWhetherABigHeadingEndsTheList) {
    struct Case {
        std::u16string second;
        bool continues;
    } cases[] = {
        {u"[12] Doe, K. Second paper title. 2018.", true},   // 12 after 10 continues, so 17 is still ahead
        {u"[20] Doe, K. Second paper title. 2018.", false},  // an entry, but the numbering stays at 10
        {u"(12) Doe, K. Second paper title. 2018.", false},  // another style leaves it too
    };
    for (const auto& c : cases) {
        auto result = Document()
                          .add(u"References", heading)
                          .add(u"[10] Smith, J. First paper title. 2019.")
                          .add(c.second)
                          .add(u"Extra Material", heading, 14, true)
                          .add(u"[17] Roe, L. Third paper title. 2017.")
                          .run();
        EXPECT_TRUE(result.referenceFlags[2]) << utf8(c.second);
        EXPECT_EQ(result.referenceFlags[3], c.continues) << utf8(c.second);
        EXPECT_EQ(result.referenceFlags[4], c.continues) << utf8(c.second);
    }
}

TEST(ReferenceSections, AppendixHeadingClosesTheList) {
    for (double size : {12.0, 10.0}) {
        auto result = Document()
                          .add(u"References", heading)
                          .add(u"[1] Smith, J. A paper. 2019.")
                          .add(u"appendix a", LineRole::paragraph, size)
                          .add(u"Proofs of the main results", LineRole::paragraph, size)
                          .run();
        EXPECT_EQ(result.sectionHeadingStarts, (std::vector<std::size_t>{0, 2}));
        if (size > 10) {
            EXPECT_EQ(result.promotedHeadings, (std::vector<std::size_t>{2, 3})) << "larger than the entries";
        } else {
            EXPECT_EQ(result.promotedHeadings, std::vector<std::size_t>{2}) << "no continuation at the entries' size";
        }
        EXPECT_FALSE(result.referenceFlags[2]);
    }
}

TEST(ReferenceSections, FullWidthAndOtherDigitsFold) {
    EXPECT_EQ(foldWidthAndDigits(u"\uFF3B\uFF13\uFF3D Smith"), u"[3] Smith");
    EXPECT_EQ(foldWidthAndDigits(u"[\u0663]"), u"[3]");
    EXPECT_EQ(foldWidthAndDigits(u"plain [3]"), u"plain [3]");
    auto result = Document()
                      .add(u"References", heading)
                      .add(u"\uFF3B\uFF13\uFF3D Smith, J. A paper.")
                      .add(u"[\u0664] Doe, K. Another paper.")
                      .run();
    EXPECT_EQ(result.referenceFlags, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(endsWithClosingMark(u"pp. 12\u201314  "));
    EXPECT_FALSE(endsWithClosingMark(u"   "));
    EXPECT_FALSE(endsWithClosingMark(u"and,"));
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator
