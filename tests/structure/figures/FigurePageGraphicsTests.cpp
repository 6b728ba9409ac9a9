#include "Quillar/structure/figures/PDFFigureRegionDetector.h"

#include "Platform/pdfcontent/PDFContentDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::PDFFigureRegionDetector;
using quillar::test::TestPDFWriter;

namespace {

PaintOps scanFirstPage(const TestPDFWriter& writer) {
    auto document = platform::PDFContentDocument::fromBytes(writer.bytes());
    return scanPageContent(document.page(0));
}

PaintOps scanContent(const std::string& content, const std::string& resources = "") {
    TestPDFWriter writer;
    writer.addPage({.content = content, .resources = resources});
    return scanFirstPage(writer);
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::size_t countOf(const std::vector<Rect>& rects, const Rect& wanted) {
    return static_cast<std::size_t>(std::count(rects.begin(), rects.end(), wanted));
}

std::string xobjects(const std::vector<std::pair<std::string, int>>& entries) {
    std::string out = "/XObject <<";
    for (const auto& [name, object] : entries) out += " /" + name + " " + TestPDFWriter::ref(object);
    return out + " >>";
}

}  // namespace

TEST(FigurePageScan, RecordsPaintOfPathsThroughTheTransformAndClip) {
    struct Case {
        const char* content;
        std::vector<Rect> rects;
        std::vector<bool> hidden;
    };
    const std::vector<Case> cases = {
        {"BT /F1 12 Tf 72 700 Td (text only) Tj ET", {}, {}},
        {"10 20 30 40 re f", {Rect(10, 20, 30, 40)}, {false}},
        {"2 0 0 2 5 5 cm 0 0 10 10 re f", {Rect(5, 5, 20, 20)}, {false}},
        {"q 2 0 0 2 0 0 cm Q 0 0 10 10 re f", {Rect(0, 0, 10, 10)}, {false}},
        {"Q Q 3 0 0 3 0 0 cm Q 0 0 10 10 re f", {Rect(0, 0, 30, 30)}, {false}},
        {"10 10 m 100 10 l S", {Rect(10, 10, 90, 0)}, {false}},
        {"0 0 m 10 20 30 40 50 5 c S", {Rect(0, 0, 50, 40)}, {false}},
        {"0 0 m 10 20 50 5 v f", {Rect(0, 0, 50, 20)}, {false}},
        {"0 0 10 10 re n f", {}, {}},
        {"5 re f", {Rect(0, 0, 0, 5)}, {false}},
        // A rectangle outside the clip is hidden; one touching its edge is visible; the clip ends with "Q".
        {"q 100 100 50 50 re W n 200 200 10 10 re f 150 150 10 10 re f 120 120 5 5 re f Q 200 200 10 10 re f",
         {Rect(200, 200, 10, 10), Rect(150, 150, 10, 10), Rect(120, 120, 5, 5), Rect(200, 200, 10, 10)},
         {true, false, false, false}},
        // Clips that miss each other leave nothing visible.
        {"0 0 10 10 re W n 50 50 10 10 re W n 0 0 5 5 re f", {Rect(0, 0, 5, 5)}, {true}},
    };
    for (const auto& c : cases) {
        PaintOps paint = scanContent(c.content);
        EXPECT_EQ(paint.rects, c.rects) << c.content;
        EXPECT_EQ(paint.hidden, c.hidden) << c.content;
    }
}

TEST(FigurePageScan, DrawsImagesAndFormsFromResourcesInheritedThroughThePageTree) {
    TestPDFWriter writer;
    int image = writer.image();
    int form = writer.form("0 0 10 10 re f", "", "0 0 20 20", "/Matrix [1 0 0 1 5 5]");
    writer.setTreeResources(xobjects({{"Im1", image}, {"Fm1", form}}));
    writer.addPage({.content = "q 200 0 0 150 100 300 cm /Im1 Do Q 2 0 0 2 0 0 cm /Fm1 Do", .inheritsResources = true});
    PaintOps paint = scanFirstPage(writer);
    EXPECT_EQ(paint.rects, (std::vector<Rect>{Rect(100, 300, 200, 150), Rect(10, 10, 40, 40), Rect(10, 10, 20, 20)}));

    auto graphics = pageGraphics(writer.bytes(), {1}, structureBuildRectangleBudget);
    ASSERT_TRUE(graphics.contains(1));
    EXPECT_EQ(graphics.at(1).clusters, (std::vector<Rect>{Rect(100, 300, 200, 150), Rect(10, 10, 40, 40)}));
}

TEST(FigurePageScan, ReadsFormMatrixAndBoxOnlyWithTheirExactSizes) {
    TestPDFWriter writer;
    int fiveEntryMatrix = writer.form("0 0 10 10 re f", "", "0 0 10 10", "/Matrix [2 0 0 2 0]");
    int fiveEntryBox = writer.form("0 0 10 10 re f", "", "0 0 10 10 0");
    writer.addPage({.content = "1 0 0 1 100 100 cm /A Do /B Do", .resources = xobjects({{"A", fiveEntryMatrix}, {"B", fiveEntryBox}})});
    PaintOps paint = scanFirstPage(writer);
    EXPECT_EQ(paint.rects, (std::vector<Rect>{Rect(100, 100, 10, 10), Rect(100, 100, 10, 10)}));
}

TEST(FigurePageScan, ScansDeepFormChainsFromTheQueueAndSelfDrawingFormsOnce) {
    TestPDFWriter writer;
    // Form i paints a square at x = 10 i and draws form i + 1; the tenth draws the first again.
    const int first = writer.nextObject();
    for (int i = 0; i < 10; ++i) {
        int next = first + (i + 1) % 10;
        writer.form(std::to_string(10 * i) + " 0 5 5 re f /N Do", xobjects({{"N", next}}));
    }
    // Forms past the sixth level come from the queue and keep the transform in force where they were drawn.
    writer.addPage({.content = "2 0 0 2 0 0 cm /N Do", .resources = xobjects({{"N", first}})});
    PaintOps paint = scanFirstPage(writer);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(countOf(paint.rects, Rect(20 * i, 0, 10, 10)), 1u) << i;

    TestPDFWriter self;
    int selfForm = self.nextObject();
    self.form("0 0 5 5 re f /S Do", xobjects({{"S", selfForm}}));
    self.addPage({.content = "/S Do", .resources = xobjects({{"S", selfForm}})});
    EXPECT_EQ(countOf(scanFirstPage(self).rects, Rect(0, 0, 5, 5)), 1u);
}

TEST(FigurePageScan, EndsAPageAtTheFormDrawAndPaintCapsWithThePaintSoFar) {
    TestPDFWriter fanOut;
    // Each of six levels draws the next ten times: a million form draws without the cap.
    int next = fanOut.form("0 0 1 1 re f", "", "0 0 1 1");
    for (int level = 0; level < 6; ++level) {
        next = fanOut.form(repeated("/N Do ", 10), xobjects({{"N", next}}), "0 0 1 1");
    }
    fanOut.addPage({.content = "300 300 20 20 re f /N Do 400 400 20 20 re f", .resources = xobjects({{"N", next}})});
    PaintOps paint = scanFirstPage(fanOut);
    EXPECT_EQ(paint.rects.front(), Rect(300, 300, 20, 20));
    EXPECT_EQ(countOf(paint.rects, Rect(400, 400, 20, 20)), 0u);
    EXPECT_LE(paint.rects.size(), 2 * formDrawLimit + 1);

    PaintOps squares = scanContent(repeated("0 0 1 1 re f\n", static_cast<int>(paintLimit) + 1));
    EXPECT_EQ(squares.rects.size(), paintLimit);
    EXPECT_EQ(squares.hidden.size(), paintLimit);
}

TEST(FigureRules, MergeSegmentsAlongALineAndKeepWideOnes) {
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        std::vector<Rect> rules;
    };
    const std::vector<Case> cases = {
        {"1.5 gap joins", {Rect(141.5, 500, 40, 1), Rect(100, 500, 40, 1)}, {Rect(100, 500, 81.5, 1)}},
        {"1.6 gap splits narrow", {Rect(100, 500, 40, 1), Rect(141.6, 500, 40, 1)}, {}},
        {"1.6 gap splits wide", {Rect(100, 500, 60, 1), Rect(161.6, 500, 60, 1)},
         {Rect(100, 500, 60, 1), Rect(161.6, 500, 60, 1)}},
        {"rows within 0.75", {Rect(100, 500, 40, 1), Rect(140, 500.5, 40, 1)}, {Rect(100, 500, 80, 1.5)}},
        {"thick or empty ignored", {Rect(100, 500, 100, 3), Rect(100, 400, 0, 1)}, {}},
        {"top to bottom, then left", {Rect(300, 100, 80, 0), Rect(100, 100, 80, 0), Rect(100, 700, 80, 0)},
         {Rect(100, 700, 80, 0), Rect(100, 100, 80, 0), Rect(300, 100, 80, 0)}},
    };
    for (const auto& c : cases) EXPECT_EQ(horizontalRules(c.rects), c.rules) << c.name;
}

