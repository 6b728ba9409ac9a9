#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/anchors/AnchorBlockLookup.h"
#include "Quillar/annotations/anchors/CanonicalTextSearch.h"
#include "Quillar/annotations/anchors/ResolvedAnchor.h"
#include "Quillar/app/PositionOrdering.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {
namespace {

using Range = StructuralAnchor::TextRange;
using Quote = StructuralAnchor::TextQuote;

AnnotationPosition box(double x0, double y0, double x1, double y1, std::int64_t page = 1) {
    return AnnotationPosition::fromRect(Rect(x0, y0, x1 - x0, y1 - y0), page);
}

DocumentBlock block(std::string id, std::string text, std::vector<AnnotationPosition> quads,
                    std::vector<std::string> sectionPath = {}, std::optional<std::uint64_t> fingerprint = {},
                    DocumentBlockKind kind = DocumentBlockKind::paragraph) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.text = std::move(text);
    b.quads = std::move(quads);
    b.sectionPath = std::move(sectionPath);
    b.fingerprint = fingerprint;
    return b;
}

TextAnnotation annotation(AnnotationKind kind, std::vector<AnnotationPosition> positions) {
    TextAnnotation a;
    a.id = "a";
    a.kind = kind;
    a.positions = std::move(positions);
    return a;
}

const DocumentBlock* anchorBlockIn(const DocumentAST& ast, const TextAnnotation& a) {
    return StructuralAnchor::anchorBlock(a, ast.blocks, blockIndicesByPage(ast));
}

TEST(StructuralAnchorMaking, QuotesCarryUpTo32UnitsOfContextAndStayValidText) {
    const std::u16string twenty = u"abcdefghijklmnopqrst";
    const std::u16string long50 = std::u16string(40, u'x') + u"0123456789";
    // 31 letters, a surrogate pair at 31–32, then "abc": ranges cut through the pair.
    const std::u16string pair = std::u16string(31, u'x') + u"\U0001F600abc";
    struct Case {
        const char* name;
        std::u16string text;
        Range range;
        Quote expected;
    };
    const std::vector<Case> cases = {
        {"middle of a short text", twenty, {10, 5}, {"klmno", "abcdefghij", "pqrst"}},
        {"beyond the end", twenty, {25, 5}, {"", "", ""}},
        {"negative start is cut to 0", twenty, {-3, 5}, {"ab", "", "cdefghijklmnopqrst"}},
        {"context limited to 32 units", long50, {40, 10}, {"0123456789", std::string(32, 'x'), ""}},
        {"pair cut at the start", pair, {32, 2}, {"\uFFFDa", std::string(31, 'x') + "\uFFFD", "bc"}},
        {"pair cut at the end", pair, {30, 2}, {"x\uFFFD", std::string(30, 'x'), "\uFFFDabc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Quote::make(c.text, c.range), c.expected);
    }
}

TEST(StructuralAnchorMaking, AQuoteCutInsideASurrogatePairIsWrittenAndFoundAgain) {
    DocumentAST ast;
    ast.blocks = {block("b", utf8(std::u16string(31, u'x') + u"\U0001F600abc def"), {})};
    const auto anchor = StructuralAnchor::forBlockRange(ast.blocks[0], {32, 4}, "sha");
    ASSERT_TRUE(anchor);

    TextAnnotation a = annotation(AnnotationKind::highlight, {});
    a.anchor = anchor;
    AnnotationDocumentFile file;
    file.fileId = "f";
    file.annotations = {a};
    const AnnotationDocumentFile reread = AnnotationSidecarCoder::decode(AnnotationSidecarCoder::encode(file));
    ASSERT_EQ(reread.annotations.size(), 1u);
    EXPECT_EQ(reread.annotations[0].anchor, anchor);

    const auto resolved = reread.annotations[0].anchor->resolve(ast);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->range, (Range{32, 4}));
    EXPECT_EQ(resolved->confidence, AnchorResolutionConfidence::exactBlock);
}

TEST(StructuralAnchorMaking, TextRangeFromTheLinesTheRectanglesCover) {
    // One 40-unit line at block offset 100 (quad 100 points wide, 20 high) after 100 units of earlier text.
    DocumentBlock b = block("b", std::string(140, 'w'), {box(0, 100, 100, 120)});
    b.lineMap = {{.pageIndex = 0, .pdfStartIndex = 0, .utf16Length = 40, .blockTextOffset = 100}};
    struct Case {
        const char* name;
        AnnotationPosition mark;
        std::optional<Range> expected;
    };
    const std::vector<Case> cases = {
        {"left half", box(0, 100, 50, 120), Range{100, 20}},
        {"right quarter, overhanging", box(75, 100, 130, 120), Range{130, 10}},
        {"0.44 of the lower height does not count", box(0, 111.2, 50, 151.2), std::nullopt},
        {"0.45 counts", box(0, 111, 50, 151), Range{100, 20}},
        {"another page", box(0, 100, 50, 120, 2), std::nullopt},
        {"touching only", box(100, 100, 150, 120), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StructuralAnchor::textRange(annotation(AnnotationKind::highlight, {c.mark}), b), c.expected);
    }

    // Without a line map the text is spread over the lines in reading order, whatever order the quads come in.
    DocumentBlock spread = block("s", std::string(20, 'w'), {box(0, 688, 100, 698), box(0, 700, 100, 710)});
    EXPECT_EQ(StructuralAnchor::textRange(annotation(AnnotationKind::highlight, {box(0, 688, 100, 698)}), spread),
              (Range{10, 10}));
    EXPECT_EQ(StructuralAnchor::textRange(annotation(AnnotationKind::highlight, {box(0, 700, 100, 710)}), spread),
              (Range{0, 10}));
}

TEST(StructuralAnchorMaking, PositionsSortTopToBottomThenLeftToRight) {
    // The page numbers only label the positions here: the order takes no account of them.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<AnnotationPosition> positions = {
        box(50, 10, 60, 20, 1),                       // low
        {Point{nan, nan}, Point{5, 5}, 2},            // no usable edges: last
        box(70, 30, 80, 40, 3),                       // high, right
        box(10, 30, 20, 40, 4),                       // high, left
        {Point{20, 30}, Point{10, 40}, 5},            // the same edges with its corners swapped: after its twin
    };
    sortPositionsTopToBottom(positions);
    std::vector<std::int64_t> order;
    for (const auto& p : positions) order.push_back(p.page);
    EXPECT_EQ(order, (std::vector<std::int64_t>{4, 5, 3, 1, 2}));
}

