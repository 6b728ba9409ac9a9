#include <gtest/gtest.h>

#include <bit>

#include "Quillar/foundation/records/FNV1a.h"
#include "Quillar/ink/StableBlockIDs.h"

namespace quillar {
namespace {

TEST(BlockDigests, KnownValues) {
    EXPECT_EQ(sha256Hex16(""), "e3b0c44298fc1c14");
    EXPECT_EQ(sha256Hex16("abc"), "ba7816bf8f01cfea");
    EXPECT_EQ(fnv1a64(std::string_view("")), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64(std::string_view("a")), 0xaf63dc4c8601ec8cull);
}

TEST(BlockFingerprint, NeedsTwelveWordsBetweenBlanks) {
    EXPECT_FALSE(blockFingerprint("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11"));
    EXPECT_FALSE(blockFingerprint("w1  w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 "));  // empty pieces are no words
    EXPECT_FALSE(blockFingerprint("w1\tw2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12"));  // only blanks separate
    EXPECT_TRUE(blockFingerprint("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12"));
    EXPECT_EQ(blockFingerprint("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12"),
              blockFingerprint("w1  w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 "));
}

TEST(BlockFingerprint, TwelveEqualWordsGiveTheWordsOwnBits) {
    // Every word votes with the same hash and every pair with the hash of "x x": the word's 12 votes outweigh the
    // pairs' 11 wherever the two differ.
    EXPECT_EQ(blockFingerprint("x x x x x x x x x x x x"), fnv1a64(std::string_view("x")));
}

TEST(BlockFingerprint, SimilarTextsDifferInFewBits) {
    const std::string a = "the quick brown fox jumps over the lazy dog while the cat sleeps on the warm mat today";
    const std::string b = "the quick brown fox jumps over the lazy dog while the cat naps on the warm mat today";
    const std::string c = "entirely different words describing measurements of polymer chains in dilute solution here";
    auto distance = [](std::uint64_t x, std::uint64_t y) { return std::popcount(x ^ y); };
    EXPECT_LT(distance(*blockFingerprint(a), *blockFingerprint(b)), distance(*blockFingerprint(a), *blockFingerprint(c)));
}

}  // namespace
}  // namespace quillar
