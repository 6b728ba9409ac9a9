#include "Quillar/structure/legacy/ShippedStructure11/figures/PDFFigureRegionDetector.h"

#include "Platform/pdfcontent/PDFContentDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::ShippedStructure11;
using namespace quillar::ShippedStructure11::PDFFigureRegionDetector;
using quillar::test::TestPDFWriter;

namespace {

std::vector<Rect> scanFirstPage(const TestPDFWriter& writer) {
    auto document = platform::PDFContentDocument::fromBytes(writer.bytes());
    return scanPage(document.page(0));
}

std::vector<Rect> scanContent(const std::string& content, const std::string& resources = "") {
    TestPDFWriter writer;
    writer.addPage({.content = content, .resources = resources});
    return scanFirstPage(writer);
}

std::string xobjects(const std::vector<std::pair<std::string, int>>& entries) {
    std::string out = "/XObject <<";
    for (const auto& [name, object] : entries) out += " /" + name + " " + TestPDFWriter::ref(object);
    return out + " >>";
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(LegacyFigureScan, RecordsPaintedPathsAndImagesUnderTheMatrix) {
    struct Case {
        const char* content;
        std::vector<Rect> rects;
    };
    const std::vector<Case> cases = {
        {"10 10 20 20 re 100 200 30 40 re f", {Rect(10, 10, 120, 230)}},
        {"10 10 m 50 80 l S 0 0 m 5 5 l", {Rect(10, 10, 40, 70)}},
        {"10 10 20 20 re n 0 0 5 5 re W n", {}},
        {"10 10 m 50 80 l", {}},
        {"q 2 0 0 2 10 10 cm 0 0 10 10 re f Q 0 0 10 10 re f", {Rect(10, 10, 20, 20), Rect(0, 0, 10, 10)}},
        {"Q Q 5 5 m 6 6 l f", {Rect(5, 5, 1, 1)}},
        {"1 0 0 1 0 0 0 0 c 4 4 8 8 12 16 c f", {Rect(0, 0, 12, 16)}},
        // Shadings and text leave no trace.
        {"/Sh0 sh BT /F1 12 Tf (x) Tj ET", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(scanContent(c.content), c.rects) << c.content;

    TestPDFWriter writer;
    int image = writer.image();
    writer.addPage({.content = "q 200 0 0 100 50 300 cm /I Do Q", .resources = xobjects({{"I", image}})});
    EXPECT_EQ(scanFirstPage(writer), std::vector<Rect>{Rect(50, 300, 200, 100)});
}

TEST(LegacyFigureScan, FormsCountTheirBoxAndNestSixDeepWithoutReenteringThemselves) {
    TestPDFWriter self;
    int selfForm = self.nextObject();
    self.form("0 0 5 5 re f /S Do", xobjects({{"S", selfForm}}), "0 0 10 10");
    self.addPage({.content = "/S Do", .resources = xobjects({{"S", selfForm}})});
    // The inner draw still counts its box, but the form's paint is read once.
    EXPECT_EQ(scanFirstPage(self), (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(0, 0, 5, 5), Rect(0, 0, 10, 10)}));

    // Form i (1 = outermost) paints a square at x = 10 i and draws form i + 1, seven levels in all.
    TestPDFWriter nested;
    int inner = nested.form("70 0 5 5 re f", "", "0 0 80 80");
    for (int level = 6; level >= 1; --level) {
        std::string paint = std::to_string(10 * level) + " 0 5 5 re f /N Do";
        inner = nested.form(paint, xobjects({{"N", inner}}), "0 0 80 80", "/Matrix [1 0 0 1 0 0]");
    }
    nested.addPage({.content = "/N Do", .resources = xobjects({{"N", inner}})});
    std::vector<Rect> rects = scanFirstPage(nested);
    EXPECT_EQ(std::count(rects.begin(), rects.end(), Rect(0, 0, 80, 80)), 7);  // every box, the seventh too
    EXPECT_EQ(std::count(rects.begin(), rects.end(), Rect(60, 0, 5, 5)), 1);
    EXPECT_EQ(std::count(rects.begin(), rects.end(), Rect(70, 0, 5, 5)), 0);

    // A form with a malformed box draws nothing; a matrix of the wrong size counts as the identity.
    TestPDFWriter shapes;
    int noBox = shapes.form("0 0 5 5 re f", "", "0 0 10");
    int badMatrix = shapes.form("0 0 5 5 re f", "", "0 0 10 10", "/Matrix [2 0 0 2 0]");
    shapes.addPage({.content = "/A Do 1 0 0 1 100 100 cm /B Do", .resources = xobjects({{"A", noBox}, {"B", badMatrix}})});
    EXPECT_EQ(scanFirstPage(shapes), (std::vector<Rect>{Rect(100, 100, 10, 10), Rect(100, 100, 5, 5)}));
}

TEST(LegacyFigureScan, LooksXObjectsUpOnlyInTheResourcesInForce) {
    TestPDFWriter inherited;
    int image = inherited.image();
    inherited.setTreeResources(xobjects({{"I", image}}));
    inherited.addPage({.content = "100 0 0 100 0 0 cm /I Do", .inheritsResources = true});
    EXPECT_TRUE(scanFirstPage(inherited).empty());

    // A form without resources of its own draws from the page's.
    TestPDFWriter borrowed;
    int picture = borrowed.image();
    int form = borrowed.form("10 0 0 10 0 0 cm /I Do", "", "0 0 50 50");
    borrowed.addPage({.content = "/F Do", .resources = xobjects({{"I", picture}, {"F", form}})});
    EXPECT_EQ(scanFirstPage(borrowed), (std::vector<Rect>{Rect(0, 0, 50, 50), Rect(0, 0, 10, 10)}));
}

TEST(LegacyFigureScan, HostileFanOutAndEndlessPathsEndThePageWithWhatWasFound) {
    TestPDFWriter fanOut;
    // Each of six levels draws the next a thousand times: 10^18 scans without a limit.
    int next = fanOut.form("0 0 1 1 re f", "", "0 0 1 1");
    for (int level = 0; level < 6; ++level) next = fanOut.form(repeated("/N Do ", 1000), xobjects({{"N", next}}), "0 0 1 1");
    fanOut.addPage({.content = "300 300 20 20 re f /N Do 400 400 20 20 re f", .resources = xobjects({{"N", next}})});
    std::vector<Rect> rects = scanFirstPage(fanOut);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.front(), Rect(300, 300, 20, 20));
    EXPECT_EQ(std::count(rects.begin(), rects.end(), Rect(400, 400, 20, 20)), 0);

    EXPECT_EQ(scanContent(repeated("0 0 1 1 re f\n", int(recordedRectLimit) + 5)).size(), recordedRectLimit);
    // Saves nested past the bound still pair with their restores.
    EXPECT_EQ(scanContent("q 2 0 0 2 0 0 cm " + repeated("q ", 5000) + repeated("Q ", 5000) + "0 0 5 5 re f Q 0 0 5 5 re f"),
              (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(0, 0, 5, 5)}));
    // An unpainted path is only its running box, whatever its length.
    EXPECT_EQ(scanContent("0 0 m " + repeated("1 1 l 5 9 l ", 200000) + "f"), std::vector<Rect>{Rect(0, 0, 5, 9)});
}

TEST(LegacyFigureGraphics, KeepsClustersAndRulesOfTheRequestedPages) {
    TestPDFWriter writer;
    writer.addPage({.content = "0 0 612 792 re f"});                     // page 1: the whole page
    writer.addPage({.content = "100 500 200 150 re f 100 300 100 1 re f 100 250 50 1 re f 400 100 30 30 re f"});
    writer.addPage({.content = "50 50 30 30 re f"});                     // page 3: too small for a cluster
    auto graphics = pageGraphics(writer.bytes(), {0, 1, 2, 3, 4, 99});
    ASSERT_EQ(graphics.size(), 1u);
    ASSERT_TRUE(graphics.contains(2));
    EXPECT_EQ(graphics.at(2).clusters, std::vector<Rect>{Rect(100, 500, 200, 150)});
    EXPECT_EQ(graphics.at(2).rules, std::vector<Rect>{Rect(100, 300, 100, 1)});

    EXPECT_TRUE(pageGraphics("not a pdf", {1}).empty());
}

TEST(LegacyFigureGraphics, ClustersJoinWithin16PointsAndRulesGoTopDown) {
    // Without a page area the union stands for the page; close paint joins, far paint stays apart.
    PageGraphics graphics = clustersAndRules(
        {Rect(0, 0, 50, 50), Rect(60, 0, 50, 50), Rect(300, 300, 45, 45), Rect(0, 100, 80, 1), Rect(0, 400, 80, 2)},
        std::nullopt);
    EXPECT_EQ(graphics.clusters, (std::vector<Rect>{Rect(0, 0, 110, 50), Rect(300, 300, 45, 45)}));
    EXPECT_EQ(graphics.rules, (std::vector<Rect>{Rect(0, 400, 80, 2), Rect(0, 100, 80, 1)}));
    EXPECT_EQ(clustersAndRules({}, std::nullopt), PageGraphics{});
}

// ---- caption regions

Caption caption(std::string id, CaptionLabel label, Rect box, std::int64_t page = 1) {
    return {std::move(id), page, box, label};
}

std::map<std::int64_t, PageGraphics> onPage1(std::vector<Rect> clusters, std::vector<Rect> rules = {}) {
    return {{1, PageGraphics{std::move(clusters), std::move(rules)}}};
}

TEST(LegacyCaptionRegions, FiguresTakeTheClusterAboveAndTablesTheOneBelow) {
    const Rect figureCaption(100, 300, 200, 20);
    auto near = regions(onPage1({Rect(100, 350, 200, 100)}), {caption("f1", CaptionLabel::figure, figureCaption)});
    EXPECT_EQ(near.captioned.at("f1"), Rect(100, 320, 200, 130));
    EXPECT_TRUE(near.uncaptioned.empty());

    auto far = regions(onPage1({Rect(100, 520, 200, 100)}), {caption("f1", CaptionLabel::figure, figureCaption)});
    EXPECT_TRUE(far.captioned.empty());
    EXPECT_EQ(far.uncaptioned.at(1), std::vector<Rect>{Rect(100, 520, 200, 100)});

    auto table = regions(onPage1({Rect(100, 150, 200, 120)}), {caption("t1", CaptionLabel::table, figureCaption)});
    EXPECT_EQ(table.captioned.at("t1"), Rect(100, 150, 200, 150));

    // Two figure captions under one cluster: the first takes it, the second finds the one below in the second pass.
    auto two = regions(onPage1({Rect(100, 350, 200, 100), Rect(100, 100, 200, 100)}),
                       {caption("a", CaptionLabel::figure, figureCaption),
                        caption("b", CaptionLabel::figure, Rect(100, 250, 200, 20))});
    EXPECT_EQ(two.captioned.at("a"), Rect(100, 320, 200, 130));
    EXPECT_EQ(two.captioned.at("b"), Rect(100, 100, 200, 150));
}

TEST(LegacyCaptionRegions, ClaimingTakesTheNearestOverlappingClusterAndItsEquals) {
    ClaimableClusters claimable{{1, {Rect(0, 400, 100, 50), Rect(0, 330, 100, 50), Rect(500, 330, 100, 50),
                                     Rect(0, 330, 100, 50)}}};
    EXPECT_EQ(claimNearestCluster(claimable, 1, false, Rect(0, 300, 100, 20)), Rect(0, 330, 100, 50));
    EXPECT_EQ(claimable.at(1), (std::vector<Rect>{Rect(0, 400, 100, 50), Rect(500, 330, 100, 50)}));
    EXPECT_EQ(claimNearestCluster(claimable, 1, true, Rect(0, 300, 100, 20)), std::nullopt);
    EXPECT_EQ(claimNearestCluster(claimable, 2, false, Rect(0, 300, 100, 20)), std::nullopt);
    EXPECT_EQ(claimNearestCluster(claimable, 1, false, Rect(0, 300, 100, 20)), Rect(0, 400, 100, 50));
    EXPECT_EQ(claimNearestCluster(claimable, 1, false, Rect(500, 300, 100, 20)), Rect(500, 330, 100, 50));
    EXPECT_FALSE(claimable.contains(1));
}

TEST(LegacyCaptionRegions, RulesFrameAlgorithmsAndLeftoverTables) {
    const Rect box(100, 500, 300, 20);
    const Rect top(100, 489, 300, 1), bottom(100, 289, 300, 1);
    // Rule 10 below, its twin 200 further: the region runs from the lower rule's bottom to the caption's bottom.
    EXPECT_EQ(ruleRegionOnSide({top, bottom}, {}, true, box), Rect(100, 289, 300, 211));
    EXPECT_EQ(ruleRegionOnSide({top}, {}, true, box), std::nullopt);
    EXPECT_EQ(ruleRegionOnSide({Rect(100, 440, 300, 1), bottom}, {}, true, box), std::nullopt);  // first too far
    EXPECT_EQ(ruleRegionOnSide({top, Rect(130, 289, 300, 1)}, {}, true, box), std::nullopt);     // edges differ
    EXPECT_EQ(ruleRegionOnSide({top, Rect(100, 480, 300, 1)}, {}, true, box), std::nullopt);     // under 24 high
    // A rule beyond the next caption does not extend the region.
    const Rect middle(100, 389, 300, 1);
    EXPECT_EQ(ruleRegionOnSide({top, middle, bottom}, {Rect(100, 350, 300, 20)}, true, box), Rect(100, 389, 300, 111));
    EXPECT_EQ(ruleRegionOnSide({Rect(100, 530, 300, 1), Rect(100, 700, 300, 1)}, {}, false, box),
              Rect(100, 520, 300, 181));

    auto ruled = regions(onPage1({}, {top, bottom}), {caption("alg", CaptionLabel::algorithm, box),
                                                      caption("t", CaptionLabel::table, Rect(100, 700, 300, 20)),
                                                      caption("f", CaptionLabel::figure, Rect(100, 100, 300, 20))});
    EXPECT_EQ(ruled.captioned.at("alg"), Rect(100, 289, 300, 211));
    EXPECT_EQ(ruled.captioned.size(), 1u);  // the table's rules lie beyond the algorithm caption; figures get none

    auto leftoverTable = regions(onPage1({}, {top, bottom}), {caption("t", CaptionLabel::table, box)});
    EXPECT_EQ(leftoverTable.captioned.at("t"), Rect(100, 289, 300, 211));
}

TEST(LegacyCaptionRegions, ReportsClustersOutsideEveryClaimedRegion) {
    const Rect figureCaption(100, 300, 200, 20);
    // The small cluster inside the claimed region (with 2 points to spare) is not uncaptioned; the far one is.
    auto result = regions({{1, PageGraphics{{Rect(100, 350, 200, 100), Rect(99, 319, 50, 50), Rect(400, 0, 50, 50)}, {}}},
                           {2, PageGraphics{{Rect(0, 0, 60, 60)}, {}}}},
                          {caption("f1", CaptionLabel::figure, figureCaption)});
    EXPECT_EQ(result.captioned.at("f1"), Rect(99, 320, 50, 49));  // the nearest cluster wins
    EXPECT_EQ(result.uncaptioned.at(1), (std::vector<Rect>{Rect(100, 350, 200, 100), Rect(400, 0, 50, 50)}));
    EXPECT_EQ(result.uncaptioned.at(2), std::vector<Rect>{Rect(0, 0, 60, 60)});
}

}  // namespace
