#include "Quillar/structure/figures/DocumentAST+Figures.h"

#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using quillar::test::TestPDFWriter;
namespace fig = quillar::PDFFigureRegionDetector;

namespace {

DocumentBlock makeBlock(std::string id, DocumentBlockKind kind, std::optional<std::string> text, std::vector<Rect> rects,
                        std::int64_t page = 1, std::int64_t readingOrder = 0) {
    DocumentBlock block;
    block.id = std::move(id);
    block.kind = kind;
    block.text = std::move(text);
    for (const Rect& r : rects) block.quads.push_back(AnnotationPosition::fromRect(r, page));
    block.readingOrder = readingOrder;
    return block;
}

DocumentBlock captionBlock(std::string id, std::string text, Rect box, std::int64_t page = 1, std::int64_t order = 0) {
    return makeBlock(std::move(id), DocumentBlockKind::caption, std::move(text), {box}, page, order);
}

DocumentAST astOf(std::vector<DocumentBlock> blocks) {
    DocumentAST ast;
    ast.blocks = std::move(blocks);
    return ast;
}

std::string onePage(const std::string& content) {
    TestPDFWriter writer;
    writer.addPage({.content = content});
    return writer.bytes();
}

const std::string kRuledTable = "100 590 m 400 590 l S 100 570 m 400 570 l S 100 450 m 400 450 l S";
const std::string kBarChart =
    "130 420 30 100 re f 190 420 30 140 re f 250 420 30 80 re f 310 420 30 160 re f 110 420 m 360 420 l S "
    "110 420 m 110 580 l S";
const std::string kPanels = "80 400 200 160 re S 310 400 200 160 re S";

const std::string kProse =
    "The results of the experiments are shown in this figure and they are compared with the values of the other "
    "methods that we have tested here";

}  // namespace

TEST(DocumentASTFigures, ARuledTableUnderItsCaptionBecomesATableBlock) {
    const std::string bytes = onePage(kRuledTable);
    DocumentBlock caption = captionBlock("c1", "Table 1: Results", Rect(100, 600, 300, 10), 1, 5);
    caption.sectionId = "s2";
    caption.sectionPath = {"2 Results"};
    DocumentAST ast = astOf({caption});

    auto graphics = fig::pageGraphics(bytes, {1}, fig::structureBuildRectangleBudget);
    ASSERT_TRUE(graphics.contains(1));
    auto captions = figureCaptions(ast, graphics);
    ASSERT_EQ(captions.size(), 1u);
    auto candidates = fig::candidatesForCaption(captions[0], graphics.at(1).clusters, graphics.at(1).rules, {});
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0].region, Rect(100, 450, 300, 150));
    EXPECT_EQ(candidates[0].gap, 10);

    auto detection = detectFigureRegions(ast, bytes, 1);
    EXPECT_EQ(detection.regions, (FigureRegionsByCaption{{"c1", Rect(100, 450, 300, 150)}}));
    EXPECT_TRUE(detection.regionBlocks.empty());
    auto blocks = figureBlocksFromCaptionRegions(ast, detection.regions);
    ASSERT_EQ(blocks.size(), 1u);
    DocumentBlock expected;
    expected.id = "c1/figure";
    expected.kind = DocumentBlockKind::table;
    expected.quads = {AnnotationPosition{{100, 600}, {400, 450}, 1}};
    expected.sectionId = "s2";
    expected.readingOrder = 5;
    expected.captionBlockId = "c1";
    expected.sectionPath = {"2 Results"};
    EXPECT_EQ(blocks[0], expected);
}