TEST(FigureRules, FurnitureRepeatsNearAnEdgeUnpaired) {
    const Rect media(0, 0, 612, 792);
    const Rect header(100, 750, 300, 0.5), middle(100, 396, 300, 0.5), companion(100, 730, 300, 0.5);
    auto pages = [](std::size_t n, std::vector<Rect> rules) { return std::vector<std::vector<Rect>>(n, rules); };
    EXPECT_EQ(furnitureRules(pages(3, {header}), {media, media, media}), (std::vector<Rect>{header}));
    EXPECT_TRUE(furnitureRules(pages(2, {header}), {media, media}).empty());
    EXPECT_TRUE(furnitureRules(pages(3, {middle}), {media, media, media}).empty());
    EXPECT_TRUE(furnitureRules(pages(3, {header, companion}), {media, media, media}).empty());
    EXPECT_EQ(furnitureRules(pages(3, {middle}), {Rect::null(), Rect::null(), Rect::null()}), (std::vector<Rect>{middle}));
    // A rule whose place does not fit an integer is left out of the count.
    const Rect huge(1e300, 750, 1e300, 0.5);
    EXPECT_FALSE(rulePlace(huge).has_value());
    EXPECT_TRUE(furnitureRules(pages(3, {huge}), {media, media, media}).empty());
}