TEST(StructuralAnchorMaking, ChoosingTheAnchorBlock) {
    DocumentAST ast;
    ast.blocks = {
        block("figure", "", {box(0, 0, 600, 800)}, {}, {}, DocumentBlockKind::figure),
        block("first", "first paragraph", {box(100, 600, 500, 612), box(100, 588, 500, 600)}),
        block("second", "second paragraph", {box(100, 500, 500, 512), box(100, 488, 300, 500)}),
        block("elsewhere", "on page two", {box(100, 500, 500, 512, 2)}),
        block("caption", "a caption below", {box(100, 530, 500, 540)}),
    };
    auto note = [](double x, double y, std::int64_t page = 1) {
        return annotation(AnnotationKind::stickyNote, {box(x - 5, y - 5, x + 5, y + 5, page)});
    };
    struct Case {
        const char* name;
        TextAnnotation mark;
        const char* expected;  // nullptr: none
    };
    const std::vector<Case> cases = {
        {"note 10 points above a paragraph, left of its column", note(20, 522), "second"},
        {"note in reach of two blocks takes the earlier one", note(300, 522), "second"},
        {"note inside a block", note(300, 600), "first"},
        {"note beyond the reach of every block", note(300, 565), nullptr},
        {"note on the page of another block", note(300, 506, 2), "elsewhere"},
        {"image on a figure never takes the figure", annotation(AnnotationKind::image, {box(0, 0, 50, 50)}), nullptr},
        {"highlight over two blocks takes the larger share",
         annotation(AnnotationKind::highlight, {box(100, 588, 200, 600), box(100, 500, 400, 512)}), "second"},
        {"equal shares keep the earlier block",
         annotation(AnnotationKind::highlight, {box(100, 588, 200, 600), box(100, 500, 200, 512)}), "first"},
        {"highlight over nothing", annotation(AnnotationKind::highlight, {box(0, 0, 10, 10)}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentBlock* found = anchorBlockIn(ast, c.mark);
        EXPECT_EQ(found ? found->id : std::string("none"), c.expected ? c.expected : "none");
    }
}

TEST(StructuralAnchorMaking, AnchorsOfAnnotationsAndOfBlockRanges) {
    DocumentAST ast;
    ast.blocks = {block("p", "The quick brown fox", {box(0, 100, 190, 110)}, {"1 Intro"}, 42)};
    ast.blocks[0].lineMap = {{.pageIndex = 0, .pdfStartIndex = 0, .utf16Length = 19, .blockTextOffset = 0}};
    const BlockPageIndex index = blockIndicesByPage(ast);

    auto highlight = StructuralAnchor::make(annotation(AnnotationKind::highlight, {box(40, 100, 90, 110)}),
                                            ast.blocks, index, "sha");
    ASSERT_TRUE(highlight);
    EXPECT_EQ(*highlight, (StructuralAnchor{"p", 42, {"1 Intro"}, Range{4, 5}, Quote{"quick", "The ", " brown fox"}, 1,
                                            "sha"}));

    auto note = StructuralAnchor::make(annotation(AnnotationKind::stickyNote, {box(0, 100, 10, 110)}), ast.blocks,
                                       index, "");
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->range);
    EXPECT_FALSE(note->quote);

    EXPECT_FALSE(StructuralAnchor::make(annotation(AnnotationKind::highlight, {box(0, 500, 10, 510)}), ast.blocks,
                                        index, "sha"));

    const DocumentBlock& p = ast.blocks[0];
    EXPECT_EQ(StructuralAnchor::forBlockRange(p, {16, 3}, "sha")->quote, (Quote{"fox", "The quick brown ", ""}));
    EXPECT_FALSE(StructuralAnchor::forBlockRange(p, {-1, 3}, "sha"));
    EXPECT_FALSE(StructuralAnchor::forBlockRange(p, {17, 3}, "sha"));
    EXPECT_FALSE(StructuralAnchor::forBlockRange(p, {0, -1}, "sha"));
    DocumentBlock textless = p;
    textless.text.reset();
    EXPECT_FALSE(StructuralAnchor::forBlockRange(textless, {0, 1}, "sha"));
}

TEST(StructuralAnchorResolution, RulesInOrder) {
    const std::uint64_t keptPrint = 0xF0F0'1234'5678'9ABCULL;
    const std::uint64_t otherPrint = ~keptPrint;
    DocumentAST ast;
    ast.blocks = {
        block("intro", "as shown by the method we propose", {box(0, 0, 1, 1)}, {"1 Intro"}),
        block("kept", "results hold for every case", {box(0, 0, 1, 1)}, {"2 Results"}, keptPrint),
        block("other", "the method we propose works", {box(0, 0, 1, 1)}, {"3 Method"}, otherPrint),
        block("bare", "", {}, {"3 Method"}),
    };
    ast.blocks[3].text.reset();

    struct Case {
        const char* name;
        StructuralAnchor anchor;
        std::optional<ResolvedAnchor> expected;
    };
    auto anchor = [](std::string id, std::optional<std::uint64_t> fingerprint, std::vector<std::string> path,
                     std::optional<Range> range, std::optional<Quote> quote, std::int64_t version = 1) {
        return StructuralAnchor{std::move(id), fingerprint, std::move(path), range, quote, version, "old"};
    };
    const Quote method{"method we propose", "", ""};
    const std::vector<Case> cases = {
        {"by id without range", anchor("kept", {}, {}, {}, {}), ResolvedAnchor{ast.blocks[1], {}, AnchorResolutionConfidence::exactBlock}},
        {"by id with its quote", anchor("kept", {}, {}, Range{8, 4}, Quote{"hold", "results ", " for"}),
         ResolvedAnchor{ast.blocks[1], Range{8, 4}, AnchorResolutionConfidence::exactBlock}},
        {"by id, quote gone from the block: nothing, although fingerprint and quote would fit elsewhere",
         anchor("kept", keptPrint, {"1 Intro"}, Range{0, 6}, method), std::nullopt},
        {"by id, block lost its text", anchor("bare", keptPrint, {}, Range{0, 1}, method), std::nullopt},
        {"version 0 is never resolved by id", anchor("kept", keptPrint, {}, {}, {}, 0),
         ResolvedAnchor{ast.blocks[1], {}, AnchorResolutionConfidence::fingerprint}},
        {"12 differing bits are a candidate", anchor("gone", keptPrint ^ 0xFFF, {}, Range{0, 4}, Quote{"every", "", ""}),
         ResolvedAnchor{ast.blocks[1], Range{17, 5}, AnchorResolutionConfidence::fingerprint}},
        {"fingerprint found, quote not in that block: no range",
         anchor("gone", keptPrint ^ 1, {}, Range{0, 4}, method),
         ResolvedAnchor{ast.blocks[1], {}, AnchorResolutionConfidence::fingerprint}},
        {"13 are not: the quote decides, in the anchor's own section first",
         anchor("gone", keptPrint ^ 0x1FFF, {"3 Method"}, Range{0, 4}, method),
         ResolvedAnchor{ast.blocks[2], Range{4, 17}, AnchorResolutionConfidence::quoteInSection}},
        {"quote outside the anchor's section", anchor("gone", {}, {"9 Nowhere"}, Range{0, 4}, method),
         ResolvedAnchor{ast.blocks[0], Range{16, 17}, AnchorResolutionConfidence::quoteInDocument}},
        {"nothing fits", anchor("gone", {}, {}, Range{0, 4}, Quote{"absent", "", ""}), std::nullopt},
        {"empty quote", anchor("gone", {}, {}, Range{0, 4}, Quote{"", "", ""}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.anchor.resolve(ast), c.expected);
    }
}

TEST(StructuralAnchorResolution, FindQuotePrefersAgreeingContext) {
    const DocumentBlock early = block("early", "x method y", {});
    const DocumentBlock agreeing = block("agreeing", "our method works", {});
    const DocumentBlock shortBefore = block("short", "method works", {});
    const std::vector<const DocumentBlock*> blocks = {&early, &agreeing};

    auto found = StructuralAnchor::findQuote({"method", "our ", " works"}, blocks);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->block, &agreeing);
    EXPECT_EQ(found->range, (Range{4, 6}));
    // Nothing agrees: the first occurrence.
    found = StructuralAnchor::findQuote({"method", "their ", ""}, blocks);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->block, &early);
    // Context cut short by the block's start agrees when the stored prefix ends with it.
    found = StructuralAnchor::findQuote({"method", "our ", " works"}, {&early, &shortBefore});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->block, &shortBefore);
    EXPECT_FALSE(StructuralAnchor::findQuote({"absent", "", ""}, blocks));
}

