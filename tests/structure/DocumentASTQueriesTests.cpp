#include <gtest/gtest.h>

#include "Quillar/structure/model/DocumentAST.h"
#include "tests/structure/DocumentASTSamples.h"

namespace quillar {
namespace {

using test::region;

DocumentBlock block(std::string id, DocumentBlockKind kind, std::vector<AnnotationPosition> quads) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.quads = std::move(quads);
    return b;
}

DocumentAST astWith(std::vector<DocumentBlock> blocks) {
    DocumentAST ast;
    ast.blocks = std::move(blocks);
    return ast;
}

TEST(StructureQueries, RegionRectsByBlockID) {
    DocumentBlock captioned = block("c/figure", DocumentBlockKind::figure,
                                    {region(10, 20, 110, 220, 2), region(0, 0, 500, 500, 2), region(0, 0, 50, 50, 3)});
    captioned.captionBlockId = "c";
    DocumentBlock table = block("t", DocumentBlockKind::table, {region(5, 5, 15, 25, 4)});
    DocumentBlock cropOnOtherPage = block("e1", DocumentBlockKind::equation,
                                          {region(100, 100, 200, 110, 3), region(100, 90, 220, 100, 3)});
    cropOnOtherPage.cropRegion = region(0, 0, 1, 1, 4);
    DocumentBlock threePages = block("e2", DocumentBlockKind::equation,
                                     {region(10, 10, 20, 20, 3), region(30, 5, 40, 15, 3), region(0, 0, 900, 900, 4)});
    DocumentBlock cropped = block("e3", DocumentBlockKind::equation, {region(10, 10, 20, 20, 5)});
    cropped.cropRegion = region(9, 9, 21, 22, 5);
    DocumentBlock noQuads = block("f", DocumentBlockKind::figure, {});
    DocumentBlock paragraph = block("p", DocumentBlockKind::paragraph, {region(0, 0, 1, 1, 1)});

    auto rects = astWith({captioned, table, cropOnOtherPage, threePages, cropped, noQuads, paragraph})
                     .regionRectsByBlockID();
    EXPECT_EQ(rects.size(), 5u);
    EXPECT_EQ(rects.count("c/figure"), 0u) << "a captioned figure is known by its caption";
    EXPECT_EQ(rects.at("c"), Rect(10, 20, 100, 200)) << "the first quad alone";
    EXPECT_EQ(rects.at("t"), Rect(5, 5, 10, 20));
    EXPECT_EQ(rects.at("e1"), Rect(100, 90, 120, 20)) << "a crop on another page does not count";
    EXPECT_EQ(rects.at("e2"), Rect(10, 5, 30, 15)) << "only the first quad's page";
    EXPECT_EQ(rects.at("e3"), Rect(9, 9, 12, 13));
}

TEST(StructureQueries, LaterBlockWithTheSameKeyWins) {
    DocumentBlock first = block("x", DocumentBlockKind::table, {region(0, 0, 1, 1, 1)});
    DocumentBlock second = block("x", DocumentBlockKind::table, {region(0, 0, 2, 2, 1)});
    EXPECT_EQ(astWith({first, second}).regionRectsByBlockID().at("x"), Rect(0, 0, 2, 2));
}

TEST(StructureQueries, SettlingKeepsOnlyEarlierRegionsThatDiffer) {
    struct Case {
        const char* name;
        std::optional<AnnotationPosition> legacy;
        std::optional<AnnotationPosition> crop;
        std::optional<AnnotationPosition> expected;
    };
    auto quadUnion = region(100, 200, 300, 220, 3);
    const std::vector<Case> cases = {
        {"neither region", std::nullopt, std::nullopt, std::nullopt},
        {"crop differs from the quads", std::nullopt, region(90, 195, 310, 230, 3), quadUnion},
        {"within 0.01 point", region(100.005, 200, 300, 220, 3), region(100, 200, 300, 220, 3), std::nullopt},
        {"0.02 point apart", region(100.02, 200, 300, 220, 3), region(100, 200, 300, 220, 3),
         region(100.02, 200, 300, 220, 3)},
        {"earlier region on another page", region(0, 0, 5, 5, 9), region(90, 195, 310, 230, 3), quadUnion},
        {"corners stored the other way round",
         AnnotationPosition{Point{300, 200}, Point{100.5, 220}, 3}, std::nullopt, region(100.5, 200, 300, 220, 3)},
    };
    for (const auto& c : cases) {
        DocumentBlock equation = block("e", DocumentBlockKind::equation,
                                       {region(100, 200, 200, 220, 3), region(200, 205, 300, 215, 3)});
        equation.legacyRegion = c.legacy;
        equation.cropRegion = c.crop;
        DocumentBlock paragraph = block("p", DocumentBlockKind::paragraph, {region(0, 0, 1, 1, 1)});
        paragraph.legacyRegion = region(0, 0, 9, 9, 1);
        DocumentAST ast = astWith({equation, paragraph});

        DocumentAST settled = ast.settleEquationLegacyRegions();
        EXPECT_EQ(settled.blocks[0].legacyRegion, c.expected) << c.name;
        EXPECT_EQ(settled.blocks[0].cropRegion, c.crop) << c.name;
        EXPECT_EQ(settled.blocks[1], paragraph) << c.name;
        EXPECT_EQ(ast.blocks[0].legacyRegion, c.legacy) << "the input is left untouched";
        EXPECT_EQ(settled.equationCropRectsByBlockID().count("e"), c.expected ? 1u : 0u) << c.name;
    }
}

TEST(StructureQueries, OutlineNodeAtPage) {
    auto node = [](std::string id, std::int64_t level, std::optional<std::int64_t> page,
                   std::vector<DocumentOutlineNode> children = {}) {
        std::optional<DocumentDestination> destination;
        if (page) destination = DocumentDestination{*page, std::nullopt};
        return DocumentOutlineNode{std::move(id), "t", level, destination, std::move(children), {}};
    };
    DocumentAST ast;
    ast.outline = {node("intro", 0, 1),
                   node("methods", 0, 3, {node("setup", 1, 3), node("twin", 1, 3)}),
                   node("untargeted", 0, std::nullopt, {node("results", 1, 7)})};
    struct Case {
        std::int64_t page;
        std::optional<std::string> id;
    };
    for (const Case& c : std::vector<Case>{{5, "setup"}, {3, "setup"}, {2, "intro"}, {7, "results"}, {0, std::nullopt}}) {
        auto found = ast.outlineNode(c.page);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.id) << "page " << c.page;
    }
}

TEST(StructureQueries, RegionHelpers) {
    EXPECT_FALSE(unionOfQuadsOnFirstPage({}).has_value());
    EXPECT_EQ(unionOfQuadsOnFirstPage({region(0, 0, 1, 1, 2), region(5, 5, 6, 7, 3), region(2, -1, 3, 0.5, 2)}),
              region(0, -1, 3, 1, 2));
    EXPECT_FALSE(regionsNearlyEqual(region(0, 0, 1, 1, 2), region(0, 0, 1, 1, 3)));
    EXPECT_TRUE(regionsNearlyEqual(std::nullopt, std::nullopt));
    EXPECT_FALSE(regionsNearlyEqual(region(0, 0, 1, 1, 2), std::nullopt));
    EXPECT_TRUE(regionsNearlyEqual(region(0, 0, 1, 1, 2), AnnotationPosition{Point{1.004, 0}, Point{0, 1}, 2}));
}

}  // namespace
}  // namespace quillar
