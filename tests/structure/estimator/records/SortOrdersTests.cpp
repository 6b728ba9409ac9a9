#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

estimator::Line lineAt(double x0, double top, std::u16string text = u"") {
    estimator::Line line;
    line.text = std::move(text);
    line.quad = {{x0, top}, {x0 + 50, top - 10}, 1};
    return line;
}

std::vector<std::u16string> texts(const std::vector<estimator::Line>& lines) {
    std::vector<std::u16string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

TEST(SortOrders, LineOrders) {
    // Order 2: within 2 points the higher line first, beyond that the left one.
    std::vector<estimator::Line> lines{lineAt(101.5, 500, u"low"), lineAt(100, 600, u"high")};
    estimator::sortLeftToRight(lines);
    EXPECT_EQ(texts(lines), (std::vector<std::u16string>{u"high", u"low"}));
    lines = {lineAt(103, 600, u"right"), lineAt(100, 500, u"left")};
    estimator::sortLeftToRight(lines);
    EXPECT_EQ(texts(lines), (std::vector<std::u16string>{u"left", u"right"}));

    // Order 1: higher first, then left first; lines that tie keep their order.
    lines = {lineAt(80, 500, u"b"), lineAt(80, 500, u"c"), lineAt(200, 600, u"a2"), lineAt(60, 600, u"a1")};
    estimator::sortTopDown(lines);
    EXPECT_EQ(texts(lines), (std::vector<std::u16string>{u"a1", u"a2", u"b", u"c"}));

    // Order 3: the right one of two lines at one height first.
    std::vector<std::pair<estimator::Line, bool>> flagged{{lineAt(60, 500, u"left"), true},
                                                          {lineAt(300, 500, u"right"), false}};
    estimator::stableSort(flagged, estimator::topDownRightToLeftOrder<bool>);
    EXPECT_EQ(flagged[0].first.text, u"right");
}

TEST(SortOrders, RecordSortsKeepTiesInInputOrder) {
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs{{2, 9}, {1, 5}, {2, 1}};
    estimator::sortPairsByFirst(pairs);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 5}, {2, 9}, {2, 1}}));

    std::vector<std::pair<double, std::vector<std::int64_t>>> groups{{12, {1}}, {9.5, {2}}, {12, {3}}};
    estimator::sortSizeGroupsBySize(groups);
    EXPECT_EQ(groups[0].second, std::vector<std::int64_t>{2});
    EXPECT_EQ(groups[1].second, std::vector<std::int64_t>{1});

    std::vector<std::tuple<std::int64_t, char>> records{{2, 'a'}, {1, 'b'}, {2, 'c'}};
    estimator::sortRecordsByFirstIndex(records);
    EXPECT_EQ(records, (std::vector<std::tuple<std::int64_t, char>>{{1, 'b'}, {2, 'a'}, {2, 'c'}}));

    struct Named {
        double value;
        std::string name;
    };
    std::vector<Named> named{{3.5, "x"}, {-1, "y"}, {3.5, "z"}};
    estimator::sortRecordsByFirstValue(named, [](const Named& n) { return n.value; });
    EXPECT_EQ(named[0].name + named[1].name + named[2].name, "yxz");

    std::vector<std::tuple<std::int64_t, std::int64_t, double, char>> keyed{
        {1, 2, 5.0, 'a'}, {1, 1, 9.0, 'b'}, {0, 7, 1.0, 'c'}, {1, 2, 4.0, 'd'}, {1, 2, 5.0, 'e'}};
    estimator::stableSort(keyed, estimator::indexIndexValueOrder<std::tuple<std::int64_t, std::int64_t, double, char>>);
    std::string order;
    for (const auto& k : keyed) order += std::get<3>(k);
    EXPECT_EQ(order, "cbdae");
}

// Values with a tag of their input position, to see stability.
using Tagged = std::pair<int, int>;

