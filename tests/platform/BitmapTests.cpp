#include "Platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <limits>

using quillar::platform::Bitmap;

TEST(Bitmap, SidesAreWorkedOutInDoubleAndBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double length;
        std::optional<int> side;
    } cases[] = {
        {612 * 3.0, 1836}, {792 * 3.0, 2376}, {2000 * 2.0, 4000}, {0.5, 1}, {1224.5, 1225},
        {32767.4, 32767}, {32767.5, std::nullopt}, {1e30 * 1.5, std::nullopt},
        {0.49, std::nullopt}, {0, std::nullopt}, {-3, std::nullopt}, {nan, std::nullopt}, {inf, std::nullopt},
        {-inf, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Bitmap::side(c.length), c.side) << c.length;
}

TEST(Bitmap, RowsArePackedForEachFormat) {
    struct Case {
        Bitmap::Format format;
        std::size_t bytesPerPixel;
    } cases[] = {{Bitmap::Format::grey8, 1}, {Bitmap::Format::rgb8, 3}, {Bitmap::Format::bgrx8, 4}};
    for (const auto& c : cases) {
        Bitmap bitmap{c.format, 5, 2, std::vector<std::uint8_t>(5 * 2 * c.bytesPerPixel)};
        EXPECT_EQ(bitmap.bytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(bitmap.bytesPerRow(), 5 * c.bytesPerPixel);
        EXPECT_EQ(bitmap.row(1) - bitmap.row(0), static_cast<std::ptrdiff_t>(5 * c.bytesPerPixel));
    }
}
