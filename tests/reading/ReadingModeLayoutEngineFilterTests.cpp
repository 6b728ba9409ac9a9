#include <gtest/gtest.h>

#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "tests/reading/ReadingLayoutTestBlocks.h"

namespace quillar {
namespace {

using namespace ReadingModeLayoutEngine;
using test::layoutBlock;
using test::region;
using test::repeatedText;
using Kind = DocumentBlockKind;

std::vector<std::string> ids(const std::vector<DocumentBlock>& blocks) {
    std::vector<std::string> result;
    for (const auto& b : blocks) result.push_back(b.id);
    return result;
}

std::vector<std::pair<std::string, std::string>> drops(const std::vector<LayoutDiagnostics::DroppedBlock>& dropped) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& d : dropped) result.emplace_back(d.blockID, d.reason);
    return result;
}

// A detected zone 100–400 × 400–700 on page 2, as a region rectangle around caption "cap" gives it.
std::vector<SuppressZone> detectedZones() {
    return {{"cap", 2, 100, 400, 400, 700, true}, {"cap2", 3, 100, 400, 400, 700, true}};
}

TEST(ReadingModeLayoutEngine, CaptionWithoutRegionGetsAnEstimatedZone) {
    const auto caption = layoutBlock("cap", Kind::caption, "Figure 2. Results", {region(100, 500, 300, 520, 4)});
    const auto zones = captionZones({caption}, {});
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0], (SuppressZone{"cap", 4, 40, 360, 80, 940, false}));
    EXPECT_EQ(diagnosticsZone(zones[0]), (LayoutDiagnostics::Zone{"cap", 4, 40, 360, 80, 940, "estimated"}));

    const std::vector<DocumentBlock> blocks{
        layoutBlock("long", Kind::paragraph, repeatedText("a", 300), {region(50, 600, 350, 610, 4)}),
        layoutBlock("short", Kind::paragraph, repeatedText("b", 40), {region(50, 600, 350, 610, 4)}),
        layoutBlock("head", Kind::heading, "1", {region(50, 620, 80, 630, 4)}),
        layoutBlock("eq", Kind::equation, "x = y", {region(50, 640, 80, 650, 4)}),
        layoutBlock("elsewhere", Kind::paragraph, "c", {region(50, 600, 350, 610, 5)}),
        caption};
    std::vector<LayoutDiagnostics::DroppedBlock> dropped;
    EXPECT_EQ(ids(filterBlocks(blocks, zones, false, dropped)),
              (std::vector<std::string>{"long", "head", "eq", "elsewhere"}));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].blockID, "short");
    EXPECT_EQ(dropped[0].kind, "paragraph");
    EXPECT_EQ(dropped[0].page, 4);
    EXPECT_EQ(dropped[0].reason, "figure-zone");
    EXPECT_EQ(dropped[0].textPrefix, repeatedText("b", 40));
}

TEST(ReadingModeLayoutEngine, CaptionZonesFromRegionsAndFloats) {
    // The region widens to the caption's quads on its first page; quads on other pages and corner order do not count.
    const auto caption = layoutBlock("cap", Kind::caption, "Figure 1",
                                     {AnnotationPosition{{50, 120}, {420, 100}, 2}, region(0, 0, 900, 10, 3)});
    const std::unordered_map<std::string, Rect> regions{{"cap", Rect(100, 200, 200, 300)}};
    EXPECT_EQ(captionZones({caption}, regions), (std::vector<SuppressZone>{{"cap", 2, 42, 428, 192, 508, true}}));

    // Estimated zones per page; a page where the caption is narrower than a point gives none; no quads, no zone.
    const auto spread = layoutBlock("spread", Kind::caption, "Table 3",
                                    {region(100, 50, 300, 60, 5), region(100, 700, 100.5, 710, 6),
                                     region(80, 40, 200, 48, 5)});
    const auto bare = layoutBlock("bare", Kind::caption, "Figure 9");
    EXPECT_EQ(captionZones({spread, bare}, {}),
              (std::vector<SuppressZone>{{"spread", 5, 20, 360, -380, 480, false}}));

    const auto figure = layoutBlock("fig", Kind::figure, std::nullopt,
                                    {region(100, 100, 200, 200, 2), region(0, 0, 10, 10, 2)});
    EXPECT_EQ(floatZones({figure, layoutBlock("empty", Kind::table, std::nullopt)}),
              (std::vector<SuppressZone>{{"fig", 2, 92, 208, 92, 208, true}}));
}