TEST(CanonicalTextSearch, PrecomposedAndDecomposedFormsFindEachOther) {
    const std::u16string decomposed = u"un cafe\u0301 noir";
    const std::u16string precomposed = u"un caf\u00E9 noir";
    EXPECT_EQ(CanonicalTextSearch::find(decomposed, u"caf\u00E9"), (Range{3, 5}));
    EXPECT_EQ(CanonicalTextSearch::find(precomposed, u"cafe\u0301"), (Range{3, 4}));
    // A match never stops inside a letter's accents.
    EXPECT_FALSE(CanonicalTextSearch::find(decomposed, u"cafe"));
    EXPECT_FALSE(CanonicalTextSearch::find(precomposed, u"cafe"));
    EXPECT_EQ(CanonicalTextSearch::find(u"a \U0001F600 b \U0001F600", u"\U0001F600"), (Range{2, 2}));
    EXPECT_TRUE(CanonicalTextSearch::hasSuffix(u"un caf\u00E9", u"cafe\u0301"));
    EXPECT_FALSE(CanonicalTextSearch::hasSuffix(u"un cafe\u0301", u"\u0301"));
    EXPECT_TRUE(CanonicalTextSearch::hasPrefix(u"\u00E9t\u00E9", u"e\u0301"));
    EXPECT_FALSE(CanonicalTextSearch::hasPrefix(u"e\u0301t", u"e"));
    // Marks in another order, a singleton decomposition (the Kelvin sign is K), and a Hangul syllable.
    EXPECT_EQ(CanonicalTextSearch::find(u"xa\u0323\u0301y", u"a\u0301\u0323"), (Range{1, 3}));
    EXPECT_EQ(CanonicalTextSearch::find(u"5 \u212A \u00E9", u"K"), (Range{2, 1}));
    EXPECT_EQ(CanonicalTextSearch::find(u"\uD55C\uAE00", u"\u1100\u1173\u11AF"), (Range{1, 1}));
    // Case and compatibility forms still count.
    EXPECT_FALSE(CanonicalTextSearch::find(precomposed, u"CAF\u00C9"));
    EXPECT_FALSE(CanonicalTextSearch::find(u"\uFB01ne", u"fi"));

    // The block search and the quote search of anchors go through it.
    DocumentBlock b = block("b", utf8(decomposed), {});
    EXPECT_EQ(quoteRangeInBlock("caf\u00E9", b), (Range{3, 5}));
    auto found = StructuralAnchor::findQuote({"caf\u00E9", "un ", " noir"}, {&b});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->range, (Range{3, 5}));
    EXPECT_FALSE(quoteRangeInBlock("", b));
}

}  // namespace
}  // namespace quillar
