#include <gtest/gtest.h>

#include <algorithm>

#include "Quillar/structure/legacy/ShippedStructure11/records/LegacyStableSort.h"
#include "Quillar/structure/legacy/ShippedStructure11/lines/LineListOperations.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

Line line(std::string text, double left, double top, double right, double bottom, double fontSize = 10) {
    Line l;
    l.text = std::move(text);
    l.quad = AnnotationPosition{{left, top}, {right, bottom}, 1};
    l.fontSize = fontSize;
    return l;
}

std::vector<std::string> texts(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(LegacyLineListOperations, RemovingLines) {
    std::vector<Line> lines{line("a", 0, 0, 0, 0), line("b", 0, 0, 0, 0), line("c", 0, 0, 0, 0)};
    EXPECT_EQ(texts(removeLinesAtIndexes(lines, {0, 2})), Texts({"b"}));
    EXPECT_EQ(texts(removeLinesAtIndexes(lines, {})), Texts({"a", "b", "c"}));
    auto pages = removeLinesPerPage({lines, lines, lines}, {{1}, {}});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(texts(pages[0]), Texts({"a", "c"}));
    EXPECT_TRUE(containsPrivateUseOrReplacement(u"x\uFFFD"));
    EXPECT_TRUE(containsPrivateUseOrReplacement(u"\uE000"));
    EXPECT_FALSE(containsPrivateUseOrReplacement(u"\uF900"));
}

TEST(LegacyLineListOperations, SortsAreStable) {
    std::vector<Line> lines{line("low", 0, 100, 10, 90), line("high", 50, 200, 60, 190), line("low2", 20, 100, 30, 90)};
    sortLinesTopDown(lines);
    EXPECT_EQ(texts(lines), Texts({"high", "low", "low2"}));
    sortLinesLeftToRight(lines);
    EXPECT_EQ(texts(lines), Texts({"low", "low2", "high"}));
    std::vector<DocumentInlineMathSpan> spans{{5, 1, {}, 0, false}, {2, 1, {}, 0, false}, {5, 2, {}, 0, false}};
    sortSpansByOffset(spans);
    EXPECT_EQ(spans[0].blockTextOffset, 2);
    EXPECT_EQ(spans[1].utf16Length, 1);
}

TEST(LegacyLineListOperations, ColumnSortTolerance) {
    std::vector<Line> near{line("lower", 100, 100, 200, 90), line("upper", 101.5, 200, 200, 190)};
    sortLinesByColumn(near);
    EXPECT_EQ(texts(near), Texts({"upper", "lower"}));
    std::vector<Line> apart{line("right", 102.5, 200, 200, 190), line("left", 100, 100, 200, 90)};
    sortLinesByColumn(apart);
    EXPECT_EQ(texts(apart), Texts({"left", "right"}));
}

TEST(LegacyLineListOperations, IntransitiveColumnSortIsBoundedAndRepeatable) {
    std::vector<Line> lines;
    for (int i = 0; i < 500; ++i)
        lines.push_back(line(std::to_string(i), 1.5 * ((i * 37) % 500), (i * 91) % 700, 600, 0));
    auto first = lines, second = lines;
    sortLinesByColumn(first);
    sortLinesByColumn(second);
    EXPECT_EQ(texts(first), texts(second));
    auto sortedInput = texts(lines), sortedOutput = texts(first);
    std::sort(sortedInput.begin(), sortedInput.end());
    std::sort(sortedOutput.begin(), sortedOutput.end());
    EXPECT_EQ(sortedInput, sortedOutput);  // a permutation: nothing lost or doubled
}

TEST(LegacyLineListOperations, OwnSortIsStableOverLongInput) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 1000; ++i) pairs.emplace_back((i * 7919) % 13, i);
    legacyStableSort(pairs, [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));  // equal keys keep their input order
    legacyStableSort(pairs, [](const auto&, const auto&) { return true; });  // an order that always answers yes
    EXPECT_EQ(pairs.size(), 1000u);
}

TEST(LegacyLineListOperations, AppendColumns) {
    std::vector<Line> pending{line("r-low", 300, 100, 300, 90), line("l-low", 50, 100, 150, 90),
                              line("l-high", 50, 200, 150, 190), line("r-high", 280, 200, 400, 190)};
    std::vector<Line> output{line("before", 0, 0, 0, 0)};
    appendColumns(pending, output, false, 300);  // a centre at exactly 300 is in the right column
    EXPECT_EQ(texts(output), Texts({"before", "l-high", "l-low", "r-high", "r-low"}));
    EXPECT_TRUE(pending.empty());
    pending = {line("l", 0, 10, 10, 0), line("r", 400, 10, 410, 0)};
    output.clear();
    appendColumns(pending, output, true, 300);
    EXPECT_EQ(texts(output), Texts({"r", "l"}));
}

TEST(LegacyLineListOperations, NeighbourhoodAndEdges) {
    const Line anchor = line("anchor", 0, 500, 100, 490, 10);
    // Vertical centres 487 (1.3 font sizes below the top) and 486.9 (1.31).
    std::vector<Line> lines{line("in", 0, 488, 50, 486), line("out", 0, 487.9, 50, 485.9),
                            line("below", 0, 498, 50, 496), line("beside", 60, 300, 80, 296),
                            line("cand", 10, 305, 50, 295)};
    EXPECT_TRUE(isWithinNeighbourBand(0, {anchor}, {}, lines));
    EXPECT_FALSE(isWithinNeighbourBand(1, {anchor}, {}, lines));
    EXPECT_TRUE(isWithinNeighbourBand(3, {}, {3, 4}, lines));
    EXPECT_FALSE(isWithinNeighbourBand(4, {}, {3, 4}, lines));
    EXPECT_TRUE(higherLineFirst(2, 3, lines));
    EXPECT_FALSE(higherLineFirst(3, 2, lines));
    EXPECT_EQ(lineColumnEdge(3, lines, {0, 57, 200}), 57);  // 60 + 3 reaches back to 57, not 200
    EXPECT_EQ(lineColumnEdge(3, lines, {70, 200}), 70);     // none is near enough: the first
    EXPECT_EQ(countsAboveTwo(std::map<double, std::int64_t>{{9, 2}, {10, 3}}),
              (std::map<double, std::int64_t>{{10, 3}}));
}

TEST(LegacyLineListOperations, OutlineSteps) {
    HeadingEntry numbered{12, 2, DocumentOutlineNode{"h", "T", 0, {}, {}, {}}};
    EXPECT_EQ(headingEntryLevel(numbered, {{12, 1}}).first, 2);
    HeadingEntry sized{12, std::nullopt, numbered.node};
    EXPECT_EQ(headingEntryLevel(sized, {{12, 1}}).first, 1);
    EXPECT_EQ(headingEntryLevel(sized, {}).first, 0);
    EXPECT_EQ(headingEntryLevel(sized, {}).second, numbered.node);

    std::vector<DocumentOutlineNode> stack{{"a", "", 0, {}, {}, {}}, {"b", "", 1, {}, {}, {}}, {"c", "", 2, {}, {}, {}}};
    std::vector<DocumentOutlineNode> roots;
    closeOutlineLevels(0, stack, roots);
    EXPECT_TRUE(stack.empty());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].id, "a");
    ASSERT_EQ(roots[0].children.size(), 1u);
    EXPECT_EQ(roots[0].children[0].id, "b");
    EXPECT_EQ(roots[0].children[0].children[0].id, "c");
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
