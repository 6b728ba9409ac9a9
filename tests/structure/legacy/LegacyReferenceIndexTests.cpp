#include <gtest/gtest.h>

#include "Quillar/structure/legacy/ShippedStructure11/blocks/ReferenceIndex.h"

namespace quillar::ShippedStructure11 {
namespace {

DocumentBlock reference(std::string id, std::string text, std::int64_t order) {
    DocumentBlock block;
    block.id = std::move(id);
    block.kind = DocumentBlockKind::reference;
    block.text = std::move(text);
    block.readingOrder = order;
    return block;
}

TEST(LegacyReferenceIndex, ReadsEntryFields) {
    auto index = referenceIndex({reference("r1", "  [3] Müller-Lüdenscheidt, K. L. (2019). A title here. J. 10.1000/x1y2z3.\n", 0),
                                 reference("r2", "J. R. O’Neil and others, arXiv: 1234.56789v2, 2020", 1),
                                 reference("r3", "Doe, J. ARXIV:HEP-TH/9901001v1 from 19990 and 1998a", 2)});
    ASSERT_EQ(index.entries.size(), 3u);
    const auto& a = index.entries[0];
    EXPECT_EQ(a.number, 3);
    EXPECT_EQ(a.firstAuthorSurname, "Müller-Lüdenscheidt");
    EXPECT_EQ(a.year, 2019);
    EXPECT_EQ(a.title, "A title here");
    EXPECT_EQ(a.doi, "10.1000/x1y2z3");
    EXPECT_EQ(a.rawText, "[3] Müller-Lüdenscheidt, K. L. (2019). A title here. J. 10.1000/x1y2z3.");
    EXPECT_EQ(index.entries[1].firstAuthorSurname, "O’Neil");
    EXPECT_EQ(index.entries[1].arxiv, "1234.56789");
    EXPECT_EQ(index.entries[1].year, 2020);
    EXPECT_EQ(index.entries[2].arxiv, "hep-th/9901001");
    EXPECT_EQ(index.entries[2].year, 1998);  // 19990 runs into a further digit; 1998a does not
    EXPECT_EQ(index.byNumber.size(), 1u);
    EXPECT_EQ(index.byNumber.at(3).blockId, "r1");
}

TEST(LegacyReferenceIndex, ArxivBrokenAcrossALineIsFound) {
    auto index = referenceIndex({reference("r", "Some paper, arXiv:2101.\u00AD0\n1234", 0)});
    ASSERT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(index.entries[0].arxiv, "2101.01234");
}

TEST(LegacyReferenceIndex, FirstNumberInReadingOrderWinsAndShortTextsGiveNothing) {
    DocumentBlock paragraph = reference("p", "[7] Not a reference block at all", 0);
    paragraph.kind = DocumentBlockKind::paragraph;
    DocumentBlock noText = reference("n", "", 0);
    noText.text.reset();
    auto index = referenceIndex({reference("late", "[7] Later entry text", 5), paragraph, noText,
                                 reference("early", "[7] Earlier entry", 2), reference("short", "  1234567  ", 1),
                                 reference("eight", "12345678", 3)});
    ASSERT_EQ(index.entries.size(), 3u);
    EXPECT_EQ(index.entries[0].blockId, "early");
    EXPECT_EQ(index.entries[1].blockId, "eight");
    EXPECT_EQ(index.entries[2].blockId, "late");
    EXPECT_EQ(index.byNumber.size(), 1u);
    EXPECT_EQ(index.byNumber.at(7).blockId, "early");
}

TEST(LegacyReferenceIndex, WithoutAnyNumberEntriesAreIndexedByPosition) {
    auto index = referenceIndex({reference("b", "Second entry text", 2), reference("a", "First entry text", 1),
                                 reference("c", "Same order as b", 2)});
    ASSERT_EQ(index.byNumber.size(), 3u);
    EXPECT_EQ(index.byNumber.at(1).blockId, "a");
    EXPECT_EQ(index.byNumber.at(2).blockId, "b");
    EXPECT_EQ(index.byNumber.at(3).blockId, "c");
    EXPECT_TRUE(referenceIndex({}).entries.empty());
}

}  // namespace
}  // namespace quillar::ShippedStructure11
