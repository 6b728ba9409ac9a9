#include "Quillar/structure/figures/PDFFigureRegionDetector.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::PDFFigureRegionDetector;

namespace {

Caption caption(std::string id, std::int64_t page, Rect box, CaptionLabel label = CaptionLabel::figure) {
    return {std::move(id), page, box, label};
}

PageGraphics clustersOnly(std::vector<Rect> clusters) { return {std::move(clusters), {}, {}}; }

std::optional<Rect> regionOf(const CaptionRegions& result, const std::string& id) {
    auto found = result.regions.find(id);
    if (found == result.regions.end()) return std::nullopt;
    return found->second;
}

TextBlock block(std::vector<Rect> lines, std::int64_t length) {
    TextBlock b;
    for (const Rect& r : lines) b.lines.push_back({r, length});
    return b;
}

}  // namespace

TEST(FigureCaptionRegions, ChooseTheDrawingEachCaptionLabels) {
    const Rect c(100, 400, 300, 12);
    // A drawing 30 points above and another 20 points below: the one above costs 30, the one below 20 + 200.
    auto both = captionRegions({{1, clustersOnly({Rect(100, 280, 300, 100), Rect(100, 442, 300, 100)})}},
                               {caption("f", 1, c)});
    EXPECT_EQ(regionOf(both, "f"), Rect(100, 412, 300, 130));
    EXPECT_EQ(both.uncaptioned.at(1), (std::vector<Rect>{Rect(100, 280, 300, 100)}));

    // 170 points away is too far.
    auto far = captionRegions({{1, clustersOnly({Rect(100, 582, 300, 100)})}}, {caption("f", 1, c)});
    EXPECT_FALSE(regionOf(far, "f"));
    EXPECT_EQ(far.uncaptioned.at(1).size(), 1u);

    // Two captions offered one cluster: the cheaper match wins and the other caption stays without a region.
    auto shared = captionRegions({{1, clustersOnly({Rect(100, 330, 300, 100)})}},
                                 {caption("below", 1, Rect(100, 450, 300, 12)), caption("above", 1, Rect(100, 300, 300, 12))});
    EXPECT_FALSE(regionOf(shared, "below"));
    EXPECT_EQ(regionOf(shared, "above"), Rect(100, 312, 300, 118));
    EXPECT_TRUE(shared.uncaptioned.empty());

    // A caption without graphics on its page gets nothing.
    EXPECT_TRUE(captionRegions({}, {caption("f", 3, c)}).regions.empty());
}

TEST(FigureCaptionRegions, ManyCaptionsOnAPageAreMatchedOneByOne) {
    // Ten captions are searched exhaustively, eleven greedily; both match every caption to the drawing above it.
    for (int count : {10, 11}) {
        PageGraphics g;
        std::vector<Caption> captions;
        for (int i = 0; i < count; ++i) {
            g.clusters.push_back(Rect(10 + 50 * i, 430, 45, 100));
            captions.push_back(caption("c" + std::to_string(i), 1, Rect(10 + 50 * i, 400, 45, 12)));
        }
        auto result = captionRegions({{1, g}}, captions);
        ASSERT_EQ(result.regions.size(), static_cast<std::size_t>(count)) << count;
        EXPECT_EQ(result.regions.at("c3"), Rect(160, 412, 45, 118)) << count;
        EXPECT_TRUE(result.uncaptioned.empty()) << count;
    }
}

TEST(FigureCaptionRegions, TablesFollowTheDocumentsVoteOnTheirSide) {
    const Rect c(100, 400, 300, 12);
    const Rect below(100, 290, 300, 100), above(100, 417, 300, 100);
    auto table = [&](const char* id, std::int64_t page) { return caption(id, page, c, CaptionLabel::table); };
    // Every single-candidate table sits below: the candidate above costs 12 more.
    auto voted = captionRegions({{1, clustersOnly({below})}, {2, clustersOnly({below})}, {3, clustersOnly({below, above})}},
                                {table("t1", 1), table("t2", 2), table("t3", 3)});
    EXPECT_EQ(regionOf(voted, "t3"), Rect(100, 290, 300, 110));
    // Equal counts give no vote: the nearer one above wins.
    auto tied = captionRegions({{1, clustersOnly({below})}, {2, clustersOnly({above})}, {3, clustersOnly({below, above})}},
                               {table("t1", 1), table("t2", 2), table("t3", 3)});
    EXPECT_EQ(regionOf(tied, "t3"), Rect(100, 412, 300, 105));

    EXPECT_EQ(directionVote({{Candidate{.below = true}}, {Candidate{.below = false}}}), std::nullopt);
    EXPECT_EQ(directionVote({{Candidate{.below = true}}, {Candidate{}, Candidate{}}}), true);
}

