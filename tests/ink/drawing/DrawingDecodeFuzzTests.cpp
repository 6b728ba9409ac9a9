// Bytes from outside (sync, backup, archives) must never crash the decoder: it either refuses them with a decode
// error or accepts them, and what it accepts encodes back to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "Platform/ink/DrawingDecodeError.h"
#include "tests/ink/drawing/FixtureDrawing.h"

using namespace quillar::platform::ink;

namespace {

std::string randomBytes(std::mt19937_64& random, std::size_t count) {
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = char(random() & 0xFF);
    return bytes;
}

// A valid header with a small stroke count, then random bytes.
std::string headerThenNoise(std::mt19937_64& random) {
    std::string bytes("QINK\x01\x00\x00\x00", 8);
    bytes += char(random() % 4);
    bytes += std::string(3, '\0');
    return bytes + randomBytes(random, random() % 600);
}

// The fixture's bytes with a few bytes after the header replaced, sometimes cut short or lengthened.
std::string damagedDrawing(std::mt19937_64& random, const std::string& valid) {
    std::string bytes = valid;
    for (int n = int(random() % 8) + 1; n > 0; --n) bytes[12 + random() % (bytes.size() - 12)] = char(random() & 0xFF);
    switch (random() % 4) {
        case 0: bytes.resize(12 + random() % (bytes.size() - 12)); break;
        case 1: bytes += randomBytes(random, random() % 16); break;
        default: break;
    }
    return bytes;
}

}  // namespace

TEST(DrawingDecodeFuzz, SeededRandomBytesAreRefusedOrRoundTrip) {
    std::mt19937_64 random(57);
    const std::string valid = inkfixture::drawing().encode();
    int accepted = 0;
    for (int i = 0; i < 200'000; ++i) {
        std::string bytes;
        if (i % 2 == 0)
            bytes = randomBytes(random, random() % 200);
        else
            bytes = i % 4 == 1 ? headerThenNoise(random) : damagedDrawing(random, valid);
        try {
            const Drawing drawing = Drawing::decode(bytes);
            ++accepted;
            ASSERT_EQ(drawing.encode(), bytes) << "case " << i;
        } catch (const DrawingDecodeError&) {
        }
    }
    // Damage inside numbers often leaves a valid drawing; those must have round-tripped above.
    EXPECT_GT(accepted, 0);
}