TEST(ReadingModeLayoutEngine, NumberedHeadingRunsInsideAFigureAreDropped) {
    const std::vector<DocumentBlock> blocks{
        layoutBlock("h1", Kind::heading, "1 Input", {region(110, 650, 200, 660, 2)}),
        layoutBlock("h2", Kind::heading, "2 Encoder", {region(110, 600, 200, 610, 2)}),
        layoutBlock("h3", Kind::heading, "3\u3000Output", {region(110, 550, 200, 560, 2)}),
        layoutBlock("h21", Kind::heading, "2.1 Detail", {region(110, 500, 200, 510, 2)}),
        layoutBlock("h4", Kind::heading, "4. Alone", {region(110, 650, 200, 660, 3)}),
        layoutBlock("outside", Kind::heading, "5 Outside", {region(110, 900, 200, 910, 2)}),
        layoutBlock("body", Kind::paragraph, repeatedText("word ", 50), {region(72, 100, 540, 110, 2)})};
    EXPECT_EQ(headingsInFigures(blocks, detectedZones()), (std::set<std::string>{"h1", "h2", "h3"}));
    std::vector<LayoutDiagnostics::DroppedBlock> dropped;
    EXPECT_EQ(ids(filterBlocks(blocks, detectedZones(), false, dropped)),
              (std::vector<std::string>{"h21", "h4", "outside", "body"}));
    EXPECT_EQ(drops(dropped), (std::vector<std::pair<std::string, std::string>>{
                                  {"h1", "figure-zone"}, {"h2", "figure-zone"}, {"h3", "figure-zone"}}));
    // In an estimated zone headings always stay.
    const std::vector<SuppressZone> estimated{{"cap", 2, 100, 400, 400, 700, false}};
    EXPECT_TRUE(headingsInFigures(blocks, estimated).empty());
}

