// The document outline as the page layer reads it: labels, nesting, destinations, and hostile outlines.
#include "Platform/pdf/PDFDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;
using platform::PDFDestination;
using platform::PDFDocument;
using platform::PDFOutlineItem;

namespace {

std::string ref(int object) { return TestPDFWriter::ref(object); }

int depthOf(const std::vector<PDFOutlineItem>& items) {
    int depth = 0;
    for (const auto& item : items) depth = std::max(depth, 1 + depthOf(item.children));
    return depth;
}

std::size_t countOf(const std::vector<PDFOutlineItem>& items) {
    std::size_t count = items.size();
    for (const auto& item : items) count += countOf(item.children);
    return count;
}

// An outline item's dictionary: title (PDF string source), parent, and further entries as written.
std::string item(const std::string& title, int parent, const std::string& entries) {
    return "<< /Title " + title + " /Parent " + ref(parent) + " " + entries + " >>";
}

}  // namespace

TEST(PDFOutline, LabelsNestingAndDestinations) {
    TestPDFWriter writer;
    int first = writer.addPage({});
    int cropped = writer.addPage({.mediaBox = "0 0 612 792", .cropBox = "50 60 562 752"});
    int foreign = writer.add("<< /Type /Page /MediaBox [0 0 100 100] >>");  // in no page tree
    int names = writer.add("<< /Names [(chapter) [" + ref(cropped) + " /XYZ 70 500 0]] >>");

    int outlines = writer.nextObject();
    int untitled = outlines + 1, child = outlines + 2, named = outlines + 3, deep = outlines + 4, away = outlines + 5,
        fit = outlines + 6, half = outlines + 7, link = outlines + 8;
    writer.add("<< /Type /Outlines /First " + ref(untitled) + " /Last " + ref(link) + " >>");
    writer.add(item("()", outlines, "/First " + ref(child) + " /Last " + ref(named) + " /Next " + ref(away)));
    writer.add(item("(Child)", untitled, "/Next " + ref(named) + " /Dest [" + ref(cropped) + " /XYZ 100 700 0]"));
    writer.add(item("(Named)", untitled, "/Prev " + ref(child) + " /First " + ref(deep) + " /Last " + ref(deep) +
                                             " /Dest (chapter)"));
    writer.add(item("(Deep)", named, "/Dest [" + ref(first) + " /XYZ 5 6 0]"));
    writer.add(item("(Elsewhere)", outlines, "/Prev " + ref(untitled) + " /Next " + ref(fit) + " /Dest [" + ref(foreign) + " /XYZ 1 2 0]"));
    writer.add(item("(Whole page)", outlines, "/Prev " + ref(away) + " /Next " + ref(half) + " /Dest [" + ref(cropped) + " /Fit]"));
    writer.add(item("(Top only)", outlines, "/Prev " + ref(fit) + " /Next " + ref(link) + " /Dest [" + ref(first) + " /XYZ null 300 0]"));
    writer.add(item("(Web)", outlines, "/Prev " + ref(half) + " /A << /S /URI /URI (https://example.org) >>"));
    writer.setCatalogEntries("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(names) + " >>");

    auto items = PDFDocument::fromBytes(writer.bytes()).outline();
    // XYZ points come back in raw user space, although the page's crop box starts at (50, 60).
    std::vector<PDFOutlineItem> expected{
        {"", std::nullopt,
         {{"Child", PDFDestination{1, Point{100, 700}}, {}},
          {"Named", PDFDestination{1, Point{70, 500}}, {{"Deep", PDFDestination{0, Point{5, 6}}, {}}}}}},
        {"Elsewhere", std::nullopt, {}},
        {"Whole page", PDFDestination{1, std::nullopt}, {}},
        {"Top only", PDFDestination{0, std::nullopt}, {}},
        {"Web", std::nullopt, {}},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i], expected[i]) << i;
    }
}

TEST(PDFOutline, NoOutlineGivesNoItems) {
    TestPDFWriter writer;
    writer.addPage({});
    EXPECT_TRUE(PDFDocument::fromBytes(writer.bytes()).outline().empty());
}

TEST(PDFOutline, HostileOutlinesEnd) {
    TestPDFWriter writer;
    writer.addPage({});
    int outlines = writer.nextObject();
    // An item that is its own child, and two items that are each other's next.
    int self = outlines + 1, loopA = outlines + 2, loopB = outlines + 3;
    writer.add("<< /Type /Outlines /First " + ref(self) + " /Last " + ref(loopB) + " >>");
    writer.add(item("(Self)", outlines, "/First " + ref(self) + " /Last " + ref(self) + " /Next " + ref(loopA)));
    writer.add(item("(A)", outlines, "/Next " + ref(loopB)));
    writer.add(item("(B)", outlines, "/Next " + ref(loopA)));
    writer.setCatalogEntries("/Outlines " + ref(outlines));
    auto cyclic = PDFDocument::fromBytes(writer.bytes()).outline();
    ASSERT_FALSE(cyclic.empty());
    EXPECT_EQ(cyclic[0].label, "Self");
    EXPECT_LE(countOf(cyclic), 3u + PDFDocument::maximumOutlineDepth);

    // Nested far below the deepest level kept.
    TestPDFWriter deepWriter;
    deepWriter.addPage({});
    int root = deepWriter.nextObject();
    const int levels = 100;
    deepWriter.add("<< /Type /Outlines /First " + ref(root + 1) + " /Last " + ref(root + 1) + " >>");
    for (int level = 1; level <= levels; ++level) {
        std::string kids = level < levels ? "/First " + ref(root + level + 1) + " /Last " + ref(root + level + 1) : "";
        deepWriter.add(item("(Level " + std::to_string(level) + ")", root + level - 1, kids));
    }
    deepWriter.setCatalogEntries("/Outlines " + ref(root));
    EXPECT_EQ(depthOf(PDFDocument::fromBytes(deepWriter.bytes()).outline()), PDFDocument::maximumOutlineDepth);

    // Wider than the most items kept.
    TestPDFWriter wideWriter;
    wideWriter.addPage({});
    int top = wideWriter.nextObject();
    const int count = static_cast<int>(PDFDocument::maximumOutlineItems) + 10;
    wideWriter.add("<< /Type /Outlines /First " + ref(top + 1) + " /Last " + ref(top + count) + " >>");
    for (int i = 1; i <= count; ++i) {
        wideWriter.add(item("(" + std::to_string(i) + ")", top, i < count ? "/Next " + ref(top + i + 1) : ""));
    }
    wideWriter.setCatalogEntries("/Outlines " + ref(top));
    auto wide = PDFDocument::fromBytes(wideWriter.bytes()).outline();
    EXPECT_EQ(wide.size(), PDFDocument::maximumOutlineItems);
    EXPECT_EQ(wide.back().label, std::to_string(PDFDocument::maximumOutlineItems));
}
