#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/foundation/records/SortedKeysJSONEncoder.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/placement/BlockInkIdentityJSON.h"

using namespace quillar;

namespace {

BlockInkIdentity rich(std::string blockID, std::string prefix = "some words of the block") {
    return {.blockID = std::move(blockID), .fingerprint = 77, .kind = "p", .sourcePage = 3,
            .prefix120 = std::move(prefix), .previousLongBlockID = "b1:prev"};
}

BlockInkIdentity bare(std::string blockID) { return rich(std::move(blockID)).bare(); }

}  // namespace

TEST(BlockInkIdentity, BareFormKeepsBlockKindAndPage) {
    auto identity = rich("b1:x");
    EXPECT_EQ(identity.bare(), (BlockInkIdentity{.blockID = "b1:x", .kind = "p", .sourcePage = 3}));
    EXPECT_FALSE(identity.isBare());
    EXPECT_TRUE(identity.bare().isBare());
    // A prefix alone is enough not to be bare; so is one neighbour.
    EXPECT_FALSE((BlockInkIdentity{.blockID = "b", .kind = "p", .prefix120 = "x"}.isBare()));
    EXPECT_FALSE((BlockInkIdentity{.blockID = "b", .kind = "p", .nextLongFingerprint = 0}.isBare()));
}

TEST(BlockInkIdentity, MergeRefineAndPreferRich) {
    using Optional = std::optional<BlockInkIdentity>;
    using Operation = Optional (*)(const Optional&, const Optional&);
    const Optional none, richX = rich("X"), richX2 = rich("X", "other words"), bareX = bare("X"), bareY = bare("Y"),
                         richA = rich("A"), richB = rich("B"), bareB = bare("B");
    struct Case {
        const char* name;
        Operation operation;
        Optional a, b, result;
    } cases[] = {
        {"merge none none", BlockInkIdentity::merge, none, none, none},
        {"merge none b", BlockInkIdentity::merge, none, richX, richX},
        {"merge a none", BlockInkIdentity::merge, richX, none, richX},
        {"merge bare, rich of the same block", BlockInkIdentity::merge, bareX, richX2, richX2},
        {"merge bare, rich of another block", BlockInkIdentity::merge, bareY, richX, bareY},
        {"merge rich, bare", BlockInkIdentity::merge, richX, bareX, richX},
        {"merge rich, rich", BlockInkIdentity::merge, richX, richX2, richX},
        {"merge bare, bare", BlockInkIdentity::merge, bareX, bareY, bareX},
        {"refined none, rich", BlockInkIdentity::refined, none, richX, none},
        {"refined bare, rich of the same block", BlockInkIdentity::refined, bareX, richX2, richX2},
        {"refined a, none", BlockInkIdentity::refined, richX, none, richX},
        {"preferringRich rich, rich", BlockInkIdentity::preferringRich, richA, richB, richB},
        {"preferringRich rich, bare", BlockInkIdentity::preferringRich, richA, bareB, richA},
        {"preferringRich none, bare", BlockInkIdentity::preferringRich, none, bareB, bareB},
        {"preferringRich none, none", BlockInkIdentity::preferringRich, none, none, none},
    };
    for (const auto& c : cases) EXPECT_EQ(c.operation(c.a, c.b), c.result) << c.name;
}

TEST(BlockInkIdentity, ExportedIsBareWhereTextCannotFindTheBlock) {
    struct Case {
        std::string blockID, kind;
        bool bare;
    } cases[] = {
        {"b1:0123456789abcdef", "p", false}, {"b1:0123456789abcdef#2", "p", true},
        {"b1:0123456789abcdef", "fig", true}, {"b1:0123456789abcdef", "eq", true},
        {"b1:0123456789abcdef", "tbl", true}, {"b1:0123456789abcdef", "h2", false},
    };
    for (const auto& c : cases) {
        auto identity = rich(c.blockID);
        identity.kind = c.kind;
        EXPECT_EQ(identity.exported(), c.bare ? identity.bare() : identity) << c.blockID << " " << c.kind;
    }
}

TEST(BlockInkIdentity, EqualityAndHashCoverEveryField) {
    auto base = rich("X");
    std::unordered_set<BlockInkIdentity> set{base};
    EXPECT_TRUE(set.contains(rich("X")));
    auto absentVersusZero = base;
    absentVersusZero.fingerprint.reset();
    auto zero = base;
    zero.fingerprint = 0;
    EXPECT_NE(absentVersusZero, zero);
    auto neighbour = base;
    neighbour.nextLongFingerprint = 5;
    EXPECT_NE(neighbour, base);
}

TEST(BlockInkIdentityJSON, KeepsAllSixtyFourBitsAndLeavesAbsentKeysOut) {
    auto identity = rich("b1:0123456789abcdef");
    identity.fingerprint = std::numeric_limits<std::uint64_t>::max();
    identity.nextLongFingerprint = 1ULL << 63;
    auto text = sortedKeysJSONEncoder().encode(blockInkIdentityToJSON(identity));
    EXPECT_EQ(text, R"({"blockID":"b1:0123456789abcdef","fingerprint":18446744073709551615,"kind":"p",)"
                    R"("nextLongFingerprint":9223372036854775808,"prefix120":"some words of the block",)"
                    R"("previousLongBlockID":"b1:prev","sourcePage":3})");
    EXPECT_EQ(blockInkIdentityFromJSON(JSON::parse(text)), identity);
}

TEST(BlockInkIdentityJSON, RequiresBlockKindPageAndPrefix) {
    const std::string complete = R"({"blockID":"b","kind":"p","sourcePage":2,"prefix120":"")";
    EXPECT_EQ(blockInkIdentityFromJSON(JSON::parse(complete + R"(,"fingerprint":null,"nextLongBlockID":null})")),
              (BlockInkIdentity{.blockID = "b", .kind = "p", .sourcePage = 2}));
    const char* failing[] = {
        R"({"kind":"p","sourcePage":2,"prefix120":""})",
        R"({"blockID":"b","sourcePage":2,"prefix120":""})",
        R"({"blockID":"b","kind":"p","prefix120":""})",
        R"({"blockID":"b","kind":"p","sourcePage":2})",
        R"({"blockID":"b","kind":"p","sourcePage":2.5,"prefix120":""})",
        R"({"blockID":"b","kind":"p","sourcePage":2,"prefix120":"","fingerprint":-3})",
        R"({"blockID":"b","kind":"p","sourcePage":2,"prefix120":"","fingerprint":1.5})",
        R"({"blockID":"b","kind":"p","sourcePage":2,"prefix120":"","fingerprint":18446744073709551616})",
        R"({"blockID":7,"kind":"p","sourcePage":2,"prefix120":""})",
        R"(["b"])",
    };
    for (const char* text : failing)
        EXPECT_THROW(blockInkIdentityFromJSON(JSON::parse(text)), RecordCodingError) << text;
}
