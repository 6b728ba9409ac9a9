#include <gtest/gtest.h>

#include "Quillar/library/index/IndexTextUtilities.h"

namespace quillar {
namespace {

TEST(IndexTextUtilities, RemovingCombiningGraphemeJoiners) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\u034F\u034F", ""},
        {"", ""},
        {"cafe\u0301 \u00E9 x\u0308", "cafe\u0301 \u00E9 x\u0308"},
        {"Fig\u034F. 3\u034F", "Fig. 3"},
        {"\u034F\u0301\U0001F600\u034F", "\u0301\U0001F600"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(removingCombiningGraphemeJoiners(text), expected) << text;
    }
}

}  // namespace
}  // namespace quillar
