#include <gtest/gtest.h>

#include "Quillar/foundation/records/FNV1a.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {
namespace {

TEST(FNV1a, PublishedValues) {
    static_assert(fnv1a64(std::string_view("")) == 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64(std::string_view("")), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64(std::string_view("a")), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64(std::string_view("foobar")), 0x85944171f73967e8ull);
}

TEST(FNV1a, UTF16TextHashesItsUTF8Bytes) {
    for (std::u16string_view text : {u"", u"a", u"naïve", u"漢字", u"x😀y", u"\xD800z"}) {
        EXPECT_EQ(fnv1a64(text), fnv1a64(std::string_view(utf8(text)))) << utf8(text);
    }
}

}  // namespace
}  // namespace quillar
