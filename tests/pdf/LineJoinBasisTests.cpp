#include <gtest/gtest.h>

#include "Quillar/pdf/LineJoinBasis.h"
#include "Quillar/structure/model/DocumentBlockLine.h"

using namespace quillar;
using Segment = LineJoinBasis::Segment;
using Line = LineJoinBasis::Line;

namespace {

using Offsets = std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>>;

struct BasisCase {
    const char* name;
    std::u16string text;
    std::vector<Line> lines;
    std::u16string lineJoin;
    std::vector<Segment> segments;
    std::vector<TextRange> lineRanges;
    Offsets displayToLineJoin;
    Offsets lineJoinToDisplay;
};

const std::vector<BasisCase> basisCases = {
    {"inserted space",
     u"ab cd",
     {{0, 5, {2}, std::nullopt, {}}},
     u"abcd",
     {{0, 2, 0, 2, true}, {2, 1, 2, 0, false}, {3, 2, 2, 2, true}},
     {{0, 4}},
     {{2, 2}, {3, 2}, {4, 3}, {5, std::nullopt}, {-1, std::nullopt}},
     {{2, 3}, {1, 1}, {4, std::nullopt}}},
    {"legacy tail",
     u"ab cd",
     {{0, 2, {}, "-", {}}, {3, 2, {}, std::nullopt, {}}},
     u"ab-cd",
     {{0, 2, 0, 2, true}, {2, 1, 2, 1, false}, {3, 2, 3, 2, true}},
     {{0, 2}, {3, 2}},
     {{2, 2}, {3, 3}},
     {{2, 2}, {4, 4}}},
    {"ligature edit",
     u"fine",
     {{0, 4, {}, std::nullopt, {{0, 2, "ﬁ"}}}},
     u"ﬁne",
     {{0, 2, 0, 1, false}, {2, 2, 1, 2, true}},
     {{0, 3}},
     {{0, 0}, {1, 0}, {2, 1}},
     {{0, 0}, {1, 2}}},
    {"insertion at the end",
     u"ab",
     {{0, 2, {}, std::nullopt, {{2, 0, "x"}}}},
     u"abx",
     {{0, 2, 0, 2, true}, {2, 0, 2, 1, false}},
     {{0, 3}},
     {{1, 1}},
     {{2, 1}, {3, std::nullopt}}},
    {"surrogate pair never split",
     u"abc😀d e",
     {{0, 8, {6}, std::nullopt, {}}},
     u"abc😀de",
     {{0, 6, 0, 6, true}, {6, 1, 6, 0, false}, {7, 1, 6, 1, true}},
     {{0, 7}},
     {{3, 3}, {4, 3}, {6, 6}},
     {{4, 3}, {6, 7}}},
    {"replaced pair maps to its start",
     u"x😀y",
     {{0, 4, {}, std::nullopt, {{0, 1, "😀"}}}},
     u"😀😀y",
     {{0, 1, 0, 2, false}, {1, 3, 2, 3, true}},
     {{0, 5}},
     {{0, 0}, {1, 2}, {2, 2}, {3, 4}},
     {{1, 0}, {3, 1}, {4, 3}}},
};

}  // namespace

TEST(LineJoinBasis, BuildsTextsSegmentsAndMapsOffsets) {
    for (const auto& c : basisCases) {
        SCOPED_TRACE(c.name);
        auto basis = LineJoinBasis::fromLines(c.text, c.lines);
        ASSERT_TRUE(basis);
        EXPECT_EQ(basis->lineJoin(), c.lineJoin);
        EXPECT_EQ(basis->display(), c.text);
        EXPECT_FALSE(basis->isIdentity());
        EXPECT_EQ(basis->segments(), c.segments);
        EXPECT_EQ(basis->lineJoinLineRanges(), c.lineRanges);
        for (auto [from, to] : c.displayToLineJoin) EXPECT_EQ(basis->lineJoinOffset(from), to) << "display " << from;
        for (auto [from, to] : c.lineJoinToDisplay) EXPECT_EQ(basis->displayOffset(from), to) << "line-join " << from;
    }
}

