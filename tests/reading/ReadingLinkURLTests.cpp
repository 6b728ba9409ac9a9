#include <gtest/gtest.h>

#include "Quillar/reading/text/ReadingLinkURL.h"

namespace quillar {
namespace {

using namespace ReadingLinkURL;

TEST(ReadingLinkURL, FigureURLsRoundTrip) {
    EXPECT_EQ(figureURL("rb-c12", 0), "quillar-figure://block?id=rb-c12");
    EXPECT_EQ(figureURL("rb-c12", -3), "quillar-figure://block?id=rb-c12");
    EXPECT_EQ(figureURL("rb-c12", 40), "quillar-figure://block?id=rb-c12&at=40");
    EXPECT_EQ(figureCharacterIndex(figureURL("rb-c12", 40)), 40);

    for (const std::string id : {"rb-c12", "a&b=c%d", "rb-Ω-图3", "with space+plus", "", "#?/"}) {
        const std::string url = figureURL(id, 5);
        EXPECT_EQ(figureBlockID(url), id) << url;
        EXPECT_EQ(figureCharacterIndex(url), 5) << url;
        EXPECT_EQ(url.find_first_of(" &=", url.find("id=") + 3), url.find("&at=")) << url;
    }
    for (const std::string label : {"[2, 5-7]", "Smith et al. 2020", "山田 2019", "a&label=b"})
        EXPECT_EQ(citationLabel(citationURL(label)), label);
}

TEST(ReadingLinkURL, ReadingIsStrict) {
    struct Case {
        const char* url;
        std::optional<std::string> id;
        std::int64_t at;
    } cases[] = {
        {"quillar-figure://block?id=x&at=+40", "x", 40},
        {"quillar-figure://block?id=x&at=-5", "x", 0},
        {"quillar-figure://block?id=x&at=x", "x", 0},
        {"quillar-figure://block?id=x&at=99999999999999999999", "x", 0},
        {"quillar-figure://block?id=x&at=4x", "x", 0},
        {"quillar-figure://block?id=x&at=", "x", 0},
        {"quillar-figure://block?at=7&id=first&id=second&at=9", "first", 7},
        {"quillar-figure://other?id=x", "x", 0},  // the host is not examined
        {"Quillar-Figure://block?id=x&at=3", std::nullopt, 0},
        {"quillar-citation://marker?id=x&at=3", std::nullopt, 0},
        {"quillar-figure://block?id", std::nullopt, 0},
        {"quillar-figure://block", std::nullopt, 0},
        {"quillar-figure://block?id=%zz", std::nullopt, 0},  // a broken escape: the URL does not parse
        {"quillar-figure://block?id=a%2", std::nullopt, 0},
        {"quillar-figure://block?id=a#frag", "a", 0},
        {"no scheme at all", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(figureBlockID(c.url), c.id) << c.url;
        EXPECT_EQ(figureCharacterIndex(c.url), c.at) << c.url;
    }
    EXPECT_EQ(citationLabel("Quillar-Citation://marker?label=1"), std::nullopt);
    EXPECT_EQ(citationLabel("quillar-figure://block?label=1"), std::nullopt);
}

}  // namespace
}  // namespace quillar
