#include <gtest/gtest.h>

#include "Platform/crypto/Digest.h"

namespace quillar::platform {
namespace {

TEST(Digest, KnownVectors) {
    auto hex = [](const auto& digest) { return lowercaseHex(digest.data(), digest.size()); };
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

}  // namespace
}  // namespace quillar::platform
