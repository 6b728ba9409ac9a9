#include <gtest/gtest.h>

#include "Quillar/citations/ReferenceEntry.h"
#include "Quillar/citations/WhitespaceSeparatedWords.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {
namespace {

TEST(ReferenceEntry, LeadingNumberAndLabelStripping) {
    struct Case {
        std::u16string text;
        std::optional<std::int64_t> number;
        std::u16string body;
    } cases[] = {
        {u"[12] Smith, J. Title.", 12, u"Smith, J. Title."},
        {u"(12) Smith", 12, u"Smith"},
        {u"12. Smith", 12, u"Smith"},
        {u"12) Smith", 12, u"Smith"},
        {u"12.Smith", std::nullopt, u"Smith"},  // a number needs white space after its mark
        {u"[1234] Smith", std::nullopt, u"[1234] Smith"},
        {u"[12a] Smith", std::nullopt, u"[12a] Smith"},
        {u"[\u0661\u0662] Smith", std::nullopt, u"Smith"},  // \d takes the digits; only the number refuses them
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReferenceEntry::leadingNumber(c.text), c.number) << utf8(c.text);
        EXPECT_EQ(ReferenceEntry::strippingLeadingLabel(c.text), c.body) << utf8(c.text);
    }
}

TEST(ReferenceEntry, TitleRules) {
    struct Case {
        std::u16string body;
        std::optional<std::string> title;
    } cases[] = {
        {u"Smith, J. \u201CA quoted title of words,\u201D Journal 3 (2001).", "A quoted title of words"},
        {u"Smith, J. \"Short, \" (2001). A long sentence title here. Journal.", std::nullopt},  // quotes decide
        {u"Smith, J. (2019). Deep learn-\ning for text. Journal of Things.", "Deep learning for text"},
        {u"Smith, J., and Doe, K. Title after the authors. Journal.", "Title after the authors"},
        {u"Smith, J., Doe, K., et al. Title with no abbreviation. Journal.", "Title with no abbreviation"},
        {u"Smith, J., et al. Then et al. Journal.", "Journal"},  // every abbreviated sentence end extends the list
        {u"No author list here. At all.", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReferenceEntry::extractTitle(c.body), c.title) << utf8(c.body);
}

TEST(ReferenceEntry, DOIRules) {
    struct Case {
        std::u16string text;
        std::optional<std::string> doi;
    } cases[] = {
        {u"doi:10.1000/XYZ.123.", "10.1000/xyz.123"},
        {u"https://doi.org/10.1234/ab)", "10.1234/ab"},
        {u"10.1000/abc\u00AD\ndef, more", "10.1000/abcdef"},
        {u"see 10.1000/ next-part here", "10.1000/next-part"},
        {u"10.1234/a", "10.1234/a"},
        {u"10.1234/ ,", std::nullopt},  // 8 characters
        {u"no identifier", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReferenceEntry::extractDOI(c.text), c.doi) << utf8(c.text);
}

TEST(WhitespaceSeparatedWords, SplitsAtEveryWhiteSpaceCharacter) {
    EXPECT_EQ(whitespaceSeparatedWords(u"  a\tbc\u3000d\r\ne  "),
              (std::vector<std::u16string>{u"a", u"bc", u"d", u"e"}));
    EXPECT_TRUE(whitespaceSeparatedWords(u" \n ").empty());
}

}  // namespace
}  // namespace quillar

namespace quillar {
namespace {

DocumentBlock referenceBlock(std::string id, std::int64_t readingOrder, std::optional<std::string> text,
                             DocumentBlockKind kind = DocumentBlockKind::reference) {
    DocumentBlock block;
    block.id = std::move(id);
    block.kind = kind;
    block.readingOrder = readingOrder;
    block.text = std::move(text);
    return block;
}

TEST(ReferenceEntry, ParseKeepsReferenceBlocksInReadingOrder) {
    auto parsed = ReferenceEntry::parse({
        referenceBlock("block-9", 9, "[7] Later entry with doi 10.1234/ab."),
        referenceBlock("block-2", 2, "  [7] Smith, J. (2019). A title here. J.  \n"),
        referenceBlock("block-3", 3, "1234567"),  // 7 characters: no entry
        referenceBlock("block-4", 4, "12345678"),
        referenceBlock("block-5", 5, std::nullopt),
        referenceBlock("block-6", 6, "[8] A paragraph, not a reference", DocumentBlockKind::paragraph),
    });
    ASSERT_EQ(parsed.entries.size(), 3u);
    EXPECT_EQ(parsed.entries[0].blockId, "block-2");
    EXPECT_EQ(parsed.entries[0].rawText, "[7] Smith, J. (2019). A title here. J.");
    EXPECT_EQ(parsed.entries[0].title, "A title here");
    EXPECT_FALSE(parsed.entries[1].number) << "an unlabelled entry stays in the list";
    EXPECT_EQ(parsed.entries[2].doi, "10.1234/ab");
    ASSERT_EQ(parsed.byNumber.size(), 1u) << "unlabelled entries stay out of the table";
    EXPECT_EQ(parsed.byNumber.at(7).blockId, "block-2") << "the earlier entry of a number wins";
}

TEST(ReferenceEntry, UnlabelledListIsNumberedByPosition) {
    auto parsed = ReferenceEntry::parse({referenceBlock("block-1", 0, "Smith, J. First paper."),
                                         referenceBlock("block-2", 1, "Doe, K. Second paper.")});
    ASSERT_EQ(parsed.byNumber.size(), 2u);
    EXPECT_EQ(parsed.byNumber.at(1).blockId, "block-1");
    EXPECT_EQ(parsed.byNumber.at(2).blockId, "block-2");
}

}  // namespace
}  // namespace quillar
