#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Quillar/library/index/IndexTextUtilities.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/library/index/LibraryIndexDatabase.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

TEST(IndexTextUtilities, UnspacedScriptsAreTheListedRanges) {
    struct Case {
        const char* text;
        bool unspaced;
    };
    const Case cases[] = {
        {"caf\u00E9 na\u00EFve", false},  {"word\u3042word", true},  // one hiragana in a Latin word
        {"\u0E20\u0E32\u0E29\u0E32", true}, {"\uFF21\uFF22", false},  // Thai; full-width Latin
        {"\u3001\u3002", false},          {"\u3105", false},          // CJK punctuation; Bopomofo
        {"\u9FFF", true},                 {"\U00020000", true},       // last unified ideograph; extension B
        {"\U00031350", false},            {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(containsUnspacedScript(c.text), c.unspaced) << c.text;
}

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

TEST(FTSMatchExpression, WordsBecomePrefixPhrasesWithoutQuotesOrNUL) {
    struct Case {
        std::string query;
        std::optional<std::string> expression;
    };
    const Case cases[] = {
        {"alpha beta", "\"alpha\"* \"beta\"*"},
        {" \t\"\" \n\u3000\"", std::nullopt},
        {"say \"hi\"", "\"say\"* \"hi\"*"},
        {std::string("a\0b", 3), "\"ab\"*"},
        {std::string("\0\0", 2), std::nullopt},
        {"AND NEAR(x) text:cafe * ^ (", "\"AND\"* \"NEAR(x)\"* \"text:cafe\"* \"*\"* \"^\"* \"(\"*"},
    };
    for (const auto& c : cases) EXPECT_EQ(LibraryIndex::ftsMatchExpression(c.query), c.expression) << c.query;
}

TEST(FTSMatchExpression, HostileQueriesAreHarmlessPhrasesOnARealTable) {
    test::TemporaryFolder folder;
    LibraryIndexDatabase db(folder / "fts.sqlite");
    db.execute("CREATE VIRTUAL TABLE t USING fts5(text, tokenize='unicode61 remove_diacritics 2')");
    db.run("INSERT INTO t (text) VALUES (?)", {std::string("Caf\u00E9 society and near misses")});
    db.run("INSERT INTO t (text) VALUES (?)", {std::string("unrelated words")});
    struct Case {
        std::string query;
        std::int64_t hits;
    };
    const Case cases[] = {
        {"cafe", 1},       {"AND", 1},          {"NEAR(x)", 0}, {"text:cafe", 0}, {"*", 0},
        {"^", 0},          {"(", 0},            {"\"", -1},     {std::string("caf\0e", 5), 1},
        {"soc mis", 1},    {"words unrelated", 1},
    };
    for (const auto& c : cases) {
        auto expression = LibraryIndex::ftsMatchExpression(c.query);
        if (c.hits < 0) {
            EXPECT_FALSE(expression) << c.query;
            continue;
        }
        ASSERT_TRUE(expression) << c.query;
        EXPECT_EQ(db.queryInteger("SELECT COUNT(*) FROM t WHERE t MATCH ?", {*expression}), c.hits) << *expression;
    }
}

TEST(MatchTerms, UnspacedWordsAreLiteralTermsTheRestTheExpression) {
    auto terms = LibraryIndex::matchTerms("Attention \u6CE8\u610F");
    EXPECT_EQ(terms.expression, "\"Attention\"*");
    EXPECT_EQ(terms.literalTerms, (std::vector<std::string>{"\u6CE8\u610F"}));
    auto mixed = LibraryIndex::matchTerms("\u00C9COLE\u30AB");
    EXPECT_FALSE(mixed.expression);
    EXPECT_EQ(mixed.literalTerms, (std::vector<std::string>{"\u00E9cole\u30AB"}));
    EXPECT_EQ(LibraryIndex::matchTerms("   "), LibraryIndex::MatchTerms{});
}

TEST(JSONIdArray, SortedStringsUsableWithJSONEach) {
    EXPECT_EQ(LibraryIndex::jsonIdArray({}), "[]");
    EXPECT_EQ(LibraryIndex::jsonIdArray({"b", "a"}), R"(["a","b"])");
    EXPECT_EQ(LibraryIndex::jsonIdArray({"q\"uote", "back\\slash"}), R"(["back\\slash","q\"uote"])");
    EXPECT_EQ(LibraryIndex::jsonIdArray({std::string("\xFF")}), "[]");

    test::TemporaryFolder folder;
    LibraryIndexDatabase db(folder / "ids.sqlite");
    std::string ids = LibraryIndex::jsonIdArray({"x'); DROP TABLE t; --", "b"});
    EXPECT_EQ(db.queryInteger("SELECT COUNT(*) FROM json_each(?) WHERE value IN ('b', 'x''); DROP TABLE t; --')",
                              {ids}),
              2);
}

}  // namespace
}  // namespace quillar
