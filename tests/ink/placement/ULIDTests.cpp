#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "Quillar/ink/placement/ULID.h"

using namespace quillar;

namespace {

TimePoint atMilliseconds(std::int64_t ms) { return TimePoint(std::chrono::milliseconds(ms)); }

// Hands out the given random parts in turn.
ULIDGenerator::RandomSource randomParts(std::vector<ULIDRandomPart> parts) {
    auto next = std::make_shared<std::size_t>(0);
    return [parts = std::move(parts), next] { return parts[(*next)++ % parts.size()]; };
}

}  // namespace

TEST(ULID, EncodesTimeAndRandomPartInCrockfordBase32) {
    struct Case {
        std::uint64_t milliseconds;
        ULIDRandomPart random;
        const char* text;
    } cases[] = {
        {0, {}, "00000000000000000000000000"},
        {0xFFFFFFFFFFFFull, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, "7ZZZZZZZZZZZZZZZZZZZZZZZZZ"},
        {1, {}, "00000000010000000000000000"},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "00000000000000000000000001"},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 31}, "0000000000000000000000000Z"},
        // Only the low 48 bits of the time are written.
        {(1ull << 48) + 5, {}, "00000000050000000000000000"},
        {1469918176385ull, {}, "01ARYZ6S410000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(encodeULID(c.milliseconds, c.random), c.text) << c.text;
}

TEST(ULID, IdsOfOneMillisecondCountUpFromTheFirst) {
    ULIDGenerator generator(randomParts({{0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0xFE},
                                         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
                                         {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}}));
    const auto t = atMilliseconds(1714566896123) + std::chrono::microseconds(400);
    EXPECT_EQ(generator.make(t), encodeULID(1714566896123, {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0xFE}));
    EXPECT_EQ(generator.make(t + std::chrono::microseconds(500)),
              encodeULID(1714566896123, {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0xFF}));
    // The carry runs into the byte before.
    EXPECT_EQ(generator.make(t), encodeULID(1714566896123, {0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00}));
    // Another millisecond draws afresh; all ones wrap to all zeros.
    EXPECT_EQ(generator.make(t + std::chrono::milliseconds(1)), encodeULID(1714566896124, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(generator.make(atMilliseconds(7)), encodeULID(7, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(generator.make(atMilliseconds(7)), encodeULID(7, {}));
}

TEST(ULID, TimesBefore1970CountAsZero) {
    ULIDGenerator generator(randomParts({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));
    EXPECT_EQ(generator.make(atMilliseconds(-86400000)).substr(0, 10), "0000000000");
    EXPECT_EQ(generator.make(TimePoint(std::chrono::nanoseconds(-1))), encodeULID(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
}

TEST(ULID, TheSharedGeneratorCountsUpWithinAMillisecond) {
    const auto t = atMilliseconds(1714566896000);
    auto first = makeULID(t), second = makeULID(t);
    ASSERT_EQ(first.size(), 26u);
    EXPECT_EQ(first.substr(0, 10), second.substr(0, 10));
    EXPECT_LT(first, second);
    // The second is the first plus one in its last character, or with a carry into the ones before.
    std::string expected = first;
    static const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (int i = 25; i >= 10; --i) {
        auto digit = alphabet.find(expected[i]);
        expected[i] = alphabet[(digit + 1) % 32];
        if (digit != 31) break;
    }
    EXPECT_EQ(second, expected);
}

TEST(ULID, ThreadsGetDistinctIds) {
    const auto t = atMilliseconds(1714566897000);
    std::vector<std::vector<std::string>> made(4);
    std::vector<std::thread> threads;
    for (auto& ids : made)
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < 500; ++i) ids.push_back(makeULID(t));
        });
    for (auto& thread : threads) thread.join();
    std::set<std::string> all;
    for (const auto& ids : made) {
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        all.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(all.size(), 2000u);
}
