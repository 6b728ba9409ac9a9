#include <gtest/gtest.h>

#include "Quillar/pdf/SentenceChunker.h"

using namespace quillar;

namespace {

using Ranges = std::vector<TextRange>;

Ranges rangesOf(const std::vector<SentenceChunker::Chunk>& chunks) {
    Ranges ranges;
    for (const auto& chunk : chunks) ranges.push_back(chunk.range);
    return ranges;
}

}  // namespace

TEST(SentenceChunker, CutsAtSentenceEndsThenSpacesThenAnywhere) {
    struct Case {
        const char* name;
        std::u16string text;
        std::int64_t maxLength;
        Ranges expected;
    };
    const std::vector<Case> cases = {
        {"empty text", u"", 5, {}},
        {"empty text, no limit", u"", 0, {}},
        {"limit reaches the end", u" 123456 8 ", 10, {{0, 10}}},
        {"limit past the end", u" 123456 8 ", 11, {{0, 10}}},
        {"no limit", u" 123456 8 ", 0, {{0, 10}}},
        {"negative limit", u" 123456 8 ", -3, {{0, 10}}},
        {"sentence end within the limit", u"One. Two. Three.", 12, {{0, 9}, {10, 6}}},
        {"two sentences, limit 15", u"Hello world. Good day.", 15, {{0, 12}, {13, 9}}},
        {"three words, limit 8", u"abcd efgh ijkl", 8, {{0, 4}, {5, 4}, {10, 4}}},
        {"decimal point is no sentence end", u"Pi is 3.14 or so.", 9, {{0, 5}, {6, 7}, {14, 3}}},
        {"Japanese full stops", u"今日は晴れ。明日は雨！その後", 8, {{0, 6}, {6, 8}}},
        {"Japanese cut after the exclamation mark", u"明日は雨！その後は晴れ", 7, {{0, 5}, {5, 6}}},
        {"hard cut splits a pair", u"😀😀😀", 3, {{0, 3}, {3, 3}}},
        {"blank-only piece makes no chunk", u"ab\n\n\n\n\n\ncd", 4, {{0, 2}, {8, 2}}},
        {"space at the piece start only", u" abcdefgh", 4, {{1, 3}, {4, 4}, {8, 1}}},
        {"tab is an ordinary unit", u"a\tb.\tc d", 5, {{0, 5}, {5, 3}}},
    };
    for (const auto& c : cases) {
        auto chunks = SentenceChunker::chunk(c.text, c.maxLength);
        EXPECT_EQ(rangesOf(chunks), c.expected) << c.name;
        for (const auto& chunk : chunks) {
            EXPECT_EQ(chunk.text, c.text.substr(chunk.range.location, chunk.range.length)) << c.name;
            if (c.maxLength >= 1) {
                EXPECT_LE(static_cast<std::int64_t>(chunk.range.length), c.maxLength) << c.name;
            }
        }
    }
    EXPECT_EQ(SentenceChunker::chunk(u" 123456 8 ", 0)[0].text, u" 123456 8 ");
}

TEST(SentenceChunker, SkippedUnitsAreOnlyBlanks) {
    const std::u16string text = u"First sentence here. Second one follows!\nThird line\n\nand  more words without end";
    for (std::int64_t maxLength : {1, 3, 7, 15, 30}) {
        auto chunks = SentenceChunker::chunk(text, maxLength);
        std::size_t at = 0;
        std::u16string rebuilt;
        for (const auto& chunk : chunks) {
            ASSERT_GE(chunk.range.location, at);
            for (; at < chunk.range.location; ++at) {
                EXPECT_TRUE(text[at] == u' ' || text[at] == u'\n') << maxLength;
                rebuilt += text[at];
            }
            rebuilt += chunk.text;
            at = chunk.range.end();
        }
        rebuilt += text.substr(at);
        EXPECT_EQ(rebuilt, text) << maxLength;
    }
}
