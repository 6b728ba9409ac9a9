#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/foundation/records/DataPrecedes.h"
#include "Quillar/ink/neutral/InkNeutralDateCoding.h"
#include "Quillar/ink/neutral/InkNeutralPaperCard.h"
#include "Quillar/ink/neutral/InkNeutralReadingState.h"
#include "Quillar/ink/placement/InkNeutralStroke.h"
#include "Quillar/ink/placement/ULID.h"

using namespace quillar;

namespace {

TimePoint day(int n) { return TimePoint(std::chrono::hours(24 * (19000 + n))); }

InkNeutralReadingState state(std::int64_t pages, std::vector<std::int64_t> visited, std::optional<std::int64_t> last,
                             TimePoint updatedAt, std::optional<TimePoint> resetAt = {},
                             std::optional<TimePoint> openedAt = {}) {
    return InkNeutralReadingState{.pageCount = pages, .visitedPages = std::move(visited), .lastPageIndex = last,
                                  .lastOpenedAt = openedAt, .resetAt = resetAt, .updatedAt = updatedAt};
}

}  // namespace

TEST(InkNeutralReadingState, MergeFollowsResetThenUpdateThenPages) {
    struct Case {
        const char* name;
        InkNeutralReadingState a, b, expected;
    } cases[] = {
        {"a reset wins whole over a later update", state(10, {1}, 1, day(1), day(1)), state(12, {2}, 2, day(5)),
         state(10, {1}, 1, day(1), day(1))},
        {"the later update leads; other counts keep its own pages, but the later open date",
         state(10, {1}, 1, day(5)), state(12, {2, 3}, 3, day(2), {}, day(4)),
         state(10, {1}, 1, day(5), {}, day(4))},
        {"a leader without a count takes the other's count and visits", state(0, {4}, {}, day(5)),
         state(12, {2, 4}, 2, day(2)), state(12, {2, 4}, 2, day(5))},
        {"the same update: more pages lead", state(0, {4}, 4, day(5)), state(12, {2}, 2, day(5)),
         state(12, {2}, 2, day(5))},
        {"the same update and count: visits join", state(12, {1, 2}, 2, day(5)), state(12, {2, 3}, 3, day(5)),
         state(12, {1, 2, 3}, 2, day(5))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.merged(c.b), c.expected) << c.name;
    }
}

TEST(InkNeutralPaperCard, MergeIsSymmetricAndPrefersTheLaterCard) {
    InkNeutralPaperCard x{.fields = {{"question", {{"Why?", {1}}}}}, .modelID = "m-1", .madeAt = day(1)};
    InkNeutralPaperCard y = x;
    y.modelID = "m-2";
    InkNeutralPaperCard later = x;
    later.madeAt = day(2);

    EXPECT_EQ(InkNeutralPaperCard::merge(x, x), x);
    EXPECT_EQ(InkNeutralPaperCard::merge(x, std::nullopt), x);
    EXPECT_EQ(InkNeutralPaperCard::merge(std::nullopt, y), y);
    EXPECT_EQ(InkNeutralPaperCard::merge(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(InkNeutralPaperCard::merge(later, y), later);
    EXPECT_EQ(InkNeutralPaperCard::merge(y, later), later);
    EXPECT_EQ(InkNeutralPaperCard::merge(x, y), InkNeutralPaperCard::merge(y, x));
    EXPECT_EQ(InkNeutralPaperCard::merge(x, y), x) << "\"m-1\" sorts before \"m-2\"";
}

TEST(InkNeutralStroke, ContentKeyIsTotal) {
    InkNeutralStroke stroke{.color = "#000000ff", .width = 2, .points = {{1.234, 5.678}, {1.5, 2.25}}};
    EXPECT_EQ(stroke.contentKey(), "pen|#000000ff|200|123,568;150,225;");
    EXPECT_TRUE(stroke.hasKeyableValues());

    const double inf = std::numeric_limits<double>::infinity();
    InkNeutralStroke wild{.tool = InkNeutralStroke::Tool::pencil, .color = "#ff0000ff", .width = inf,
                          .points = {{std::nan(""), -1e300}, {-0.005, 1e10}}};
    EXPECT_EQ(wild.contentKey(), "pencil|#ff0000ff|1000000000000|0,-1000000000000;-1,1000000000000;");
    EXPECT_FALSE(wild.hasKeyableValues());
    wild.width = 1;
    wild.points = {{-1e10, 1e10}};
    EXPECT_TRUE(wild.hasKeyableValues()) << "1e10 itself still keys exactly";
}

TEST(ULID, RecognisesIdsAndReadsTheirTime) {
    EXPECT_TRUE(isULID("01HZX0000000000000000000AB"));
    EXPECT_EQ(ulidDate("00000000000000000000000000"), TimePoint());
    EXPECT_FALSE(isULID("01hzx0000000000000000000ab"));
    EXPECT_EQ(ulidDate("01hzx0000000000000000000ab"), std::nullopt) << "lower case is not in the alphabet";
    EXPECT_FALSE(isULID("0000000000000000000000000"));
    EXPECT_FALSE(isULID("0000000000000000000000000U"));
    EXPECT_EQ(ulidDate("7ZZZZZZZZZZZZZZZZZZZZZZZZZ"), TimePoint::max()) << "past the clock's range: its far end";
    EXPECT_EQ(ulidDate("80000000000000000000000000"), std::nullopt) << "more than 48 bits of time";
    const TimePoint made = TimePoint(std::chrono::milliseconds(1714566896123));
    EXPECT_EQ(ulidDate(makeULID(made)), made);
}

TEST(InkNeutralDateCoding, WholeSecondsWithinTheClocksRangeAndItsEnds) {
    struct Case {
        const char* text;
        std::optional<TimePoint> date;
    } cases[] = {
        {"1970-01-01T00:00:00Z", TimePoint()},
        {"1970-01-01T02:00:00+02:00", TimePoint()},
        {"1969-12-31T19:00:00-05:00", TimePoint()},
        {"0001-01-01T00:00:00Z", InkNeutralDateCoding::distantPast()},
        {"1500-06-01T00:00:00Z", InkNeutralDateCoding::distantPast()},
        {"9999-12-31T23:59:59Z", InkNeutralDateCoding::distantFuture()},
        {"2024-05-01T12:34:56.5Z", std::nullopt},
        {"2024-05-01T12:34:56", std::nullopt},
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"2024-05-01 12:34:56Z", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(InkNeutralDateCoding::parse(c.text), c.date) << c.text;
    EXPECT_EQ(InkNeutralDateCoding::format(InkNeutralDateCoding::distantPast()), "0001-01-01T00:00:00Z");
    EXPECT_EQ(InkNeutralDateCoding::format(TimePoint::min()), "0001-01-01T00:00:00Z");
    EXPECT_EQ(InkNeutralDateCoding::format(TimePoint(std::chrono::milliseconds(1500))), "1970-01-01T00:00:01Z");
    const TimePoint future = InkNeutralDateCoding::distantFuture();
    EXPECT_EQ(InkNeutralDateCoding::parse(InkNeutralDateCoding::format(future)), future);
}

TEST(DataPrecedes, ComparesUnsignedBytesWithPrefixesFirst) {
    EXPECT_TRUE(dataPrecedes("", "a"));
    EXPECT_TRUE(dataPrecedes("ab", "abc"));
    EXPECT_FALSE(dataPrecedes("abc", "abc"));
    EXPECT_TRUE(dataPrecedes("a", "\xc3\xa9"));
    EXPECT_FALSE(dataPrecedes("\xc3\xa9", "z"));
}