TEST(SortOrders, MatchesStdStableSortUnderStrictOrders) {
    std::mt19937 random(13);
    auto byValue = [](const Tagged& a, const Tagged& b) { return a.first < b.first; };
    for (int size : {0, 1, 2, 31, 63, 64, 65, 100, 257, 1000, 5000}) {
        for (int range : {3, 1000}) {
            std::vector<Tagged> input;
            std::uniform_int_distribution<int> value(0, range);
            for (int i = 0; i < size; ++i) input.push_back({value(random), i});
            // Plant ascending and descending stretches so that natural runs occur.
            if (size > 200) {
                std::sort(input.begin() + 10, input.begin() + 150, byValue);
                std::sort(input.begin() + 160, input.end() - 20, [&](auto& a, auto& b) { return byValue(b, a); });
            }
            auto expected = input;
            std::stable_sort(expected.begin(), expected.end(), byValue);
            estimator::stableSort(input, byValue);
            EXPECT_EQ(input, expected) << size << " " << range;
        }
    }
}

TEST(SortOrders, LeavesSortedInputUntouched) {
    // Each line sits 1.5 points right of and 1 point below the one before: every neighbouring pair is in column
    // order, so the input is one run and nothing may move.
    std::vector<estimator::Line> lines;
    for (int i = 0; i < 300; ++i) lines.push_back(lineAt(100 + 1.5 * i, 700 - i, utf16(std::to_string(i))));
    auto expected = texts(lines);
    int calls = 0;
    estimator::stableSort(lines, [&](const estimator::Line& a, const estimator::Line& b) {
        ++calls;
        return estimator::leftToRightOrder(a, b);
    });
    EXPECT_EQ(texts(lines), expected);
    EXPECT_EQ(calls, 299) << "one pass over the single run";
}

TEST(SortOrders, CyclicColumnOrderStaysInsideTheRange) {
    // x0 of 0, 1.5 and 3 repeated: 0 ≈ 1.5 ≈ 3 but 0 < 3, so the order has cycles. The range sits between guard
    // lines (tag −1) that the sort must never show the order nor move.
    constexpr int guards = 8;
    for (int size : {3, 64, 65, 200, 1000}) {
        std::mt19937 random(size);
        std::vector<estimator::Line> lines;
        for (int i = 0; i < guards; ++i) lines.push_back(lineAt(-50, 2000));
        for (int i = 0; i < size; ++i) lines.push_back(lineAt(1.5 * (i % 3), double(random() % 1000)));
        for (int i = 0; i < guards; ++i) lines.push_back(lineAt(5000, -2000));
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i].startCharacterIndex = i < guards || i >= std::size_t(guards + size) ? -1 : std::int64_t(i - guards);
        struct Small {
            double x0, top;
            std::int64_t tag;
        };
        std::vector<Small> small;
        for (int i = 0; i < size; ++i) {
            const auto& line = lines[std::size_t(guards + i)];
            small.push_back({line.left(), line.top(), line.startCharacterIndex});
        }
        bool sawGuard = false;
        estimator::stableSort(lines.begin() + guards, lines.end() - guards,
                              [&](const estimator::Line& a, const estimator::Line& b) {
                                  if (a.startCharacterIndex < 0 || b.startCharacterIndex < 0) sawGuard = true;
                                  return estimator::leftToRightOrder(a, b);
                              });
        EXPECT_FALSE(sawGuard) << size;
        std::vector<std::int64_t> tags;
        for (const auto& line : lines) tags.push_back(line.startCharacterIndex);
        EXPECT_TRUE(std::all_of(tags.begin(), tags.begin() + guards, [](auto t) { return t == -1; }));
        EXPECT_TRUE(std::all_of(tags.end() - guards, tags.end(), [](auto t) { return t == -1; }));
        std::vector<std::int64_t> inside(tags.begin() + guards, tags.end() - guards);

        // Lines are sorted through their positions, small values in place: both give the same permutation.
        estimator::stableSort(small, [](const Small& a, const Small& b) {
            if (std::abs(a.x0 - b.x0) > 2) return a.x0 < b.x0;
            return a.top > b.top;
        });
        for (int i = 0; i < size; ++i) ASSERT_EQ(small[std::size_t(i)].tag, inside[std::size_t(i)]) << size;

        std::sort(inside.begin(), inside.end());
        for (int i = 0; i < size; ++i) ASSERT_EQ(inside[std::size_t(i)], i) << "a permutation of the input";
    }
}

}  // namespace
}  // namespace quillar
