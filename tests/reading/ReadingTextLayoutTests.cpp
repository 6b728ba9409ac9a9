#include <gtest/gtest.h>

#include "Quillar/reading/text/ReadingTextLayout.h"

namespace quillar {
namespace {

ReadingTextLayout::Line line(std::size_t location, std::size_t length, double top, std::vector<double> charX) {
    return {{location, length}, Rect(0, top, 200, 14), std::move(charX)};
}

TEST(ReadingTextLayout, PositionForDisplayOffset) {
    // Two lines "abc" and "de" with a separator at 3 that no line shows.
    const ReadingTextLayout layout{{line(0, 3, 0, {0, 7, 14}), line(4, 2, 20, {0, 8})}};
    struct Case {
        std::int64_t offset;
        std::optional<Point> position;
    } cases[] = {
        {0, Point{0, 0}},   {2, Point{14, 0}},  {3, Point{0, 20}},  // the separator: the next line's start
        {5, Point{8, 20}},  {6, Point{8, 20}},  {99, Point{8, 20}},  // past every line: the last character
    };
    for (const auto& c : cases) EXPECT_EQ(layout.position(c.offset), c.position) << c.offset;

    // A line with fewer positions than characters gives its last one; no positions, or no lines, give none.
    EXPECT_EQ((ReadingTextLayout{{line(0, 5, 3, {1, 2})}}.position(4)), (Point{2, 3}));
    EXPECT_EQ((ReadingTextLayout{{line(0, 5, 3, {})}}.position(1)), std::nullopt);
    EXPECT_EQ(ReadingTextLayout{}.position(0), std::nullopt);
}

}  // namespace
}  // namespace quillar
