#include <gtest/gtest.h>

#include <unordered_set>

#include "Quillar/reading/text/ReadingInlineLink.h"
#include "tests/reading/ReadingLayoutTestBlocks.h"
#include "tests/structure/DocumentASTSamples.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

using Destination = ReadingInlineLink::Destination;
using test::region;
using test::TestPDFWriter;

ReadingBlock readingBlock(std::string id, ReadingBlockKind kind, std::string text, std::int64_t page) {
    ReadingBlock block;
    block.id = "rb-" + id;
    block.sourceBlockID = std::move(id);
    block.kind = kind;
    block.text = std::move(text);
    block.sourcePage = page;
    return block;
}

ReadingBlock figure(std::string id, ReadingBlockKind kind, std::string caption) {
    ReadingBlock block = readingBlock(std::move(id), kind, "", 1);
    block.captionText = std::move(caption);
    return block;
}

ReadingBlock equation(std::string id, std::string number) {
    ReadingBlock block = readingBlock(std::move(id), ReadingBlockKind::displayEquation, "x = y", 1);
    block.equationNumber = std::move(number);
    return block;
}

ReadingInlineLink to(std::int64_t start, std::int64_t end, std::string id) {
    return {start, end, Destination::block(std::move(id), 0)};
}

TEST(ReadingInlineLink, EqualityAndHashCoverEveryField) {
    const ReadingInlineLink base{1, 4, Destination::block("rb-a", 2)};
    const ReadingInlineLink variants[] = {
        {0, 4, Destination::block("rb-a", 2)},  {1, 5, Destination::block("rb-a", 2)},
        {1, 4, Destination::block("rb-b", 2)},  {1, 4, Destination::block("rb-a", 3)},
        {1, 4, Destination::citation("rb-a")},  {1, 4, Destination::citation("2")},
    };
    std::unordered_set<ReadingInlineLink> set{base};
    for (const auto& v : variants) {
        EXPECT_NE(v, base);
        set.insert(v);
    }
    EXPECT_EQ(set.size(), 7u);

    std::vector<ReadingInlineLink> links{to(5, 6, "b"), to(1, 2, "a"), to(5, 9, "c"), to(1, 3, "d")};
    ReadingInlineLink::sortByStart(links);
    EXPECT_EQ(links, (std::vector<ReadingInlineLink>{to(1, 2, "a"), to(1, 3, "d"), to(5, 6, "b"), to(5, 9, "c")}));
}

TEST(ReadingInlineLink, FigureTargetsFromEquationNumbersAndCaptions) {
    const auto targets = ReadingInlineLink::figureTargets({
        equation("e7", "( 7 )"),
        equation("e2a", "(2a)"),
        equation("blank", "( )"),
        figure("f3", ReadingBlockKind::figure, "Figure 3: Results of the first run."),
        figure("f3b", ReadingBlockKind::figure, "Fig. 3. The same key again."),
        figure("t2", ReadingBlockKind::table, "Table 2: Parameters."),
        figure("nolabel", ReadingBlockKind::figure, "A picture without a label."),
        readingBlock("p", ReadingBlockKind::paragraph, "Figure 9: not a caption.", 1),
    });
    EXPECT_EQ(targets, (ReadingInlineLink::Targets{{"equation-7", "rb-e7"},
                                                   {"equation-2a", "rb-e2a"},
                                                   {"figure-3", "rb-f3"},
                                                   {"table-2", "rb-t2"}}));
}

