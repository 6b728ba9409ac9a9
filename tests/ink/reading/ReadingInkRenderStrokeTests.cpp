// Decoding stored reading ink against the row as laid out now: row space with and without a card map, the text
// spaces with their anchors, displacements, widths and the fit to the row's width, and the strokes left out.
#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/ink/reading/ReadingInkRenderStroke.h"

namespace quillar {
namespace {

using platform::ink::Color;
using platform::ink::InkType;
using platform::ink::Stroke;
using platform::ink::StrokePath;
using platform::ink::StrokePoint;

const Color blue{0, 0, 1, 1};

Stroke stroke(std::vector<Point> locations, float firstWidth = 2) {
    std::vector<StrokePoint> points;
    for (Point p : locations) {
        StrokePoint point;
        point.location = p;
        point.size = {firstWidth, firstWidth};
        points.push_back(point);
    }
    return Stroke({InkType::pen, blue}, StrokePath(std::move(points)));
}

// A text-space anchor at line-join offset k with displacement code d and a vertical code y.
Point anchor(std::int64_t k, double d = 0, double y = 0) { return {3000.0 * k + 1500 + d, y}; }

// "abcdefghij" on one line starting at y 5, characters 10 points apart; text origin (2, 3), font 20, base em 10.
ReadingTextRowSpace textRow() {
    ReadingTextRowSpace row;
    row.layout.lines = {{{0, 10}, Rect(0, 5, 100, 24), {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}}};
    row.style.fontSize = 20;
    row.textOrigin = {2, 3};
    row.baseEm = 10;
    row.basis = LineJoinBasis::identity(u"abcdefghij");
    return row;
}

std::vector<ReadingInkRenderStroke> buildText(const Stroke& s, ReadingInkSpace space = ReadingInkSpace::textFixed,
                                              std::optional<ReadingTextRowSpace> row = textRow(), double width = 300) {
    return ReadingInkRenderStroke::build({s}, space, row, std::nullopt, {width, 40});
}

void expectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST(ReadingInkRenderStroke, RowSpaceScalesThousandthsAndClampsTheWidth) {
    const auto out = ReadingInkRenderStroke::build({stroke({{500, 500}, {1000, 0}}, 3)}, ReadingInkSpace::row,
                                                   std::nullopt, std::nullopt, {300, 40});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].points, (std::vector<Point>{{150, 20}, {300, 0}}));
    EXPECT_EQ(out[0].color, blue);
    EXPECT_EQ(out[0].width, 3);
    for (auto [stored, drawn] : {std::pair{0.5f, 1.2}, std::pair{9.f, 6.0}}) {
        const auto clamped = ReadingInkRenderStroke::build({stroke({{0, 0}, {1, 1}}, stored)}, ReadingInkSpace::row,
                                                           std::nullopt, std::nullopt, {300, 40});
        EXPECT_DOUBLE_EQ(clamped.at(0).width, drawn) << stored;
    }
}

TEST(ReadingInkRenderStroke, StrokesThatCannotBeDrawnAreLeftOutAndTheOthersKept) {
    const Stroke good = stroke({{0, 0}, {1000, 1000}});
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        ReadingInkSpace space;
        std::optional<ReadingTextRowSpace> text;
        Size size;
    };
    ReadingTextRowSpace noBasis = textRow();
    noBasis.basis.reset();
    ReadingTextRowSpace noPositions = textRow();
    noPositions.layout.lines[0].charX.clear();
    ReadingTextRowSpace emptyText = textRow();
    emptyText.basis = LineJoinBasis::identity(u"");
    const Stroke textStroke = stroke({anchor(1), {0, 0}, {10, 10}});
    const Case cases[] = {
        {"one point", {stroke({{5, 5}}), good}, ReadingInkSpace::row, std::nullopt, {300, 40}},
        {"zero height", {good}, ReadingInkSpace::row, std::nullopt, {300, 0}},
        {"anchor and one point", {stroke({anchor(1), {5, 5}}), textStroke}, ReadingInkSpace::textFixed, textRow(),
         {300, 40}},
        {"no text geometry", {textStroke}, ReadingInkSpace::textScaled, std::nullopt, {300, 40}},
        {"no line-join basis", {textStroke}, ReadingInkSpace::textFixed, noBasis, {300, 40}},
        {"empty line-join text", {textStroke}, ReadingInkSpace::textFixed, emptyText, {300, 40}},
        {"line without character positions", {textStroke}, ReadingInkSpace::textFixed, noPositions, {300, 40}},
    };
    for (const auto& c : cases) {
        const auto out = ReadingInkRenderStroke::build(c.strokes, c.space, c.text, std::nullopt, c.size);
        const bool keepsLast = c.strokes.size() == 2;
        EXPECT_EQ(out.size(), keepsLast ? 1u : 0u) << c.name;
    }
}

