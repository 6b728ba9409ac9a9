#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "Platform/ink/DrawingDecodeError.h"
#include "tests/ink/drawing/FixtureDrawing.h"

using namespace quillar;
using namespace quillar::platform::ink;
using Code = DrawingDecodeError::Code;

namespace {

const char* const fixturePath = QUILLAR_TEST_FIXTURES "/ink/drawing-v1.qink";

std::string fixtureBytes() {
    std::ifstream in(fixturePath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<Code> decodeError(std::string_view bytes) {
    try {
        Drawing::decode(bytes);
    } catch (const DrawingDecodeError& error) {
        return error.code();
    }
    return std::nullopt;
}

template <class T>
void overwrite(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Offsets in the fixture: the header, then the first stroke (rotated, no mask, 3 points), then the masked one.
constexpr std::size_t strokeCountAt = 8;
constexpr std::size_t firstStroke = 12;
constexpr std::size_t colourAt = firstStroke + 1;
constexpr std::size_t transformAt = colourAt + 16;
constexpr std::size_t dateAt = transformAt + 48;
constexpr std::size_t maskFlagAt = dateAt + 8;
constexpr std::size_t pointCountAt = maskFlagAt + 1;
constexpr std::size_t firstPoint = pointCountAt + 4;
constexpr std::size_t secondStroke = firstPoint + 3 * 60;
constexpr std::size_t maskElementCountAt = secondStroke + 1 + 16 + 48 + 8 + 1;
constexpr std::size_t firstVerbAt = maskElementCountAt + 4;

}  // namespace

TEST(DrawingCodec, FixtureIsTheEncodingOfItsDrawingAndRoundTrips) {
    const std::string stored = fixtureBytes();
    ASSERT_FALSE(stored.empty()) << fixturePath;
    const Drawing drawing = inkfixture::drawing();
    // The format is stored in page files, backups and archives: the bytes of this drawing must never change.
    EXPECT_EQ(drawing.encode(), stored);
    const Drawing decoded = Drawing::decode(stored);
    EXPECT_EQ(decoded, drawing);
    EXPECT_EQ(decoded.encode(), stored);
    ASSERT_EQ(decoded.strokes().size(), 6u);
    for (std::size_t i = 0; i < decoded.strokes().size(); ++i)
        EXPECT_EQ(decoded.strokes()[i].renderBounds(), drawing.strokes()[i].renderBounds()) << i;
}

TEST(DrawingCodec, EmptyDrawingIsTheHeader) {
    const std::string bytes = Drawing().encode();
    EXPECT_EQ(bytes, std::string("QINK\x01\x00\x00\x00\x00\x00\x00\x00", 12));
    EXPECT_TRUE(Drawing::decode(bytes).empty());
}

TEST(DrawingCodec, HeadersOfOtherFormatsAndVersionsAreTold) {
    std::string newer = Drawing().encode();
    overwrite<std::uint16_t>(newer, 4, 2);
    std::string versionZero = Drawing().encode();
    overwrite<std::uint16_t>(versionZero, 4, 0);
    struct Case {
        std::string bytes;
        std::optional<Code> code;
    } cases[] = {
        {"", Code::malformed},
        {"QIN", Code::malformed},
        {"ABCD", Code::foreignFormat},
        {"%PDF-1.7\n", Code::foreignFormat},
        {"{\"strokes\":[]}", Code::foreignFormat},
        {newer, Code::newerVersion},
        {newer.substr(0, 6), Code::newerVersion},
        {versionZero, Code::malformed},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeError(c.bytes), c.code) << c.bytes;
}

TEST(DrawingCodec, EveryProperPrefixIsMalformed) {
    const std::string stored = fixtureBytes();
    for (std::size_t length = 0; length < stored.size(); ++length)
        ASSERT_EQ(decodeError(std::string_view(stored).substr(0, length)), Code::malformed) << length;
}

TEST(DrawingCodec, DamagedFieldsAreMalformed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanf = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages = {
        {"reserved field", [](std::string& b) { overwrite<std::uint16_t>(b, 6, 1); }},
        {"stroke count over the limit", [](std::string& b) { overwrite<std::uint32_t>(b, strokeCountAt, 100'001); }},
        {"stroke count beyond the bytes", [](std::string& b) { overwrite<std::uint32_t>(b, strokeCountAt, 1000); }},
        {"unknown ink type", [](std::string& b) { b[firstStroke] = 5; }},
        {"colour not a number", [nanf](std::string& b) { overwrite(b, colourAt, nanf); }},
        {"infinite transform", [inf](std::string& b) { overwrite(b, transformAt, double(inf)); }},
        {"transform over the limit", [](std::string& b) { overwrite(b, transformAt + 40, 2e9); }},
        {"date not a number", [nan](std::string& b) { overwrite(b, dateAt, nan); }},
        {"mask flag 2", [](std::string& b) { b[maskFlagAt] = 2; }},
        {"point count over the limit", [](std::string& b) { overwrite<std::uint32_t>(b, pointCountAt, 100'001); }},
        {"point count beyond the bytes", [](std::string& b) { overwrite<std::uint32_t>(b, pointCountAt, 90'000); }},
        {"location not a number", [nan](std::string& b) { overwrite(b, firstPoint, nan); }},
        {"location over the limit", [](std::string& b) { overwrite(b, firstPoint + 8, -1.5e9); }},
        {"size over the limit", [](std::string& b) { overwrite(b, firstPoint + 24, 2e9f); }},
        {"force infinite", [inf](std::string& b) { overwrite(b, firstPoint + 36, inf); }},
        {"mask element count over the limit",
         [](std::string& b) { overwrite<std::uint32_t>(b, maskElementCountAt, 10'001); }},
        {"unknown mask verb", [](std::string& b) { b[firstVerbAt] = 5; }},
        {"mask point over the limit", [](std::string& b) { overwrite(b, firstVerbAt + 1, 1e10); }},
        {"a byte after the last stroke", [](std::string& b) { b.push_back('\0'); }},
    };
    const std::string stored = fixtureBytes();
    ASSERT_EQ(stored[maskFlagAt], 0);
    ASSERT_EQ(stored[secondStroke + 1 + 16 + 48 + 8], 1);
    for (const auto& [name, damage] : damages) {
        std::string bytes = stored;
        damage(bytes);
        EXPECT_EQ(decodeError(bytes), Code::malformed) << name;
    }
}

TEST(DrawingCodec, NegativeZeroAndExtendedValuesKeepTheirBytes) {
    StrokePoint p;
    p.location = {-0.0, 1e9};
    p.size = {-0.0f, 0.1f};
    p.opacity = 3.4e38f;
    const Drawing drawing({Stroke({InkType::marker, {-2.5f, 1e-40f, 7, 0}}, StrokePath({p}, -1e300))});
    const std::string bytes = drawing.encode();
    EXPECT_EQ(Drawing::decode(bytes).encode(), bytes);
    EXPECT_EQ(Drawing::decode(bytes), drawing);
}
