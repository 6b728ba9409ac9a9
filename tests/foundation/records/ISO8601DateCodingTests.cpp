#include "Quillar/foundation/records/ISO8601DateCoding.h"

#include <gtest/gtest.h>

namespace quillar {

TEST(ISO8601DateCoding, ReadsZuluAndOffsetsButNoDateTheClockCannotHold) {
    auto zulu = ISO8601DateCoding::parse("2023-11-14T22:13:20Z");
    ASSERT_TRUE(zulu);
    EXPECT_EQ(ISO8601DateCoding::format(*zulu), "2023-11-14T22:13:20Z");
    EXPECT_EQ(ISO8601DateCoding::parse("2023-11-15T00:13:20+02:00"), zulu);
    // Beyond the clock's range the nanosecond count would wrap into another date.
    for (const char* text : {"9999-12-31T23:59:59Z", "2263-01-01T00:00:00Z", "1600-01-01T00:00:00Z", "0000-01-01T00:00:00Z"})
        EXPECT_FALSE(ISO8601DateCoding::parse(text)) << text;
    EXPECT_TRUE(ISO8601DateCoding::parse("2261-12-31T00:00:00Z"));
}

}  // namespace quillar