TEST(ReadingInkRenderStroke, TextAnchorsFindTheirCharacterThroughTheLineJoinTextUpToElevenPastItsEnd) {
    // Anchor at offset 21 of a 10-unit text: the last character (x 90, line top 5) plus the origin (2, 3).
    const auto drawn = buildText(stroke({anchor(21), {0, 0}, {100, 50}}));
    ASSERT_EQ(drawn.size(), 1u);
    expectPoints(drawn[0].points, {{92, 8}, {112, 18}});
    EXPECT_TRUE(buildText(stroke({anchor(22), {0, 0}, {100, 50}})).empty());
    // A negative band anchors at the first character.
    expectPoints(buildText(stroke({anchor(-3), {0, 0}, {10, 0}})).at(0).points, {{2, 8}, {4, 8}});

    // Anchors count in the line-join text: with a space the display text inserted ("ab cd" for "abcd"), character
    // 2 of the line-join text is "c", shown at display offset 3.
    ReadingTextRowSpace joined = textRow();
    joined.basis = LineJoinBasis::fromLines(u"ab cd", {{0, 5, {2}, std::nullopt, {}}});
    ASSERT_TRUE(joined.basis);
    ASSERT_EQ(joined.basis->lineJoin(), u"abcd");
    expectPoints(buildText(stroke({anchor(2), {0, 0}, {10, 0}}), ReadingInkSpace::textFixed, joined).at(0).points,
                 {{32, 8}, {34, 8}});
}

TEST(ReadingInkRenderStroke, DisplacementCodes) {
    for (auto [code, sizes] : {std::pair{0.0, 0.0}, {150.0, 1.5}, {200.0, 2.0}, {300.0, 12.0}, {-300.0, -12.0}})
        EXPECT_DOUBLE_EQ(ReadingInkRenderStroke::displacement(code), sizes) << code;
    // Through a stroke: d = 150 moves the anchor 1.5 font sizes (30 points) right of character 2 (x 20); y code
    // 500 moves it half a font size down.
    const auto drawn = buildText(stroke({anchor(2, 150, 500), {0, 0}, {0, 100}}));
    expectPoints(drawn.at(0).points, {{52, 18}, {52, 38}});
}

TEST(ReadingInkRenderStroke, TextWidthsFollowTheFontAndStayWithinBounds) {
    // Font 20 at base em 10: r = 2, widths held within 2.4 … 12.
    struct Case {
        ReadingInkSpace space;
        float stored;
        double width;
    } cases[] = {
        {ReadingInkSpace::textFixed, 2, 4},    {ReadingInkSpace::textFixed, 7, 12},
        {ReadingInkSpace::textFixed, 1, 2.4},  {ReadingInkSpace::textScaled, 25, 5},  // 20 · 25/100
        {ReadingInkSpace::textScaled, 100, 12},
    };
    for (const auto& c : cases) {
        const auto drawn = buildText(stroke({anchor(0), {0, 0}, {1, 1}}, c.stored), c.space);
        EXPECT_NEAR(drawn.at(0).width, c.width, 1e-9) << c.stored;
    }
}

TEST(ReadingInkRenderStroke, TextInkPastTheRowIsScaledAboutTheAnchor) {
    const double f = (316.0 - 200) / (340 - 200);
    expectPoints(ReadingInkRenderStroke::fitToRowWidth({{200, 10}, {340, 30}, {250, 0}}, {200, 10}, 300),
                 {{200, 10}, {200 + 140 * f, 10 + 20 * f}, {200 + 50 * f, 10 - 10 * f}});
    // Past the left edge too: the smaller factor wins.
    const double left = (40.0 + 16) / (40 + 60);
    expectPoints(ReadingInkRenderStroke::fitToRowWidth({{-60, 0}, {320, 0}}, {40, 0}, 300),
                 {{40 - 100 * left, 0}, {40 + 280 * left, 0}});
    // Within the slack, no points, or no width: unchanged.
    const std::vector<Point> inside{{-16, 0}, {316, 5}};
    EXPECT_EQ(ReadingInkRenderStroke::fitToRowWidth(inside, {100, 0}, 300), inside);
    EXPECT_EQ(ReadingInkRenderStroke::fitToRowWidth({{400, 0}}, {100, 0}, 0), (std::vector<Point>{{400, 0}}));
    EXPECT_TRUE(ReadingInkRenderStroke::fitToRowWidth({}, {100, 0}, 300).empty());

    // Through build: a stroke from character 9 (x 92) running 15 font sizes right is pulled back into the row.
    const auto drawn = buildText(stroke({anchor(9), {0, 0}, {1500, 0}}), ReadingInkSpace::textFixed, textRow(), 200);
    EXPECT_NEAR(drawn.at(0).points.back().x, 216, 1e-9);
}

