// Finding text in a document: full case folding only, page and text order without overlaps, whole units, limits
// and stops; and the page labels a finder's hits are shown with.
#include "Platform/pdf/PDFDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;
using platform::PDFDocument;
using platform::PDFTextRange;

namespace {

// One page per line of text, each set in WinAnsi Helvetica (so that \351 is é and \337 is ß), and one page whose
// "x" shows the non-BMP U+1D400.
PDFDocument documentWithPages(const std::vector<std::string>& pages) {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica", 0, {}, "/Encoding /WinAnsiEncoding");
    int mathMap = writer.toUnicodeCMap("1 beginbfchar\n<78> <D835DC00>\nendbfchar");
    int math = writer.simpleFont("MathBold", 0, std::vector<double>(256, 500), "/ToUnicode " + TestPDFWriter::ref(mathMap));
    for (const auto& content : pages)
        writer.addPage({.content = "BT /F1 12 Tf 72 700 Td " + content + " ET",
                        .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " /M " + TestPDFWriter::ref(math) + " >>"});
    return PDFDocument::fromBytes(writer.bytes());
}

std::vector<std::pair<std::size_t, PDFTextRange>> found(const PDFDocument& document, std::string_view query,
                                                        std::size_t limit = 100) {
    std::vector<std::pair<std::size_t, PDFTextRange>> result;
    for (const auto& match : document.find(query, limit)) result.push_back({match.pageIndex, match.range});
    return result;
}

}  // namespace

TEST(PDFFind, CaseFoldedMatchesInPageAndTextOrder) {
    auto document = documentWithPages({"(The cat. THE end. thee) Tj", "(caf\\351 cafe) Tj", "(STRASSE stra\\337e) Tj",
                                       "/M 12 Tf (x) Tj /F1 12 Tf ( the) Tj", "(no match here) Tj"});
    ASSERT_EQ(document.pageText(0)->characters, u"The cat. THE end. thee");
    using Hits = std::vector<std::pair<std::size_t, PDFTextRange>>;
    EXPECT_EQ(found(document, "the"), (Hits{{0, {0, 3}}, {0, {9, 3}}, {0, {18, 3}}, {3, {3, 3}}}));
    EXPECT_EQ(found(document, "the", 2), (Hits{{0, {0, 3}}, {0, {9, 3}}}));
    // Accents count both ways.
    EXPECT_EQ(found(document, "\u00e9"), (Hits{{1, {3, 1}}}));
    EXPECT_EQ(found(document, "cafe"), (Hits{{1, {5, 4}}}));
    // Full folding: "ß" folds to "ss", and a match takes the whole unit it folded from.
    EXPECT_EQ(found(document, "stra\u00dfe"), (Hits{{2, {0, 7}}, {2, {8, 6}}}));
    EXPECT_EQ(found(document, "as"), (Hits{{2, {3, 2}}, {2, {11, 2}}}));
    // A character outside the BMP is two units.
    EXPECT_EQ(found(document, "\U0001D400"), (Hits{{3, {0, 2}}}));
    // Matches do not overlap.
    EXPECT_EQ(found(document, "ee"), (Hits{{0, {20, 2}}}));
    EXPECT_TRUE(found(document, "").empty());
    EXPECT_TRUE(found(document, "the", 0).empty());

    auto matches = document.find("cat", 10);
    ASSERT_EQ(matches.size(), 1u);
    auto text = document.pageText(0);
    EXPECT_EQ(matches[0].lineRects, std::vector<Rect>{text->selectionBounds(4, 6)});
    // A match becomes a selection through its range.
    EXPECT_EQ(document.page(0).selection(matches[0].range)->string(), u"cat");

    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(document.find("the", 10, stop.get_token()).empty());
}

TEST(PDFFind, PageLabelsComeFromTheLabelTree) {
    TestPDFWriter writer;
    for (int i = 0; i < 3; ++i) writer.addPage({});
    writer.setCatalogEntries("/PageLabels << /Nums [0 << /S /r >> 2 << >>] >>");
    auto labelled = PDFDocument::fromBytes(writer.bytes());
    EXPECT_EQ(labelled.page(0).label(), "i");
    EXPECT_EQ(labelled.page(1).label(), "ii");
    EXPECT_EQ(labelled.page(2).label(), std::nullopt) << "neither style nor prefix";

    // Without labels poppler answers the page number; its users count that as no label.
    TestPDFWriter plain;
    plain.addPage({});
    plain.addPage({});
    EXPECT_EQ(PDFDocument::fromBytes(plain.bytes()).page(1).label(), "2");
}
