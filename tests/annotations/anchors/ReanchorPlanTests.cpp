#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/anchors/ReanchorPlan.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/PDFCharacterSpan.h"
#include "Quillar/structure/model/DocumentAST.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

using Range = StructuralAnchor::TextRange;
using Quote = StructuralAnchor::TextQuote;
using Confidence = AnchorResolutionConfidence;

AnnotationPosition box(double x0, double y0, double x1, double y1, std::int64_t page) {
    return AnnotationPosition::fromRect(Rect(x0, y0, x1 - x0, y1 - y0), page);
}

TEST(PDFCharacterSpans, LinesTouchedByARange) {
    std::vector<DocumentBlockLine> lines = {
        {.pageIndex = 0, .pdfStartIndex = 10, .utf16Length = 10, .blockTextOffset = 0},
        // "ab cd" where the page text has "abcd": the space at 2 was inserted.
        {.pageIndex = 0, .pdfStartIndex = 40, .utf16Length = 6, .blockTextOffset = 10, .insertedSpaces = {{2}}},
        {.pageIndex = 1, .pdfStartIndex = 5, .utf16Length = 8, .blockTextOffset = 16, .pdfLength = 3},
        {.pageIndex = 1, .pdfStartIndex = 9, .utf16Length = 4, .blockTextOffset = 24, .pdfLength = 0},
    };
    struct Case {
        const char* name;
        Range range;
        std::vector<PDFCharacterSpan> expected;
    };
    const std::vector<Case> cases = {
        {"inside one line", {2, 3}, {{0, 12, 14}}},
        {"across two lines, past the inserted space", {8, 6}, {{0, 18, 19}, {0, 40, 42}}},
        {"ending right after the inserted space", {10, 3}, {{0, 40, 41}}},
        {"only the inserted space", {12, 1}, {}},
        {"a line with a page length is taken whole", {17, 1}, {{1, 5, 7}}},
        {"a page length below 1 is left out", {24, 4}, {}},
        {"empty range", {3, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pdfCharacterSpans(c.range, lines), c.expected);
    }
}

// Two pages of text; the second page's crop box starts at (50, 60), so its page space is not its box space.
class ReanchorPlanOnPDF : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestPDFWriter writer;
        const std::string font = "/Font << /F1 " + test::TestPDFWriter::ref(writer.simpleFont("Helvetica")) + " >>";
        writer.addPage({.content = "BT /F1 12 Tf 72 700 Td (Opening words of the paper) Tj ET", .resources = font});
        writer.addPage({.content = "BT /F1 12 Tf 100 500 Td (Hello brave new world) Tj ET",
                        .resources = font,
                        .cropBox = "50 60 562 732"});
        pdf = std::make_unique<platform::PDFDocument>(platform::PDFDocument::fromBytes(writer.bytes()));

        const std::u16string page2 = pdf->pageText(1)->characters;
        const auto hello = static_cast<std::int64_t>(page2.find(u"Hello"));
        ASSERT_GE(hello, 0);

        // b1 on page 1 (fingerprinted), b2 on page 2 with a true line map, b3 whose line claims a page the PDF lacks,
        // b4 without quads.
        DocumentBlock b1{.id = "b1-new", .kind = DocumentBlockKind::paragraph, .text = "Opening words of the paper",
                         .quads = {box(72, 697, 228.5, 709, 1)}};
        b1.lineMap = {{.pageIndex = 0, .pdfStartIndex = 0, .utf16Length = 26, .blockTextOffset = 0}};
        b1.sectionPath = {"Intro"};
        b1.fingerprint = 0xABCDEF;
        DocumentBlock b2{.id = "b2", .kind = DocumentBlockKind::paragraph, .text = "Hello brave new world",
                         .quads = {box(100, 497, 230, 509, 2)}};
        b2.lineMap = {{.pageIndex = 1, .pdfStartIndex = hello, .utf16Length = 21, .blockTextOffset = 0}};
        DocumentBlock b3{.id = "b3", .kind = DocumentBlockKind::paragraph, .text = "lost page text",
                         .quads = {box(10, 10, 90, 20, 7), box(10, 0, 60, 9, 7)}};
        b3.lineMap = {{.pageIndex = 6, .pdfStartIndex = 0, .utf16Length = 10, .blockTextOffset = 0},
                      {.pageIndex = 6, .pdfStartIndex = 11, .utf16Length = 4, .blockTextOffset = 10}};
        DocumentBlock b4{.id = "b4", .kind = DocumentBlockKind::paragraph, .text = "no quads"};
        ast.blocks = {b1, b2, b3, b4};
    }

    TextAnnotation annotation(std::string id, AnnotationKind kind, std::vector<AnnotationPosition> positions,
                              std::optional<StructuralAnchor> anchor) const {
        TextAnnotation a;
        a.id = std::move(id);
        a.kind = kind;
        a.positions = std::move(positions);
        a.anchor = std::move(anchor);
        return a;
    }

    std::unique_ptr<platform::PDFDocument> pdf;
    DocumentAST ast;
};

