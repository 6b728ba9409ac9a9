#include <gtest/gtest.h>

#include "Quillar/reader/pdfview/MarkupRepeat.h"

namespace quillar {
namespace {

using Decision = MarkupRepeat::Decision;
using Mark = MarkupRepeat::Mark;

const TextAnnotationRGBColor yellow{255, 230, 0};
const TextAnnotationRGBColor green{120, 220, 100};

// A text line 12 pt tall whose bottom lies at y, from x0 to x1.
AnnotationPosition line(double x0, double x1, double y, std::int64_t page = 1) {
    return AnnotationPosition{{x0, y + 12}, {x1, y}, page};
}

TEST(MarkupRepeatTests, DecidesFromHowCaptureAndMarksCoverEachOther) {
    struct Case {
        const char* name;
        std::vector<AnnotationPosition> capture;
        TextAnnotationRGBColor color;
        std::vector<Mark> marks;
        Decision expected;
    };
    const Mark longYellow{"m", yellow, {line(100, 300, 700)}};
    const std::vector<Case> cases = {
        {"exact, same colour", {line(100, 300, 700)}, yellow, {longYellow}, Decision::remove({"m"})},
        {"exact, other colour", {line(100, 300, 700)}, green, {longYellow}, Decision::recolor({"m"})},
        {"middle half, same colour", {line(150, 250, 700)}, yellow, {longYellow}, Decision::alreadyMarked()},
        {"middle half, other colour", {line(150, 250, 700)}, green, {longYellow}, Decision::newMark()},
        {"twice as long again", {line(100, 300, 700), line(100, 500, 686)}, yellow, {longYellow},
         Decision::newMark()},
        {"one mark per line",
         {line(100, 300, 700), line(100, 300, 686)},
         yellow,
         {{"a", yellow, {line(100, 300, 700)}}, {"b", yellow, {line(100, 300, 686)}}},
         Decision::remove({"a", "b"})},
        {"a 1.5 pt graze is ignored",
         {line(100, 300, 700)},
         yellow,
         {longYellow, {"graze", green, {line(298.5, 400, 700)}}},
         Decision::remove({"m"})},
        {"adjacent lines overlapping under half stay apart", {line(100, 300, 707)}, yellow, {longYellow},
         Decision::newMark()},
        {"half the height is the same line", {line(100, 300, 706)}, yellow, {longYellow}, Decision::remove({"m"})},
        {"three lines over a page break",
         {line(100, 300, 100), line(100, 300, 86), line(100, 300, 700, 2)},
         yellow,
         {{"p", yellow, {line(100, 300, 100), line(100, 300, 86), line(100, 300, 700, 2)}}},
         Decision::remove({"p"})},
        {"the same geometry on the wrong page",
         {line(100, 300, 100), line(100, 300, 86), line(100, 300, 700, 1)},
         yellow,
         {{"p", yellow, {line(100, 300, 100), line(100, 300, 86), line(100, 300, 700, 2)}}},
         Decision::newMark()},
        {"no positions", {}, yellow, {longYellow}, Decision::newMark()},
        {"zero width", {line(100, 100, 700)}, yellow, {longYellow}, Decision::newMark()},
        {"no marks", {line(100, 300, 700)}, yellow, {}, Decision::newMark()},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkupRepeat::decide(c.capture, c.color, c.marks), c.expected) << c.name;
}

TEST(MarkupRepeatTests, CoveredLengthCountsTheUnionOfOverlappingSpans) {
    const auto a = MarkupRepeat::lines({line(0, 100, 700)});
    // Two overlapping spans (10..50, 30..60) and one outside the line's x range.
    const auto b = MarkupRepeat::lines({line(10, 50, 700), line(30, 60, 701), line(150, 200, 700)});
    EXPECT_DOUBLE_EQ(MarkupRepeat::coveredLength(a, b), 50);
    EXPECT_DOUBLE_EQ(MarkupRepeat::coveredLength(a, {}), 0);
}

TEST(MarkupRepeatTests, MarksKeepLiveTextMarksOfTheKindOnly) {
    auto make = [](std::string id, AnnotationKind kind, std::vector<AnnotationPosition> positions,
                   std::optional<std::string> quote) {
        TextAnnotation a;
        a.id = std::move(id);
        a.kind = kind;
        a.positions = std::move(positions);
        a.color = yellow;
        a.text = std::move(quote);
        return a;
    };
    const AnnotationPosition tall40{{100, 740}, {300, 700}, 1};
    const AnnotationPosition tall39{{100, 739}, {300, 700}, 1};
    std::vector<TextAnnotation> list = {
        make("text", AnnotationKind::highlight, {line(100, 300, 700)}, "quote"),
        make("area40", AnnotationKind::highlight, {tall40}, "quote"),
        make("tall39", AnnotationKind::highlight, {tall39}, "quote"),
        make("blankQuote", AnnotationKind::highlight, {line(100, 300, 700)}, " \n"),
        make("twoTall", AnnotationKind::highlight, {tall40, tall40}, std::nullopt),
        make("under", AnnotationKind::underline, {line(100, 300, 700)}, std::nullopt),
        make("gone", AnnotationKind::highlight, {line(100, 300, 700)}, "quote"),
        make("deleting", AnnotationKind::highlight, {line(100, 300, 700)}, "quote"),
    };
    list[6].tombstonedAt = TimePoint{};
    auto ids = [](const std::vector<Mark>& marks) {
        std::vector<std::string> out;
        for (const auto& m : marks) out.push_back(m.id);
        return out;
    };
    EXPECT_EQ(ids(MarkupRepeat::marks(AnnotationKind::highlight, list, {"deleting"})),
              (std::vector<std::string>{"text", "tall39", "twoTall"}));
    EXPECT_EQ(ids(MarkupRepeat::marks(AnnotationKind::underline, list, {})), (std::vector<std::string>{"under"}));

    // An area highlight under a capture of the same rectangle never takes part.
    EXPECT_EQ(MarkupRepeat::decide({tall40}, yellow, MarkupRepeat::marks(AnnotationKind::highlight, {list[1]}, {})),
              Decision::newMark());
}

}  // namespace
}  // namespace quillar
