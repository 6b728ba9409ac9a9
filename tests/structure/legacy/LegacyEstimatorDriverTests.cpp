#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/structure/legacy/ShippedStructure11/EstimatorDriver.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/OutlineStructure.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

using platform::PDFDestination;
using platform::PDFDocument;
using platform::PDFOutlineItem;
using quillar::test::TestPDFWriter;

const TimePoint start{std::chrono::seconds(1700000000)};

// Each reading of the time is one second after the one before.
class SteppingClock final : public Clock {
public:
    TimePoint now() const override { return start + std::chrono::seconds(calls_++); }

private:
    mutable std::atomic<int> calls_{0};
};

class LegacyEstimatorDriver : public ::testing::Test {
protected:
    void useClock(std::shared_ptr<Clock> clock) { Clock::setShared(std::move(clock)); }
    void TearDown() override { Clock::setShared(nullptr); }
};

std::string text(const std::string& s) { return "(" + s + ")"; }

// A page of a title, a heading and a paragraph long enough to end the front matter, in Helvetica.
std::string articleContent(int page) {
    std::string content = "BT /F1 18 Tf 72 720 Td " + text("A Study of Things " + std::to_string(page)) + " Tj ET\n";
    content += "BT /F1 14 Tf 72 690 Td (1 Introduction) Tj ET\n";
    for (int row = 0; row < 6; ++row)
        content += "BT /F1 10 Tf 72 " + std::to_string(670 - 12 * row) +
                   " Td (Body text of the paper reads along this row and on to the next one.) Tj ET\n";
    content += "BT /F1 10 Tf 72 580 Td (The results, as Figure 1 shows, hold for every row.) Tj ET\n";
    content += "BT /F1 10 Tf 72 400 Td (Figure 1: The setup.) Tj ET\n";
    return content;
}

struct Fixture {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica");
    std::vector<int> pages;