TEST(FigureCaptionRegions, RuledRegionsNeedTwoRulesSpanningFromTheCaption) {
    const Rect c(100, 500, 300, 12);
    auto rule = [](double y) { return Rect(100, y, 300, 0); };
    auto found = ruledRegion({rule(490), rule(390)}, {}, true, {}, c, 3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, Rect(100, 390, 300, 110));
    EXPECT_EQ(found->second, 10);
    EXPECT_FALSE(ruledRegion({rule(495), rule(485)}, {}, true, {}, c, 3));
    EXPECT_FALSE(ruledRegion({rule(490)}, {}, true, {}, c, 3));
    EXPECT_FALSE(ruledRegion({rule(450), rule(390)}, {}, true, {}, c, 3)) << "first rule more than 40 away";
    // Another caption between the rules ends the walk before the second one.
    EXPECT_FALSE(ruledRegion({rule(490), rule(390)}, {Rect(100, 440, 300, 12)}, true, {}, c, 3));
    // A drawing crossed by the second rule ends the walk there.
    EXPECT_FALSE(ruledRegion({rule(490), rule(390)}, {}, true, {Rect(100, 300, 300, 150)}, c, 3));

    auto algorithm = captionRegions({{1, PageGraphics{{}, {rule(490), rule(390)}, {}}}},
                                    {caption("a", 1, c, CaptionLabel::algorithm)});
    EXPECT_EQ(regionOf(algorithm, "a"), Rect(100, 390, 300, 110));
}

TEST(FigureCaptionRegions, SideBySidePanelsJoinWhenTheCaptionIsCentredUnderThem) {
    const std::vector<Rect> panels = {Rect(50, 400, 140, 160), Rect(210, 400, 140, 160), Rect(370, 400, 140, 160)};
    auto centred = captionRegions({{1, clustersOnly(panels)}}, {caption("f", 1, Rect(230, 370, 100, 12))});
    EXPECT_EQ(regionOf(centred, "f"), Rect(50, 382, 460, 178));
    EXPECT_TRUE(centred.uncaptioned.empty());

    auto leftmost = captionRegions({{1, clustersOnly(panels)}}, {caption("f", 1, Rect(60, 370, 100, 12))});
    EXPECT_EQ(regionOf(leftmost, "f"), Rect(50, 382, 140, 178));
    EXPECT_EQ(leftmost.uncaptioned.at(1), (std::vector<Rect>{panels[1], panels[2]}));
}

TEST(FigureCaptionRegions, UncaptionedClustersKeepTheirFreePartAndSkipThoseBeyondThePage) {
    PageGraphics g;
    g.clusters = {Rect(100, 420, 300, 100), Rect(100, 500, 300, 200), Rect(100, 430, 300, 100), Rect(450, 100, 100, 100),
                  Rect(450, 300, 100, 100)};
    g.beyondPage = {Rect(450, 100, 100, 100)};
    auto result = captionRegions({{1, g}}, {caption("f", 1, Rect(100, 400, 300, 12))});
    EXPECT_EQ(regionOf(result, "f"), Rect(100, 412, 300, 108));
    EXPECT_EQ(result.uncaptioned.at(1), (std::vector<Rect>{Rect(100, 520, 300, 180), Rect(450, 300, 100, 100)}));
}