TEST(ReadingModeLayoutEngine, UnnumberedHeadingInAFigureStaysWhenItsBodyFollows) {
    const auto heading = layoutBlock("h", Kind::heading, "Method", {region(120, 600, 200, 612, 2)});
    const auto furniture = layoutBlock("running", Kind::headerFooter, "Page 2", {region(72, 780, 540, 790, 2)});
    struct Case {
        std::string name;
        std::vector<DocumentBlock> after;
        bool dropped;
    };
    const std::vector<Case> cases{
        {"paragraph right below, page furniture between",
         {furniture, layoutBlock("p", Kind::paragraph, repeatedText("w ", 100), {region(130, 570, 450, 582, 2)})},
         false},
        {"nothing below", {}, true},
        {"paragraph more than three line heights below",
         {layoutBlock("p", Kind::paragraph, repeatedText("w ", 100), {region(130, 550, 450, 563, 2)})}, true},
        {"paragraph in another column",
         {layoutBlock("p", Kind::paragraph, repeatedText("w ", 100), {region(230, 570, 450, 582, 2)})}, true},
        {"paragraph inside the zone",
         {layoutBlock("p", Kind::paragraph, "short", {region(130, 570, 390, 582, 2)})}, true},
        {"a heading below", {layoutBlock("p", Kind::heading, "Next", {region(130, 570, 390, 582, 2)})}, true},
    };
    for (const auto& c : cases) {
        std::vector<DocumentBlock> blocks{heading};
        blocks.insert(blocks.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(headingsInFigures(blocks, detectedZones()).count("h"), c.dropped ? 1u : 0u) << c.name;
    }
}

TEST(ReadingModeLayoutEngine, ArtifactText) {
    struct Case {
        std::optional<std::string> text;
        bool artifact;
    };
    const std::vector<Case> cases{{std::nullopt, true}, {" \t ", true},       {"12", true},   {" 1234 ", true},
                                  {"12345", false},     {"\u2022", true},     {"ab", false},  {"a", false},
                                  {"\u0663\u0664", true}, {"\u00A7", true},   {"1a", false},  {"\u00E9", false},
                                  {"\U0001F600", true}, {"e\u0301", false}};
    for (const auto& c : cases) EXPECT_EQ(isArtifactText(c.text), c.artifact) << c.text.value_or("(none)");
}

TEST(ReadingModeLayoutEngine, FilterDropsFurnitureArtifactsAndCaptionsWithReasons) {
    const auto captioned = [] {
        auto figure = layoutBlock("fig", Kind::figure, std::nullopt, {region(100, 100, 200, 200, 1)});
        figure.captionBlockId = "cap";
        return figure;
    }();
    const std::vector<DocumentBlock> blocks{
        layoutBlock("hf", Kind::headerFooter, "Journal 12", {region(72, 780, 540, 790, 1)}),
        layoutBlock("num", Kind::paragraph, "12", {region(72, 500, 90, 510, 1)}),
        layoutBlock("bullet", Kind::paragraph, "\u2022"),
        layoutBlock("ab", Kind::paragraph, "ab", {region(72, 480, 90, 490, 1)}),
        captioned,
        layoutBlock("cap", Kind::caption, "Figure 1", {region(100, 80, 200, 90, 1)}),
        layoutBlock("lone", Kind::table, std::nullopt, {region(100, 300, 200, 400, 1)}),
        layoutBlock("what", Kind::unknown, "Stray", {region(72, 460, 90, 470, 1)}),
        layoutBlock("ref", Kind::reference, "[1] A. Author.", {region(72, 440, 540, 450, 1)})};
    std::vector<LayoutDiagnostics::DroppedBlock> dropped;
    EXPECT_EQ(ids(filterBlocks(blocks, {}, false, dropped)), (std::vector<std::string>{"ab", "lone", "ref"}));
    EXPECT_EQ(drops(dropped), (std::vector<std::pair<std::string, std::string>>{{"hf", "header-footer"},
                                                                                {"num", "artifact-token"},
                                                                                {"bullet", "artifact-token"},
                                                                                {"what", "unknown-kind"}}));
    EXPECT_EQ(dropped[0].kind, "headerFooter");
    EXPECT_EQ(dropped[2].page, 0);  // no quads
    EXPECT_EQ(dropped[3].kind, "unknown");
}

TEST(ReadingModeLayoutEngine, RelaxedFilterKeepsZonesAndUnknownBlocksAsParagraphs) {
    const std::vector<DocumentBlock> blocks{
        layoutBlock("hf", Kind::headerFooter, "Journal", {region(72, 780, 540, 790, 2)}),
        layoutBlock("in", Kind::paragraph, "Panel label", {region(150, 500, 200, 510, 2)}),
        layoutBlock("h1", Kind::heading, "1 A", {region(150, 650, 200, 660, 2)}),
        layoutBlock("h2", Kind::heading, "2 B", {region(150, 600, 200, 610, 2)}),
        layoutBlock("num", Kind::paragraph, "7"),
        layoutBlock("what", Kind::unknown, "Stray", {region(150, 450, 200, 460, 2)})};
    std::vector<LayoutDiagnostics::DroppedBlock> dropped;
    const auto kept = filterBlocks(blocks, detectedZones(), true, dropped);
    EXPECT_EQ(ids(kept), (std::vector<std::string>{"in", "h1", "h2", "what"}));
    EXPECT_EQ(kept.back().kind, Kind::paragraph);
    EXPECT_EQ(drops(dropped), (std::vector<std::pair<std::string, std::string>>{{"hf", "header-footer"},
                                                                                {"num", "artifact-token"}}));
}

TEST(ReadingModeLayoutEngine, InsideZoneNeedsEveryQuadOnTheZonesPage) {
    const auto zones = detectedZones();
    struct Case {
        std::string name;
        DocumentBlock block;
        bool inside;
    };
    const std::vector<Case> cases{
        {"on pages 3 and 4", layoutBlock("b", Kind::paragraph, "x y", {region(150, 500, 200, 510, 3), region(150, 500, 200, 510, 4)}), false},
        {"on pages 2 and 3", layoutBlock("b", Kind::paragraph, "x y", {region(150, 500, 200, 510, 2), region(150, 500, 200, 510, 3)}), false},
        {"touching the bounds", layoutBlock("b", Kind::equation, "x", {region(100, 400, 400, 700, 2)}), true},
        {"a point outside", layoutBlock("b", Kind::reference, "x", {region(99.9, 400, 400, 700, 2)}), false},
        {"without quads", layoutBlock("b", Kind::paragraph, "x"), false},
        {"a figure", layoutBlock("b", Kind::figure, "x", {region(150, 500, 200, 510, 2)}), false},
        {"a caption", layoutBlock("b", Kind::caption, "x", {region(150, 500, 200, 510, 2)}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isInsideZone(c.block, zones), c.inside) << c.name;
}

TEST(ReadingModeLayoutEngine, ThresholdsCountCharactersNotUnits) {
    const std::vector<SuppressZone> estimated{{"cap", 1, 0, 600, 0, 800, false}};
    const auto paragraph = [](std::string text) {
        return layoutBlock("p", Kind::paragraph, std::move(text), {region(100, 100, 200, 110, 1)});
    };
    // 160 characters, two units each: still short enough for an estimated zone; 161 are not.
    EXPECT_TRUE(isInsideZone(paragraph(" " + repeatedText("\U0001F600", 160) + "\n"), estimated));
    EXPECT_TRUE(isInsideZone(paragraph(repeatedText("e\u0301", 160)), estimated));
    EXPECT_FALSE(isInsideZone(paragraph(repeatedText("e\u0301", 161)), estimated));

    // The dropped text's prefix keeps 80 whole characters.
    std::vector<LayoutDiagnostics::DroppedBlock> dropped;
    const std::string text = repeatedText("e\u0301", 40) + repeatedText("\U0001F600", 50);
    filterBlocks({layoutBlock("u", Kind::unknown, text)}, {}, false, dropped);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].page, 0);
    EXPECT_EQ(dropped[0].textPrefix, repeatedText("e\u0301", 40) + repeatedText("\U0001F600", 40));
    EXPECT_EQ(characterPrefix("short", 80), "short");
}

}  // namespace
}  // namespace quillar