bool hasTwoDecimals(double value) {
    const double hundredths = value * 100;
    return std::abs(hundredths - std::round(hundredths)) < 1e-6;
}

TEST_F(ReanchorPlanOnPDF, MovesAnnotationsOntoTheNewVersion) {
    const std::string current = "c0ffee";
    auto old = [](std::string block, std::optional<std::uint64_t> print, std::optional<Range> range,
                  std::optional<Quote> quote, std::string sha = "5ha0ld") {
        return StructuralAnchor{std::move(block), print, {"Intro"}, range, quote, 1, std::move(sha)};
    };
    const Quote brave{"brave new", "Hello ", " world"};
    TextAnnotation deleted = annotation("deleted", AnnotationKind::highlight, {box(0, 0, 1, 1, 1)},
                                        old("b2", {}, Range{6, 9}, brave));
    deleted.tombstonedAt = TimePoint{};
    const std::vector<TextAnnotation> annotations = {
        annotation("measured", AnnotationKind::highlight, {box(0, 0, 1, 1, 1)}, old("b2", {}, Range{6, 9}, brave)),
        annotation("note", AnnotationKind::stickyNote, {box(300, 300, 320, 318, 1)},
                   old("b1-old", 0xABCDEE, {}, Quote{"kept quote", "", ""})),
        annotation("lost-page", AnnotationKind::highlight, {box(0, 0, 1, 1, 1)},
                   old("b3", {}, Range{6, 6}, Quote{"age te", "lost p", "xt"})),
        annotation("by-quote", AnnotationKind::underline, {box(0, 0, 1, 1, 1)},
                   old("gone", {}, Range{0, 5}, Quote{"words", "Opening ", ""})),
        annotation("exported", AnnotationKind::highlight, {}, old("gone", {}, {}, {}, "ABCDEF01")),
        annotation("current", AnnotationKind::highlight, {}, old("gone", {}, {}, {}, current)),
        annotation("unanchored", AnnotationKind::highlight, {}, std::nullopt),
        annotation("unhashed", AnnotationKind::highlight, {}, old("gone", {}, {}, {}, "")),
        annotation("image-without-quads", AnnotationKind::image, {box(0, 0, 5, 5, 1)}, old("b4", {}, {}, {})),
        annotation("nowhere", AnnotationKind::highlight, {}, old("gone", {}, Range{0, 3}, Quote{"zzz", "", ""})),
        deleted,
    };

    const ReanchorPlan plan = ReanchorPlan::build(annotations, ast, current, {"abcdef01"}, *pdf);
    EXPECT_EQ(plan.untouched, 4);
    EXPECT_EQ(plan.unresolved, (std::vector<std::string>{"image-without-quads", "nowhere"}));
    ASSERT_EQ(plan.moves.size(), 4u);

    // Measured on page 2's text: one 1-based position in page space (the crop box's origin included), rounded.
    const ReanchorPlan::Move& measured = plan.moves[0];
    EXPECT_EQ(measured.annotationId, "measured");
    EXPECT_EQ(measured.confidence, Confidence::exactBlock);
    ASSERT_EQ(measured.positions.size(), 1u);
    const AnnotationPosition& p = measured.positions[0];
    EXPECT_EQ(p.page, 2);
    const std::u16string page2 = pdf->pageText(1)->characters;
    const auto brave0 = page2.find(u"brave");
    const Rect bounds = pdf->pageText(1)->selectionBounds(brave0, brave0 + 8);
    EXPECT_EQ(p.topLeft.x, std::round(bounds.minX() * 100) / 100);
    EXPECT_EQ(p.topLeft.y, std::round(bounds.maxY() * 100) / 100);
    EXPECT_EQ(p.bottomRight.x, std::round(bounds.maxX() * 100) / 100);
    EXPECT_EQ(p.bottomRight.y, std::round(bounds.minY() * 100) / 100);
    for (double v : {p.topLeft.x, p.topLeft.y, p.bottomRight.x, p.bottomRight.y}) EXPECT_TRUE(hasTwoDecimals(v)) << v;
    EXPECT_GT(p.topLeft.x, 120);  // "Hello " lies before it, from x = 100 in page space
    EXPECT_LT(p.bottomRight.x, 200);
    EXPECT_GT(p.topLeft.y, 500);
    EXPECT_LT(p.bottomRight.y, 500);
    EXPECT_EQ(measured.anchor, (StructuralAnchor{"b2", {}, {}, Range{6, 9}, brave, 1, current}));

    // Found by fingerprint: 14 points right of the block's first quad, top-aligned, same size, old quote kept.
    const ReanchorPlan::Move& note = plan.moves[1];
    EXPECT_EQ(note.annotationId, "note");
    EXPECT_EQ(note.confidence, Confidence::fingerprint);
    EXPECT_EQ(note.positions, (std::vector<AnnotationPosition>{{Point{242.5, 709}, Point{262.5, 691}, 1}}));
    EXPECT_EQ(note.anchor, (StructuralAnchor{"b1-new", 0xABCDEF, {"Intro"}, {}, Quote{"kept quote", "", ""}, 1,
                                             current}));

    // The page the line map names is not in the PDF: the quads of the lines the range touches.
    const ReanchorPlan::Move& lost = plan.moves[2];
    EXPECT_EQ(lost.annotationId, "lost-page");
    EXPECT_EQ(lost.positions, ast.blocks[2].quads);
    EXPECT_EQ(lost.anchor.range, (Range{6, 6}));

    // Found by its quote: a fresh quote from the new block.
    const ReanchorPlan::Move& byQuote = plan.moves[3];
    EXPECT_EQ(byQuote.annotationId, "by-quote");
    EXPECT_EQ(byQuote.confidence, Confidence::quoteInSection);
    EXPECT_EQ(byQuote.anchor.range, (Range{8, 5}));
    EXPECT_EQ(byQuote.anchor.quote, (Quote{"words", "Opening ", " of the paper"}));
    ASSERT_EQ(byQuote.positions.size(), 1u);
    EXPECT_EQ(byQuote.positions[0].page, 1);
}

TEST_F(ReanchorPlanOnPDF, EmptyListGivesAnEmptyPlan) {
    EXPECT_EQ(ReanchorPlan::build({}, ast, "sha", {}, *pdf), ReanchorPlan{});
}

TEST(LineQuadsForRange, QuadsOfTheLinesARangeTouches) {
    DocumentBlock b;
    b.quads = {box(0, 20, 10, 30, 1), box(0, 10, 10, 20, 1)};
    b.lineMap = {{.utf16Length = 5, .blockTextOffset = 0}, {.utf16Length = 5, .blockTextOffset = 5},
                 {.utf16Length = 5, .blockTextOffset = 10}};
    EXPECT_EQ(lineQuadsForRange({4, 2}, b), b.quads);
    EXPECT_EQ(lineQuadsForRange({5, 20}, b), (std::vector<AnnotationPosition>{b.quads[1]}));  // no quad for line 3
    EXPECT_TRUE(lineQuadsForRange({5, 0}, b).empty());
}

}  // namespace
}  // namespace quillar