ReadingCardFrame::FigureRow figureRow(double cropScale, Rect picture, double rowWidth, double rowHeight,
                                      double captionHeight) {
    ReadingCardFrame::FigureRow row;
    row.crop = {100, 200, 50, 100};  // left 100, top 300 in page coordinates
    row.cropScale = cropScale;
    row.picture = picture;
    row.rowWidth = rowWidth;
    row.rowHeight = rowHeight;
    row.captionHeight = captionHeight;
    return row;
}

std::vector<ReadingInkRenderStroke> buildCard(Point a, Point b, const ReadingCardFrame::CardMap& map) {
    return ReadingInkRenderStroke::build({stroke({a, b})}, ReadingInkSpace::row, std::nullopt, map, {160, 420});
}

TEST(ReadingInkRenderStroke, FigureCardInkMovesWithThePictureAndTheCaption) {
    ReadingCardFrame::FigureMap figure{figureRow(2, Rect(10, 0, 100, 200), 120, 400, 60),
                                       figureRow(3, Rect(5, 0, 150, 300), 160, 420, 80),
                                       ReadingCardFrame::FigureZones{200, 300, 300, 360}};
    const ReadingCardFrame::CardMap map{figure};
    EXPECT_FALSE(map.isIdentity());
    // (60, 100) in the stored row: page (125, 250), shown (80, 150). Halfway between picture bottom and caption top
    // at (30, 250): the shown picture point x 35 and the caption x 40 blend to 37.5; y halfway, 330. In the caption
    // at (30, 320): a third of its height down the shown caption.
    expectPoints(buildCard({500, 250}, {250, 625}, map).at(0).points, {{80, 150}, {37.5, 330}});
    expectPoints(buildCard({250, 800}, {250, 625}, map).at(0).points, {{40, 360 + 80.0 / 3}, {37.5, 330}});

    // A zero crop scale or caption height has no place to put the ink.
    for (auto breakIt : std::initializer_list<void (*)(ReadingCardFrame::FigureMap&)>{
             [](ReadingCardFrame::FigureMap& m) { m.stored.cropScale = 0; },
             [](ReadingCardFrame::FigureMap& m) { m.stored.captionHeight = 0; },
             [](ReadingCardFrame::FigureMap& m) { m.stored.crop.clear(); }}) {
        auto broken = figure;
        breakIt(broken);
        EXPECT_TRUE(buildCard({250, 800}, {500, 250}, {broken}).empty());
    }

    // The same card stored and shown: plain thousandths of the row now.
    const ReadingCardFrame::CardMap same{ReadingCardFrame::FigureMap{figure.stored, figure.stored, std::nullopt}};
    EXPECT_TRUE(same.isIdentity());
    expectPoints(buildCard({500, 250}, {0, 0}, same).at(0).points, {{80, 105}, {0, 0}});
}

TEST(ReadingInkRenderStroke, EquationCardInkMovesWithTheCrop) {
    ReadingCardFrame::EquationRow stored{Rect(100, 500, 50, 20), 200, 1, 2, 50, 46, Rect(0, 0, 106, 46)};
    ReadingCardFrame::EquationRow shown{Rect(100, 500, 50, 20), 300, 1.5, 3, 75, 69, Rect(10, 2, 159, 69)};
    const ReadingCardFrame::CardMap map{ReadingCardFrame::EquationMap{stored, shown}};
    // (20, 10) in the stored row: page x 108.5, 5 units below the crop's top; shown 3 points per unit.
    expectPoints(buildCard({100, 200}, {0, 0}, map).at(0).points, {{40, 17}, {10, 2}});
}

}  // namespace
}  // namespace quillar