TEST(DocumentASTFigures, ADrawingAboveItsCaptionBecomesAFigureBlock) {
    DocumentAST ast = astOf({captionBlock("c2", "Figure 2: Bars", Rect(100, 390, 300, 12))});
    auto detection = detectFigureRegions(ast, onePage(kBarChart), 1);
    EXPECT_EQ(detection.regions, (FigureRegionsByCaption{{"c2", Rect(110, 402, 250, 178)}}));
    auto blocks = figureBlocksFromCaptionRegions(ast, detection.regions);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].kind, DocumentBlockKind::figure);
    EXPECT_EQ(blocks[0].quads, (std::vector{AnnotationPosition{{110, 580}, {360, 402}, 1}}));

    // Algorithm and scheme captions also give figure blocks; a caption without a region gives none.
    DocumentAST kinds = astOf({captionBlock("a", "Algorithm 1 Search", Rect(0, 0, 10, 10)),
                               captionBlock("s", "Scheme 2 Route", Rect(0, 0, 10, 10)),
                               captionBlock("n", "Figure 3 None", Rect(0, 0, 10, 10))});
    auto made = figureBlocksFromCaptionRegions(kinds, {{"a", Rect(0, 20, 50, 50)}, {"s", Rect(0, 20, 50, 50)}});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].kind, DocumentBlockKind::figure);
    EXPECT_EQ(made[1].kind, DocumentBlockKind::figure);

    EXPECT_EQ(regionQuad(Rect(0.125, -0.125, 1, 1), 0), (AnnotationPosition{{0.13, 0.88}, {1.13, -0.13}, 1}));
}

TEST(DocumentASTFigures, PanelsShareACentredCaptionAndAnOffCentreCaptionTakesOne) {
    const std::string bytes = onePage(kPanels);
    auto centred = detectFigureRegions(astOf({captionBlock("c", "Figure 1: Panels", Rect(200, 370, 200, 12))}), bytes, 1);
    EXPECT_EQ(centred.regions.at("c"), Rect(80, 382, 430, 178));
    EXPECT_TRUE(centred.regionBlocks.empty());

    auto left = detectFigureRegions(astOf({captionBlock("c", "Figure 1: Left", Rect(100, 370, 160, 12))}), bytes, 1);
    EXPECT_EQ(left.regions.at("c"), Rect(80, 382, 200, 178));
    ASSERT_EQ(left.regionBlocks.size(), 1u);
    EXPECT_EQ(left.regionBlocks[0].id, "region-p1-310-400-200x160");
    EXPECT_EQ(left.regionBlocks[0].kind, DocumentBlockKind::figure);
    EXPECT_FALSE(left.regionBlocks[0].captionBlockId);
}

TEST(DocumentASTFigures, ScansTheLeadingPagesAndTheCaptionPagesOnly) {
    TestPDFWriter writer;
    for (int page = 1; page <= 250; ++page) {
        std::string content;
        if (page == 150 || page == 210) content = "100 300 200 150 re f";
        if (page == 230) content = "100 420 300 160 re f";
        writer.addPage({.content = content});
    }
    const std::string bytes = writer.bytes();
    DocumentAST ast = astOf({captionBlock("c", "Figure 9: Late", Rect(100, 390, 300, 12), 230)});
    auto detection = detectFigureRegions(ast, bytes, 250);
    EXPECT_EQ(detection.regions, (FigureRegionsByCaption{{"c", Rect(100, 402, 300, 178)}}));
    ASSERT_EQ(detection.regionBlocks.size(), 1u);
    EXPECT_EQ(detection.regionBlocks[0].id, "region-p150-100-300-200x150");
    EXPECT_EQ(captionFigureRegions(ast, bytes), detection.regions);

    EXPECT_TRUE(detectFigureRegions(DocumentAST{}, bytes, 0).regions.empty());
    EXPECT_TRUE(detectFigureRegions(ast, "not a pdf", 250).regions.empty());
}

TEST(DocumentASTFigures, CaptionBoxesStopAtARuleCrossingTheCaptionBlock) {
    DocumentBlock caption = makeBlock("c", DocumentBlockKind::caption, "Table 1: Scores of the runs",
                                      {Rect(100, 600, 300, 10), Rect(100, 580, 300, 10)});
    std::map<std::int64_t, fig::PageGraphics> graphics{{1, {{}, {Rect(100, 595, 300, 0)}, {}}}};
    auto record = figureCaption(caption, graphics);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bbox, Rect(100, 600, 300, 10));
    EXPECT_EQ(record->label, CaptionLabel::table);

    // Lines running onto the next page all count, on the first line's page.
    caption.quads[1].page = 2;
    record = figureCaption(caption, graphics);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->page, 1);
    EXPECT_EQ(record->bbox, Rect(100, 580, 300, 30));
    EXPECT_FALSE(figureCaption(makeBlock("e", DocumentBlockKind::caption, "Figure 1", {}), graphics));
}

