#include <gtest/gtest.h>

#include "Quillar/structure/estimator/blocks/CitationMentions.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::LineFixture;
using Kind = DocumentCitationMention::Kind;

// Page 0 only: page-text unit n spans x = 10n … 10n + 10.
std::optional<Rect> fakeBounds(std::int64_t page, std::int64_t first, std::int64_t last) {
    if (page != 0) return std::nullopt;
    return Rect(10.0 * double(first), 0, 10.0 * double(last - first + 1), 10);
}

DocumentBlock block(std::string id, DocumentBlockKind kind, std::string text, std::int64_t order) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.text = std::move(text);
    b.readingOrder = order;
    return b;
}

Line textLine(std::u16string text, std::int64_t start = 100, std::int64_t page = 0) {
    return LineFixture(std::move(text), {72, 700, 400, 10}, 10, page).startCharacterIndex(start);
}

std::vector<DocumentCitationMention> mentionsOf(const Line& line, const std::vector<DocumentBlock>& blocks,
                                                LineRole role = LineRole::paragraph) {
    return citationMentions({line}, {role}, blocks, fakeBounds);
}

TEST(CitationMentions, CaptionMentions) {
    const std::vector<DocumentBlock> blocks{block("block-1", DocumentBlockKind::caption, "Figure 3: Results.", 0),
                                            block("block-2", DocumentBlockKind::caption, "Figure 3: Again.", 1),
                                            block("block-3", DocumentBlockKind::caption, "Table 2: Sizes.", 2)};
    auto fig = mentionsOf(textLine(u"see Fig. 3 here"), blocks);
    ASSERT_EQ(fig.size(), 1u);
    EXPECT_EQ(fig[0].label, "Fig. 3");
    EXPECT_EQ(fig[0].targetBlockId, "block-1") << "the first caption of a key wins";
    EXPECT_EQ(fig[0].kind, Kind::caption);
    EXPECT_EQ(fig[0].quad, AnnotationPosition::fromRect(Rect(1040, 0, 60, 10), 1));

    auto table = mentionsOf(textLine(u"Table 2.1 lists them"), blocks);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].label, "Table 2") << "only the number's first part names a caption";
    EXPECT_EQ(table[0].targetBlockId, "block-3");

    EXPECT_TRUE(mentionsOf(textLine(u"Figure 3: Results."), blocks, LineRole::caption).empty());
    EXPECT_TRUE(mentionsOf(textLine(u"see Fig. 3 here", 100, 5), blocks).empty()) << "a missing page gives nothing";
    EXPECT_TRUE(mentionsOf(textLine(u"see Fig. 3 here"), {}).empty());

    // The page text reads "seeFigure 1"; the line was respaced with a space inserted at 3.
    Line respaced = textLine(u"see Figure 1");
    respaced.insertedSpaces = {3};
    auto boxed = mentionsOf(respaced, {block("block-1", DocumentBlockKind::caption, "Figure 1: A.", 0)});
    ASSERT_EQ(boxed.size(), 1u);
    EXPECT_EQ(boxed[0].quad, AnnotationPosition::fromRect(Rect(1030, 0, 80, 10), 1)) << "the box covers its own characters";
}

TEST(CitationMentions, ReferenceMentions) {
    DocumentBlock seven = block("block-7", DocumentBlockKind::reference, "[7] Smith, J. A paper title.", 7);
    DocumentBlockLine listed;
    listed.pdfStartIndex = 500;
    seven.lineMap.push_back(listed);
    DocumentBlock four = block("block-4", DocumentBlockKind::reference, "[4] Doe, K. Another paper.", 4);

    auto onlySeven = mentionsOf(textLine(u"as shown [4,7] before"), {seven});
    ASSERT_EQ(onlySeven.size(), 1u);
    EXPECT_EQ(onlySeven[0].targetBlockId, "block-7");
    EXPECT_EQ(onlySeven[0].label, "[4,7]");
    EXPECT_EQ(onlySeven[0].kind, Kind::reference);

    auto both = mentionsOf(textLine(u"as shown [4,7] before"), {seven, four});
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].targetBlockId, "block-4");

    EXPECT_TRUE(mentionsOf(textLine(u"[7] Smith, J. A paper title [4].", 500), {seven, four}).empty())
        << "the reference list cites nothing";
    EXPECT_TRUE(mentionsOf(textLine(u"see [9]"), {seven, four}).empty());
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator
