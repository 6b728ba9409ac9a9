#include <gtest/gtest.h>

#include "Quillar/reading/ReadingInkSpace.h"

using namespace quillar;
using namespace quillar::platform::ink;

TEST(ReadingInkSpace, RawTexts) {
    const std::pair<ReadingInkSpace, const char*> cases[] = {
        {ReadingInkSpace::row, "row"}, {ReadingInkSpace::textFixed, "text2"}, {ReadingInkSpace::textScaled, "text3"}};
    for (const auto& [space, text] : cases) {
        EXPECT_EQ(rawValue(space), text);
        EXPECT_EQ(enumFromRawValue(std::type_identity<ReadingInkSpace>{}, text), space);
    }
    for (const char* other : {"textFixed", "text", "Row", ""})
        EXPECT_EQ(enumFromRawValue(std::type_identity<ReadingInkSpace>{}, other), std::nullopt) << other;
}

TEST(ReadingInkSpace, OffsetSpaceStrokesStartAtThreeThousand) {
    auto stroke = [](std::vector<double> xs, platform::Affine transform = {}) {
        std::vector<StrokePoint> points;
        for (double x : xs) {
            StrokePoint point;
            point.location = {x, 5};
            points.push_back(point);
        }
        return Stroke({InkType::pen, {}}, StrokePath(std::move(points)), transform);
    };
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        bool offset;
    } cases[] = {
        {"no strokes", {}, false},
        {"a stroke starting at 3000", {stroke({10, 20}), stroke({3000, 10})}, true},
        {"a single point at 5000", {stroke({5000})}, false},
        {"only a later point past 3000", {stroke({2999.5, 4000})}, false},
        {"moved there by its transform only", {stroke({10, 20}, platform::Affine::translation(5000, 0))}, false},
        {"stored there, moved back by its transform", {stroke({3100, 3200}, platform::Affine::translation(-3100, 0))},
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(drawingHasOffsetSpaceStrokes(Drawing(c.strokes)), c.offset) << c.name;
}