TEST(DocumentASTFigures, FigureRegionsAreTrimmedBesideProseButTablesAreNot) {
    const Rect region(100, 400, 400, 150);
    auto prose = makeBlock("p", DocumentBlockKind::paragraph, kProse,
                           {Rect(350, 420, 150, 10), Rect(350, 440, 150, 10), Rect(350, 460, 150, 10)});
    for (auto [label, text, expected] : {std::tuple{CaptionLabel::figure, "Figure 1: Plot", Rect(100, 400, 246, 150)},
                                         std::tuple{CaptionLabel::table, "Table 1: Plot", region}}) {
        DocumentAST ast = astOf({captionBlock("c", text, Rect(100, 380, 200, 12)), prose});
        auto refined = refineCaptionRegions(ast, {{"c", region}}, {fig::Caption{"c", 1, Rect(100, 380, 200, 12), label}});
        EXPECT_EQ(refined.at("c"), expected) << text;
    }
    // Never left of the caption's right edge; a column left of the caption moves the left edge.
    EXPECT_EQ(trimRegionBesideProse({{Rect(310, 420, 150, 10), Rect(310, 440, 150, 10), Rect(310, 460, 150, 10)}}, region,
                                    Rect(100, 380, 206, 12)),
              Rect(100, 400, 206, 150));
    EXPECT_EQ(trimRegionBesideProse({{Rect(310, 420, 150, 10), Rect(310, 440, 150, 10), Rect(310, 460, 150, 10)}}, region,
                                    Rect(100, 380, 207, 12)),
              region);
    EXPECT_EQ(trimRegionBesideProse({{Rect(100, 420, 50, 10), Rect(100, 440, 50, 10), Rect(100, 460, 50, 10)}}, region,
                                    Rect(300, 380, 100, 12)),
              Rect(154, 400, 346, 150));
    EXPECT_EQ(trimRegionBesideProse({{Rect(350, 420, 150, 10), Rect(350, 440, 150, 10)}}, region, Rect(100, 380, 200, 12)),
              region);
}