TEST(FigureRules, FurnitureIsDroppedFromEveryPageOfADocument) {
    auto document = [](int pages, double y) {
        TestPDFWriter writer;
        std::string rule = "0.5 w 100 " + std::to_string(y) + " m 400 " + std::to_string(y) + " l S";
        for (int i = 0; i < pages; ++i) writer.addPage({.content = rule});
        return writer.bytes();
    };
    EXPECT_TRUE(pageGraphics(document(3, 750), {1, 2, 3}, structureBuildRectangleBudget).empty());
    auto two = pageGraphics(document(2, 750), {1, 2}, structureBuildRectangleBudget);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two.at(1).rules, (std::vector<Rect>{Rect(100, 750, 300, 0)}));
    EXPECT_EQ(pageGraphics(document(3, 396), {1, 2, 3}, structureBuildRectangleBudget).size(), 3u);
    // Pages beyond the budget are scanned again and give the same graphics.
    EXPECT_EQ(pageGraphics(document(2, 750), {1, 2}, 0), two);
    EXPECT_TRUE(pageGraphics("not a pdf", {1}, 10).empty());
    EXPECT_TRUE(pageGraphics(document(2, 750), {0, 3}, 10).empty());
}

TEST(FigurePageGraphics, ClustersPaintAndShrinksFramesToTheirContents) {
    const Rect media(0, 0, 612, 792);
    const double pageArea = 612 * 792;
    // A frame covering 10% of the page around five small drawings.
    std::vector<Rect> framed = {Rect(100, 100, 300, 161.568), Rect(120, 150, 20, 20), Rect(160, 150, 20, 20),
                                Rect(200, 150, 20, 20), Rect(240, 150, 20, 30), Rect(280, 150, 20, 20)};
    EXPECT_EQ(shrinkFrames(framed, pageArea)[0], Rect(120, 150, 180, 30));
    auto graphics = buildPageGraphics(framed, std::vector<bool>(framed.size(), false), pageArea, media);
    EXPECT_TRUE(graphics.clusters.empty());  // 30 high after shrinking: too low for a figure

    std::vector<Rect> tall = framed;
    tall.push_back(Rect(300, 150, 20, 60));
    auto shrunk = buildPageGraphics(tall, std::vector<bool>(tall.size(), false), pageArea, media);
    EXPECT_EQ(shrunk.clusters, (std::vector<Rect>{Rect(100, 150, 300, 60)}));

    struct Case {
        const char* name;
        std::vector<Rect> rects;
        std::vector<bool> hidden;
        std::vector<Rect> clusters;
        std::vector<Rect> beyondPage;
    };
    const std::vector<Case> cases = {
        {"39 high", {Rect(100, 100, 100, 39)}, {false}, {}, {}},
        {"off the page", {Rect(700, 100, 100, 100)}, {false}, {}, {}},
        {"mostly beyond", {Rect(560, 100, 40, 60), Rect(610, 100, 40, 60), Rect(660, 100, 40, 60)}, {false, false, false},
         {Rect(560, 100, 52, 60)}, {Rect(560, 100, 52, 60)}},
        {"under a hiding clip", {Rect(100, 100, 100, 100)}, {true}, {Rect(100, 100, 100, 100)}, {Rect(100, 100, 100, 100)}},
        {"partly hidden, enough visible", {Rect(100, 100, 100, 100), Rect(150, 150, 10, 10)}, {false, true},
         {Rect(100, 100, 100, 100)}, {}},
    };
    for (const auto& c : cases) {
        auto g = buildPageGraphics(c.rects, c.hidden, pageArea, media);
        EXPECT_EQ(g.clusters, c.clusters) << c.name;
        EXPECT_EQ(g.beyondPage, c.beyondPage) << c.name;
    }
}

TEST(FigurePageGraphics, IgnoresFullPageBackgroundsAndNonFinitePaint) {
    TestPDFWriter writer;
    writer.addPage({.content = "0 0 612 792 re f 100 100 100 100 re f 1e308 0 0 1e308 0 0 cm 0 0 10 10 re f"});
    auto graphics = pageGraphics(writer.bytes(), {1}, structureBuildRectangleBudget);
    ASSERT_TRUE(graphics.contains(1));
    EXPECT_EQ(graphics.at(1).clusters, (std::vector<Rect>{Rect(100, 100, 100, 100)}));
}
