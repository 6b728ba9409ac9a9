// Same-origin comparison and effective ports.
#include <gtest/gtest.h>

#include "Quillar/sync/webdav/WebDAVExchange.h"

using quillar::WebDAVExchange;
using quillar::platform::URL;

namespace {

URL url(const std::string& text) {
    auto parsed = URL::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(*URL::parse(""));
}

}  // namespace

TEST(WebDAVExchange, EffectivePortComesFromTheURLOrItsScheme) {
    EXPECT_EQ(WebDAVExchange::effectivePort(url("https://dav.example.org/zozudu/")), 443);
    EXPECT_EQ(WebDAVExchange::effectivePort(url("HTTP://dav.example.org/")), 80);
    EXPECT_EQ(WebDAVExchange::effectivePort(url("https://dav.example.org:8443/")), 8443);
    EXPECT_EQ(WebDAVExchange::effectivePort(url("ftp://dav.example.org/")), std::nullopt);
    EXPECT_EQ(WebDAVExchange::effectivePort(url("/relative/path")), std::nullopt);
}

TEST(WebDAVExchange, SameOriginComparesSchemeHostAndEffectivePort) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"https://Dav.Example.org/a", "HTTPS://dav.example.org:443/b", true},
        {"http://dav.example.org/a", "http://dav.example.org:80/b?x=1", true},
        {"/a", "/b", true},
        {"https://dav.example.org/a", "http://dav.example.org/a", false},
        {"https://dav.example.org/a", "https://files.example.org/a", false},
        {"https://dav.example.org/a", "https://dav.example.org:444/a", false},
        {"https://dav.example.org/a", "/a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebDAVExchange::isSameOrigin(url(c.a), url(c.b)), c.same) << c.a << " vs " << c.b;
    }
}

TEST(URL, ResolvesLocationReferencesAgainstTheRequest) {
    auto base = url("http://127.0.0.1:8080/dir/file?q=1");
    EXPECT_EQ(base.resolving("/other")->string(), "http://127.0.0.1:8080/other");
    EXPECT_EQ(base.resolving("next")->string(), "http://127.0.0.1:8080/dir/next");
    EXPECT_EQ(base.resolving("https://cdn.example.org/x")->host(), "cdn.example.org");
    EXPECT_FALSE(URL::parse("http://exa mple.org/"));
}
