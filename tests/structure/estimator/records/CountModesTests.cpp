#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Quillar/structure/estimator/records/CountModes.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

TEST(CountModes, TiesGoToTheLargerKey) {
    EXPECT_EQ(estimator::modeSize({{10, 5}, {12, 5}}), 12);
    EXPECT_EQ(estimator::modeSize({{10, 6}, {12, 5}}), 10);
    EXPECT_EQ(estimator::modeSize({{9.5, 1}}), 9.5);
    EXPECT_FALSE(estimator::modeSize({}));
    EXPECT_EQ(estimator::modeSize({{std::numeric_limits<double>::quiet_NaN(), 9}}), std::nullopt);

    EXPECT_EQ(estimator::modeName({{"A", 3}, {"B", 3}}), "B");
    EXPECT_EQ(estimator::modeName({{"Zapf", 2}, {"\xC3\x89lan", 2}}), "\xC3\x89lan") << "by bytes, not by letters";
    EXPECT_FALSE(estimator::modeName({}));

    EXPECT_EQ(estimator::modeInt({{1, 2}, {3, 2}, {2, 1}}), 3);
    EXPECT_EQ(estimator::modeInt({{-4, 7}, {3, 2}}), -4);
}

TEST(CountModes, SmallMapsFollowKeyOrder) {
    std::map<std::int64_t, std::pair<std::string, int>> values{{3, {"c", 0}}, {1, {"a", 0}}, {2, {"b", 0}}};
    EXPECT_EQ(estimator::firstOfValues(values), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(estimator::pageParities(std::map<std::string, std::int64_t>{{"x", 4}, {"y", 7}}),
              (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(estimator::tripledSizes({4, 1}), (std::vector<double>{3, 12}));

    std::vector<std::tuple<std::int64_t, char>> records{{2, 'a'}, {1, 'b'}, {2, 'c'}};
    estimator::sortRecordsByFirstIndex(records);
    EXPECT_EQ(estimator::firstFields(records), (std::vector<std::int64_t>{1, 2, 2}));
    EXPECT_EQ(std::get<1>(records[1]), 'a');
}

TEST(CountModes, LevelsBySize) {
    using Entry = estimator::SizedOutlineEntry<std::string>;
    std::vector<Entry> entries{{14, std::nullopt, "fourteen"}, {12, 1, "own level"}, {10, std::nullopt, "unknown size"}};
    auto levels = estimator::levelsBySize(entries, {{14, 2}, {12, 3}});
    EXPECT_EQ(levels, (std::vector<std::pair<std::int64_t, std::string>>{
                          {2, "fourteen"}, {1, "own level"}, {0, "unknown size"}}));
    EXPECT_EQ(estimator::levelsBySize(entries, {})[0].first, 0);
}

}  // namespace
}  // namespace quillar