TEST(LineJoinBasis, LinesThatDoNotFitTheTextGiveNothing) {
    const std::u16string text = u"ab cd😀";  // the pair is at 5 and 6
    const std::vector<std::pair<const char*, std::vector<Line>>> cases = {
        {"overlapping lines", {{0, 3, {}, {}, {}}, {2, 2, {}, {}, {}}}},
        {"negative length", {{0, -1, {}, {}, {}}}},
        {"past the text", {{3, 5, {}, {}, {}}}},
        {"line ends inside a pair", {{0, 6, {}, {}, {}}}},
        {"inserted space on a letter", {{0, 5, {1}, {}, {}}}},
        {"inserted space past the line", {{0, 2, {2}, {}, {}}}},
        {"edit splits a pair", {{0, 7, {}, {}, {{5, 1, "x"}}}}},
        {"overlapping edits", {{0, 5, {}, {}, {{0, 2, "x"}, {1, 1, "y"}}}}},
        {"edit with negative length", {{0, 5, {}, {}, {{1, -1, "x"}}}}},
        {"legacy tail on the last line", {{0, 2, {}, "-", {}}, {3, 2, {}, "-", {}}}},
    };
    for (const auto& [name, lines] : cases) EXPECT_FALSE(LineJoinBasis::fromLines(text, lines)) << name;
}

TEST(LineJoinBasis, IdentityAndNoLines) {
    const std::u16string text = u"plain text";
    auto built = LineJoinBasis::fromLines(text, {});
    ASSERT_TRUE(built);
    EXPECT_EQ(*built, LineJoinBasis::identity(text));
    EXPECT_TRUE(built->isIdentity());
    EXPECT_EQ(built->segments(), (std::vector<Segment>{{0, 10, 0, 10, true}}));
    EXPECT_TRUE(built->lineJoinLineRanges().empty());
    // Lines that change nothing merge into one copy segment and stay an identity.
    auto unchanged = LineJoinBasis::fromLines(text, {{0, 5, {}, {}, {}}, {6, 4, {}, {}, {}}});
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(unchanged->isIdentity());
    EXPECT_EQ(unchanged->segments().size(), 1u);

    auto empty = LineJoinBasis::identity(u"");
    EXPECT_TRUE(empty.segments().empty());
    for (std::int64_t offset : {-1, 0, 1}) {
        EXPECT_EQ(empty.lineJoinOffset(offset), std::nullopt);
        EXPECT_EQ(empty.displayOffset(offset), std::nullopt);
    }
}

TEST(LineJoinBasis, LineMapEntriesBecomeLines) {
    DocumentBlockLine first;
    first.blockTextOffset = 0;
    first.utf16Length = 5;
    first.insertedSpaces = std::vector<std::int64_t>{2};
    first.legacyTail = "";
    first.legacyEdits = std::vector<DocumentBlockLegacyEdit>{{4, 1, "E"}};
    DocumentBlockLine second;
    second.blockTextOffset = 6;
    second.utf16Length = 3;
    auto basis = LineJoinBasis::fromLineMap(u"ab cd efg", {first, second});
    ASSERT_TRUE(basis);
    EXPECT_EQ(basis->lineJoinText(), "abcEefg");
    EXPECT_EQ(basis->lineJoinLineRanges(), (std::vector<TextRange>{{0, 4}, {4, 3}}));
    EXPECT_EQ(basis->displayOffset(4), 6);
    EXPECT_EQ(basis->lineJoinOffset(5), 4);  // the dropped separator maps to where the next line starts
}

TEST(LineJoinBasis, ScalarStartStepsBackOutOfAPair) {
    const std::u16string units = u"a😀";
    EXPECT_EQ(LineJoinBasis::scalarStart(2, units), 1);
    EXPECT_EQ(LineJoinBasis::scalarStart(1, units), 1);
    EXPECT_EQ(LineJoinBasis::scalarStart(3, units), std::nullopt);
    EXPECT_EQ(LineJoinBasis::scalarStart(-1, units), std::nullopt);
}