TEST(DocumentASTFigures, ProseNeedsTwelveWordsAFifthOfThemStopWords) {
    struct Case {
        const char* text;
        bool prose;
    };
    const std::vector<Case> cases = {
        {kProse.c_str(), true},
        {"the of and a an to in is are was were", false},
        {"(The alpha beta gamma delta epsilon zeta eta theta iota kappa lambda", false},
        {"(The alpha beta gamma delta epsilon zeta eta theta iota and [of]", true},
        {"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looksLikeProse(c.text), c.prose) << c.text;
}

TEST(DocumentASTFigures, UncaptionedRegionsArePlacedAsFiguresOrTablesOrDropped) {
    const Rect region(100, 300, 200, 150);
    auto lines = [](int count, std::int64_t length) {
        DocumentBlock block = makeBlock("t", DocumentBlockKind::paragraph, std::string(static_cast<std::size_t>(length), 'x'), {}, 1, 9);
        for (int i = 0; i < count; ++i) {
            block.quads.push_back(AnnotationPosition::fromRect(Rect(110, 310 + 20 * i, 100, 10), 1));
            DocumentBlockLine line;
            line.utf16Length = length;
            block.lineMap.push_back(line);
        }
        block.sectionId = "s3";
        block.sectionPath = {"3 Data"};
        return block;
    };
    DocumentBlock above = makeBlock("above", DocumentBlockKind::paragraph, "text", {Rect(100, 500, 300, 10)}, 1, 4);
    above.sectionPath = {"1 Intro"};
    DocumentBlock earlier = makeBlock("earlier", DocumentBlockKind::paragraph, "text", {Rect(100, 500, 300, 10)}, 0, 2);
    DocumentBlock heading = makeBlock("h", DocumentBlockKind::heading, "2 Method", {Rect(110, 400, 100, 12)});

    struct Case {
        const char* name;
        std::vector<DocumentBlock> blocks;
        Rect region;
        std::optional<UncaptionedRegionPlacement> placement;
        std::size_t blocksMade;
    };
    const std::vector<Case> cases = {
        {"nothing around", {}, region, UncaptionedRegionPlacement{}, 1},
        {"119 wide", {}, Rect(100, 300, 119, 150), UncaptionedRegionPlacement{}, 0},
        {"120 by 60", {}, Rect(100, 300, 120, 60), UncaptionedRegionPlacement{}, 1},
        {"text above", {earlier, above}, region, UncaptionedRegionPlacement{false, 4, std::nullopt, {"1 Intro"}}, 1},
        {"earlier page only", {earlier}, region, UncaptionedRegionPlacement{false, 2, std::nullopt, {}}, 1},
        {"heading inside", {heading}, region, std::nullopt, 0},
        {"six short lines", {lines(6, 24)}, region, UncaptionedRegionPlacement{true, 9, "s3", {"3 Data"}}, 1},
        {"five short lines", {lines(5, 10)}, region, std::nullopt, 0},
        {"six lines of 25", {lines(6, 25)}, region, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        DocumentAST ast = astOf(c.blocks);
        EXPECT_EQ(uncaptionedRegionPlacement(ast, 1, c.region), c.placement) << c.name;
        auto made = uncaptionedRegionBlocks(ast, {{1, {c.region}}});
        EXPECT_EQ(made.size(), c.blocksMade) << c.name;
    }
    auto table = uncaptionedRegionBlocks(astOf({lines(6, 10)}), {{1, {Rect(100.9, 300.5, 200.7, 150.2)}}});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].id, "region-p1-100-300-200x150");
    EXPECT_EQ(table[0].kind, DocumentBlockKind::table);
    EXPECT_EQ(table[0].readingOrder, 9);
}

TEST(DocumentASTFigureTargets, CaptionsStandForFiguresUnlessLetterNumberedOrSchemes) {
    DocumentBlock figure = makeBlock("s2/figure", DocumentBlockKind::figure, std::nullopt, {Rect(0, 100, 100, 100)});
    figure.captionBlockId = "s2";
    DocumentAST ast = astOf({captionBlock("s2", "Figure S2: Supplement", Rect(0, 80, 100, 10), 1, 3),
                             captionBlock("a1", "Figure A1: Appendix", Rect(0, 0, 100, 10), 1, 1),
                             captionBlock("iv", "Table IV: Roman", Rect(0, 0, 100, 10), 1, 3),
                             captionBlock("sch", "Scheme 1: Route", Rect(0, 0, 100, 10), 1, 0),
                             captionBlock("t2", "Table 2: Plain", Rect(0, 0, 100, 10), 1, 2), figure});
    std::vector<std::string> ids;
    for (const auto& block : figureTableTargets(ast)) ids.push_back(block.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"t2", "s2", "iv"}));
}

TEST(DocumentASTFigureTargets, TextAroundARegionIsWhatStaysClearOfIt) {
    const Rect region(100, 100, 200, 200);
    DocumentBlock figure = makeBlock("fig", DocumentBlockKind::figure, std::nullopt, {region});
    DocumentBlock keyed = makeBlock("k/figure", DocumentBlockKind::table, std::nullopt, {region}, 2);
    keyed.captionBlockId = "k";
    DocumentBlock text = makeBlock("p", DocumentBlockKind::paragraph, "x",
                                   {Rect(100, 299.995, 200, 10), Rect(100, 299.98, 200, 10), Rect(0, 150, 99.995, 10),
                                    Rect(150, 150, 10, 0), Rect(310, 150, 10, 10)});
    DocumentAST ast = astOf({figure, text, keyed});
    const std::vector<Rect> clear = {Rect(100, 299.995, 200, 10), Rect(0, 150, 99.995, 10), Rect(310, 150, 10, 10)};
    auto around = textRectsAroundFigures(ast);
    EXPECT_EQ(around.size(), 2u);
    EXPECT_EQ(around.at("fig"), clear);
    EXPECT_TRUE(around.at("k").empty());
    EXPECT_EQ(textRectsAroundRegion(ast, 1, region), clear);
    EXPECT_TRUE(textRectsAroundRegion(ast, 3, region).empty());
}
