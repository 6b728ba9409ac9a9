#include <gtest/gtest.h>

#include "Quillar/annotations/PageAnnotationMark.h"

namespace quillar {
namespace {

using Color = TextAnnotationRGBColor;
const Color yellow{255, 230, 0}, red{244, 67, 54}, blue{100, 181, 246}, green{191, 228, 187}, black{0, 0, 0};

TextAnnotation on(std::vector<std::int64_t> pages, Color color) {
    TextAnnotation a;
    a.color = color;
    for (auto page : pages) a.positions.push_back({Point{0, 10}, Point{10, 0}, page});
    return a;
}

TEST(PageAnnotationMarkTests, CountsByPage) {
    std::vector<TextAnnotation> annotations;
    for (int i = 0; i < 4; ++i) annotations.push_back(on({6}, yellow));
    annotations.push_back(on({6}, red));
    annotations.push_back(on({6, 6}, red));  // two rectangles on one page count once
    annotations.push_back(on({6}, blue));
    annotations.push_back(on({6}, blue));
    annotations.push_back(on({6}, green));
    annotations.push_back(on({0}, green));     // page 0 counts as the first page
    annotations.push_back(on({1, 2}, black));  // once on each page it spans
    annotations.push_back(on({}, black));      // no rectangle, no count
    auto tombstone = on({2}, red);
    tombstone.tombstonedAt = TimePoint();
    annotations.push_back(tombstone);  // the caller decides what is counted

    const auto marks = annotationCountsByPage(annotations);
    EXPECT_EQ(marks, (std::vector<PageAnnotationMark>{{0, 2, {black, green}},
                                                      {1, 2, {black, red}},
                                                      {5, 9, {yellow, blue, red}}}));
    EXPECT_TRUE(annotationCountsByPage({}).empty());
}

TEST(PageAnnotationMarkTests, MergeAndNormalize) {
    const std::vector<PageAnnotationMark> text{{2, 1, {red}}};
    const std::vector<PageAnnotationMark> ink{{2, 3, {blue, red, green, black}}, {0, 1, {black}}};
    EXPECT_EQ(mergePageMarks(text, ink),
              (std::vector<PageAnnotationMark>{{0, 1, {black}}, {2, 4, {red, blue, green}}}));
    // A page only the second list has keeps all its colours.
    EXPECT_EQ(mergePageMarks({}, ink),
              (std::vector<PageAnnotationMark>{{0, 1, {black}}, {2, 3, {blue, red, green, black}}}));

    EXPECT_TRUE(normalizedPageMarks({}).empty());
    EXPECT_TRUE(normalizedPageMarks({{1, 0, {red}}, {2, -1, {}}}).empty());
    EXPECT_EQ(normalizedPageMarks({{4, 2, {red, blue, green, black}}, {1, 1, {red}}, {1, 5, {blue}}, {3, 0, {}}}),
              (std::vector<PageAnnotationMark>{{1, 1, {red}}, {1, 5, {blue}}, {4, 2, {red, blue, green}}}));
}

}  // namespace
}  // namespace quillar