TEST(FigureCaptionRegions, CarveKeepsTheLargestPieceAttachedToTheCaption) {
    const Rect r(0, 0, 200, 200);
    const Rect caption(0, -20, 200, 12);
    EXPECT_EQ(carve(r, Rect(300, 300, 10, 10), false, caption, 0.25), r);
    EXPECT_EQ(carve(r, Rect(0, 120, 200, 40), false, caption, 0.25), Rect(0, 0, 200, 120));
    EXPECT_EQ(carve(r, Rect(0, 120, 200, 40), true, caption, 0.25), std::nullopt);
    EXPECT_EQ(carve(r, Rect(150, 0, 50, 200), true, std::nullopt, 0.25), Rect(0, 0, 150, 200));
    EXPECT_EQ(carve(r, Rect(-10, -10, 220, 220), false, std::nullopt, 0.25), std::nullopt);
}

TEST(FigureCaptionLines, ARuleCrossingTheBlockEndsTheCaption) {
    const Rect first(100, 600, 300, 10), second(100, 580, 300, 10);
    struct Case {
        const char* name;
        std::vector<Rect> lines;
        std::vector<Rect> rules;
        std::int64_t count;
    };
    const std::vector<Case> cases = {
        {"no lines", {}, {Rect(100, 595, 300, 0)}, 0},
        {"one line", {first}, {Rect(100, 595, 300, 0)}, 1},
        {"spanning rule", {first, second}, {Rect(100, 595, 300, 0)}, 1},
        {"narrow rule alone", {first, second}, {Rect(100, 595, 100, 0)}, 2},
        {"narrow rule with a companion", {first, second}, {Rect(100, 595, 100, 0), Rect(105, 560, 100, 0)}, 1},
        {"rule with no line below", {first, Rect(100, 590, 300, 20)}, {Rect(100, 599, 300, 0)}, 2},
        {"rule beside the block", {first, second}, {Rect(450, 595, 300, 0)}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(captionLineCount(c.lines, c.rules), c.count) << c.name;
}

TEST(FigureText, IsSmallOrShortText) {
    struct Case {
        const char* name;
        TextBlock block;
        std::optional<double> body;
        bool figureText;
    };
    const std::vector<Case> cases = {
        {"no lines", TextBlock{}, 10, false},
        {"short lines in body size", block({Rect(0, 0, 30, 10), Rect(0, 20, 30, 10)}, 4), 10, true},
        {"long lines in body size", block({Rect(0, 0, 300, 10), Rect(0, 20, 300, 10)}, 60), 10, false},
        {"long lines at 90%", block({Rect(0, 0, 300, 9), Rect(0, 20, 300, 9)}, 60), 10, true},
        {"vertical text measured by width", block({Rect(0, 0, 8, 60)}, 60), 10, true},
        {"no body size, long lines", block({Rect(0, 0, 300, 6)}, 60), std::nullopt, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isFigureText(c.block, c.body), c.figureText) << c.name;
}

TEST(FigureText, NearbySmallTextJoinsTheRegionUpToTheCaption) {
    const Rect g(100, 400, 200, 150);
    const Rect captionBelow(100, 380, 200, 12);
    const double body = 10;
    auto legend = [](double x) { return block({Rect(x, 450, 15, 8)}, 20); };
    EXPECT_EQ(absorbFigureText(captionBelow, {legend(80)}, {}, body, g), Rect(80, 400, 220, 150));
    EXPECT_EQ(absorbFigureText(captionBelow, {legend(70)}, {}, body, g), g);
    // The nearer block brings the region within reach of the farther one in a later pass.
    EXPECT_EQ(absorbFigureText(captionBelow, {block({Rect(65, 430, 15, 8)}, 20), legend(85)}, {}, body, g),
              Rect(65, 400, 235, 150));
    // A block touching another caption never joins.
    EXPECT_EQ(absorbFigureText(captionBelow, {legend(80)}, {Rect(70, 455, 20, 10)}, body, g), g);
    // Text beside the caption stays out; without a caption it would join.
    TextBlock besideCaption = block({Rect(310, 385, 10, 8)}, 3);
    EXPECT_EQ(absorbFigureText(captionBelow, {besideCaption}, {}, body, g), g);
    EXPECT_EQ(absorbFigureText(std::nullopt, {besideCaption}, {}, body, g), Rect(100, 385, 220, 165));
}