    int addPage(const std::string& content) {
        pages.push_back(writer.addPage({.content = content, .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"}));
        return pages.back();
    }
    // One outline item per title leading to the first page.
    void addOutline(const std::vector<std::string>& titles) {
        const int root = writer.nextObject();
        const int count = int(titles.size());
        writer.add("<< /Type /Outlines /First " + TestPDFWriter::ref(root + 1) + " /Last " +
                   TestPDFWriter::ref(root + count) + " >>");
        for (int i = 0; i < count; ++i) {
            std::string entries = "/Title " + text(titles[std::size_t(i)]) + " /Parent " + TestPDFWriter::ref(root) +
                                  " /Dest [" + TestPDFWriter::ref(pages.front()) + " /XYZ 72 720 0]";
            if (i > 0) entries += " /Prev " + TestPDFWriter::ref(root + i);
            if (i + 1 < count) entries += " /Next " + TestPDFWriter::ref(root + i + 2);
            writer.add("<< " + entries + " >>");
        }
        writer.setCatalogEntries("/Outlines " + TestPDFWriter::ref(root));
    }
    PDFDocument document() const { return PDFDocument::fromBytes(writer.bytes()); }
};

PDFOutlineItem item(std::string label, std::vector<PDFOutlineItem> children = {},
                    std::optional<PDFDestination> destination = std::nullopt) {
    return {std::move(label), std::move(destination), std::move(children)};
}

TEST_F(LegacyEstimatorDriver, OutlineNodesInPreOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<PDFOutlineItem> items{
        item("  First\n", {item("Child", {}, PDFDestination{1, Point{72, 700}})}, PDFDestination{0, std::nullopt}),
        item(" \t", {item("Hidden child")}),
        item("Second", {}, PDFDestination{5, Point{1, 2}}),       // a page the document does not hold
        item("Third", {}, PDFDestination{1, Point{inf, 300}}),     // an unusable point keeps its page
        item("Fourth", {}, PDFDestination{1, Point{10, 1000000}}),
    };
    auto ast = structureFromOutline(items, 2, "file-1");
    ASSERT_TRUE(ast);
    EXPECT_EQ(ast->source, DocumentStructureSource::pdfOutline);
    EXPECT_EQ(ast->fileId, "file-1");
    EXPECT_EQ(ast->schemaVersion, 4);
    EXPECT_TRUE(ast->blocks.empty());
    ASSERT_EQ(ast->outline.size(), 4u);
    const auto& first = ast->outline[0];
    EXPECT_EQ(first.id, "outline-1");
    EXPECT_EQ(first.title, "First");
    EXPECT_EQ(first.destination, (DocumentDestination{1, std::nullopt}));
    ASSERT_EQ(first.children.size(), 1u);
    EXPECT_EQ(first.children[0].id, "outline-2");
    EXPECT_EQ(first.children[0].level, 1);
    EXPECT_EQ(first.children[0].destination, (DocumentDestination{2, Point{72, 700}}));
    EXPECT_EQ(ast->outline[1].id, "outline-3");
    EXPECT_FALSE(ast->outline[1].destination);
    EXPECT_EQ(ast->outline[2].destination, (DocumentDestination{2, std::nullopt}));
    EXPECT_EQ(ast->outline[3].destination, (DocumentDestination{2, std::nullopt}));

    EXPECT_FALSE(structureFromOutline({item(""), item("  ")}, 2, "file-1"));
    EXPECT_FALSE(structureFromOutline({}, 2, "file-1"));
}

std::int64_t depthOf(const std::vector<DocumentOutlineNode>& nodes) {
    std::int64_t depth = 0;
    for (const auto& node : nodes) depth = std::max(depth, 1 + depthOf(node.children));
    return depth;
}

TEST_F(LegacyEstimatorDriver, DeepWideAndCyclicOutlinesFinish) {
    PDFOutlineItem deep = item("level 1000");
    for (int level = 999; level >= 1; --level) deep = item("level " + std::to_string(level), {std::move(deep)});
    auto deepAST = structureFromOutline({deep}, 1, "f");
    ASSERT_TRUE(deepAST);
    EXPECT_EQ(depthOf(deepAST->outline), maximumOutlineLevels);

    std::vector<PDFOutlineItem> wide(std::size_t(maximumOutlineNodes) + 5, item("x"));
    EXPECT_EQ(structureFromOutline(wide, 1, "f")->outline.size(), std::size_t(maximumOutlineNodes));

    // An item that is its own first child, read from a file.
    Fixture fixture;
    fixture.addPage("");
    const int root = fixture.writer.nextObject();
    fixture.writer.add("<< /Type /Outlines /First " + TestPDFWriter::ref(root + 1) + " /Last " +
                       TestPDFWriter::ref(root + 1) + " >>");
    fixture.writer.add("<< /Title (Loop) /Parent " + TestPDFWriter::ref(root) + " /First " +
                       TestPDFWriter::ref(root + 1) + " /Last " + TestPDFWriter::ref(root + 1) + " >>");
    fixture.writer.setCatalogEntries("/Outlines " + TestPDFWriter::ref(root));
    auto cyclic = structureFromOutline(fixture.document(), "f");
    ASSERT_TRUE(cyclic);
    EXPECT_LE(depthOf(cyclic->outline), maximumOutlineLevels);
}

TEST_F(LegacyEstimatorDriver, EstimateCombinesOutlineAndText) {
    useClock(std::make_shared<SteppingClock>());
    Fixture both;
    both.addPage(articleContent(1));
    both.addOutline({"Introduction", "Results"});
    auto mixed = estimate(both.document(), "paper");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->source, DocumentStructureSource::mixed);
    EXPECT_EQ(mixed->builtAt, start);  // the outline's, read first
    EXPECT_EQ(mixed->outline.size(), 2u);
    EXPECT_EQ(mixed->outline[0].id, "outline-1");
    ASSERT_FALSE(mixed->blocks.empty());
    EXPECT_EQ(mixed->blocks[0].kind, DocumentBlockKind::heading);
    EXPECT_EQ(mixed->blocks[0].text, "A Study of Things 1");
    EXPECT_TRUE(mixed->blocks[0].id.starts_with("b1:"));

    Fixture outlineOnly;
    outlineOnly.addPage("");
    outlineOnly.addOutline({"Introduction"});
    auto fromOutline = estimate(outlineOnly.document(), "paper");
    ASSERT_TRUE(fromOutline);
    EXPECT_EQ(fromOutline->source, DocumentStructureSource::pdfOutline);
    EXPECT_TRUE(fromOutline->blocks.empty());

    Fixture textOnly;
    textOnly.addPage(articleContent(1));
    auto heuristic = estimate(textOnly.document(), "paper");
    ASSERT_TRUE(heuristic);
    EXPECT_EQ(heuristic->source, DocumentStructureSource::heuristic);
    EXPECT_EQ(heuristic->schemaVersion, 4);
    EXPECT_EQ(heuristic->fileId, "paper");
    // The mention's box comes from the page's characters and points at the caption's final id.
    ASSERT_EQ(heuristic->citationMentions.size(), 1u);
    const auto& mention = heuristic->citationMentions[0];
    EXPECT_EQ(mention.label, "Figure 1");
    EXPECT_EQ(mention.quad.page, 1);
    EXPECT_GT(mention.quad.topLeft.x, 72);
    EXPECT_GT(mention.quad.topLeft.y, 580);
    EXPECT_LT(mention.quad.bottomRight.y, 580);
    auto caption = std::find_if(heuristic->blocks.begin(), heuristic->blocks.end(),
                                [](const DocumentBlock& b) { return b.kind == DocumentBlockKind::caption; });
    ASSERT_NE(caption, heuristic->blocks.end());
    EXPECT_EQ(mention.targetBlockId, caption->id);

    Fixture blank;
    blank.addPage("");
    EXPECT_FALSE(estimate(blank.document(), "paper"));
    const TestPDFWriter noPages;
    const PDFDocument empty = PDFDocument::fromBytes(noPages.bytes());
    ASSERT_EQ(empty.pageCount(), 0u);
    EXPECT_FALSE(runMainPass(empty, "paper"));
    EXPECT_FALSE(estimate(empty, "paper"));
}

TEST_F(LegacyEstimatorDriver, PagesAreReadByTheirIndex) {
    Fixture gap;
    gap.addPage(articleContent(1));
    gap.addPage("");
    gap.addPage(articleContent(3));
    auto pages = readPageLines(gap.document());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[1].empty());
    ASSERT_FALSE(pages[2].empty());
    EXPECT_EQ(pages[2][0].pageIndex, 2);
    EXPECT_EQ(pages[2][0].quad.page, 3);
    EXPECT_EQ(pages[2][0].text, "A Study of Things 3");

    Fixture long600;
    for (int page = 0; page < 600; ++page)
        long600.addPage("BT /F1 10 Tf 72 700 Td " + text("Page " + std::to_string(page)) + " Tj ET");
    auto read = readPageLines(long600.document());
    ASSERT_EQ(read.size(), mainPassPageLimit);
    ASSERT_EQ(read.back().size(), 1u);
    EXPECT_EQ(read.back()[0].pageIndex, 499);
}

TEST_F(LegacyEstimatorDriver, RunsUnderOneClockGiveEqualStructures) {
    useClock(std::make_shared<ManualClock>(start));
    Fixture fixture;
    fixture.addPage(articleContent(1));
    fixture.addPage(articleContent(2));
    fixture.addOutline({"Introduction"});
    const PDFDocument document = fixture.document();
    auto first = estimate(document, "paper");
    auto second = estimate(document, "paper");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->builtAt, start);
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