TEST(ReadingInlineLink, FigureLinksFindKnownReferences) {
    const ReadingInlineLink::Targets targets{
        {"figure-3", "rb-f3"}, {"equation-2a", "rb-e2a"}, {"equation-12", "rb-e12"}, {"table-1", "rb-t1"}};
    struct Case {
        const char16_t* text;
        std::vector<ReadingInlineLink> links;
    } cases[] = {
        {u"see Fig. 3 and Eq. (2a)", {to(4, 10, "rb-f3"), to(15, 23, "rb-e2a")}},
        {u"Fig. 3.2 shows it", {to(0, 6, "rb-f3")}},  // only figure 3 exists: "Fig. 3" links
        {u"Equation 12 holds", {to(0, 11, "rb-e12")}},
        {u"by eq 12", {to(3, 8, "rb-e12")}},
        {u"by EQ. 12", {}},  // the equation pattern is case-sensitive
        {u"Eq. (3) and Figure 4", {}},
        {u"Table 1 before Eqs. (2a)", {to(0, 7, "rb-t1"), to(15, 24, "rb-e2a")}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadingInlineLink::figureLinks(c.text, targets), c.links) << utf8(c.text);
    EXPECT_TRUE(ReadingInlineLink::figureLinks(u"see Fig. 3", {}).empty());

    // Of two figures with one key, links go to the first.
    const auto twice = ReadingInlineLink::figureTargets(
        {figure("a", ReadingBlockKind::figure, "Figure 3: One."), figure("b", ReadingBlockKind::figure, "Figure 3: Two.")});
    EXPECT_EQ(ReadingInlineLink::figureLinks(u"as Figure 3 shows", twice), (std::vector{to(3, 11, "rb-a")}));
}

TEST(ReadingInlineLink, FigureURLsGoThroughTheInAppForm) {
    const auto url = ReadingInlineLink::figureURL("rb-c12", 0);
    EXPECT_EQ(url, "quillar-figure://block?id=rb-c12");
    EXPECT_EQ(ReadingInlineLink::figureBlockID(*url), "rb-c12");
    EXPECT_EQ(ReadingInlineLink::figureCharacterIndex(*url), 0);
    EXPECT_EQ(ReadingInlineLink::figureCharacterIndex(*ReadingInlineLink::figureURL("rb-c12", 40)), 40);
}

// A two-page paper: page 1 holds two headings, page 2 a table of contents of three lines, each 228 points wide.
struct TableOfContents {
    DocumentAST ast;
    std::vector<ReadingBlock> blocks;

    TableOfContents() {
        auto toc = test::layoutBlock("toc", DocumentBlockKind::paragraph,
                                     "3.2 Results ........ 12\n4 Discussion ........ 15\nIntro ........ 1",
                                     {region(72, 700, 300, 712, 2), region(72, 680, 300, 692, 2),
                                      region(72, 660, 300, 672, 2)});
        toc.lineMap = {DocumentBlockLine{.pageIndex = 1, .utf16Length = 23, .blockTextOffset = 0},
                       DocumentBlockLine{.pageIndex = 1, .utf16Length = 24, .blockTextOffset = 24},
                       DocumentBlockLine{.pageIndex = 1, .utf16Length = 16, .blockTextOffset = 49}};
        ast.blocks = {test::layoutBlock("h32", DocumentBlockKind::heading, "3.2 Results", {region(72, 500, 200, 512, 1)}),
                      test::layoutBlock("h4", DocumentBlockKind::heading, "4 Discussion", {region(72, 300, 200, 312, 1)}),
                      toc};
        blocks = {readingBlock("h32", ReadingBlockKind::heading(2), "3.2 Results", 1),
                  readingBlock("h4", ReadingBlockKind::heading(1), "4 Discussion", 1),
                  readingBlock("toc", ReadingBlockKind::paragraph, *toc.text, 2)};
    }

    static std::string link(const std::string& rect, const std::string& target) {
        return "<< /Type /Annot /Subtype /Link /Rect [" + rect + "] " + target + " >>";
    }

    static std::string pdf() {
        TestPDFWriter writer;
        const int headings = writer.addPage({});
        const std::string annotations[] = {
            link("70 698 302 714", "/Dest [" + TestPDFWriter::ref(headings) + " /XYZ 72 512 0]"),  // the whole line
            link("72 680 254.4 692", "/Dest [" + TestPDFWriter::ref(headings) + " /XYZ 72 312 0]"),  // 80 % of it
            link("72 660 300 672", "/Dest (intro)"),  // back into the contents, at an absurd point
            link("72 700 300 712", "/A << /S /URI /URI (https://example.org/results) >>"),
        };
        std::string annots;
        for (const auto& a : annotations) annots += TestPDFWriter::ref(writer.add(a)) + " ";
        const int contents = writer.addPage({.extraEntries = "/Annots [" + annots + "]"});
        const int names =
            writer.add("<< /Names [(intro) [" + TestPDFWriter::ref(contents) + " /XYZ 10000000 300 0]] >>");
        writer.setCatalogEntries("/Names << /Dests " + TestPDFWriter::ref(names) + " >>");
        return writer.bytes();
    }
};

TEST(ReadingInlineLink, DocumentLinksJoinContentsLinesToTheirHeadings) {
    const TableOfContents paper;
    std::vector<DocumentOutlineNode> asked;
    const auto links = ReadingInlineLink::documentLinks(
        TableOfContents::pdf(), paper.ast, paper.blocks,
        [&](const DocumentOutlineNode& node, const DocumentAST& ast, const std::vector<ReadingBlock>& blocks) {
            asked.push_back(node);
            return ReadingModeLayoutEngine::outlineAnchor(node, &ast, blocks);
        });

    // The contents line leads to its heading; the line back into the contents itself is dropped.
    EXPECT_EQ(links, (ReadingInlineLink::LinksByBlock{{"rb-toc", {{0, 23, Destination::block("rb-h32", 0)}}}}));
    // The 80 % link and the web link never reach the anchor search.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].id, "document-link");
    EXPECT_EQ(asked[0].title, "3.2 Results");
    EXPECT_EQ(asked[0].level, 0);
    ASSERT_TRUE(asked[0].destination);
    EXPECT_EQ(asked[0].destination->page, 1);
    EXPECT_EQ(asked[0].destination->point, (Point{72, 512}));
    EXPECT_EQ(asked[1].title, "Intro");
    ASSERT_TRUE(asked[1].destination);
    EXPECT_EQ(asked[1].destination->page, 2);
    EXPECT_EQ(asked[1].destination->point, std::nullopt);

    // The default resolver is the layout engine's.
    EXPECT_EQ(ReadingInlineLink::documentLinks(TableOfContents::pdf(), paper.ast, paper.blocks), links);
    EXPECT_TRUE(ReadingInlineLink::documentLinks("not a pdf at all", paper.ast, paper.blocks).empty());
}

TEST(ReadingInlineLink, SourceLineNeedsNinetyPercentOfALine) {
    const TableOfContents paper;
    std::unordered_map<std::string, const DocumentBlock*> byID;
    for (const auto& block : paper.ast.blocks) byID.emplace(block.id, &block);
    const std::vector<const ReadingBlock*> page2{&paper.blocks[2]};
    struct Case {
        Rect rect;
        std::int64_t page;
        std::optional<ReadingInlineLink::SourceLine> line;
    } cases[] = {
        {Rect(72, 682, 206, 8), 2, ReadingInlineLink::SourceLine{"rb-toc", 24, 48, "4 Discussion ........ 15"}},
        {Rect(72, 682, 205, 8), 2, std::nullopt},             // just under 0.9 of the width
        {Rect(72, 692, 228, 8), 2, std::nullopt},             // touches the line without overlapping it
        {Rect(300, 700, -228, 12), 2, ReadingInlineLink::SourceLine{"rb-toc", 0, 23, "3.2 Results ........ 12"}},
        {Rect(72, 700, 228, 12), 1, std::nullopt},            // the lines are on page 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadingInlineLink::linkSourceLine(c.page, page2, byID, c.rect), c.line) << c.rect.origin.y;
}

}  // namespace
}  // namespace quillar
