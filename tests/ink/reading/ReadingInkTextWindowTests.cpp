#include <gtest/gtest.h>

#include <random>

#include "Quillar/ink/reading/ReadingInkTextWindow.h"

using namespace quillar;

namespace {

using Window = ReadingInkTextWindow;
using Ranges = Window::RangeList;
using Texts = std::vector<std::string>;

// `count` distinct units none of which is skipped.
std::u16string distinctUnits(std::size_t count, char16_t first = 0x4E00) {
    std::u16string units;
    for (std::size_t i = 0; i < count; ++i) units.push_back(char16_t(first + i));
    return units;
}

}  // namespace

TEST(ReadingInkTextWindow, SkipsExactlyTheWhiteSpaceAndDashUnits) {
    std::size_t skipped = 0;
    for (std::uint32_t u = 0; u <= 0xFFFF; ++u) skipped += Window::isSkipped(char16_t(u));
    EXPECT_EQ(skipped, 44u);
    for (char16_t u : {u'\t', u'\r', u' ', u'\u00A0', u'\u2009', u'\u3000', u'-', u'\u00AD', u'\u2010', u'\u2015',
                       u'\u30A0', u'\uFF0D'})
        EXPECT_TRUE(Window::isSkipped(u)) << std::hex << int(u);
    for (char16_t u : {u'a', u'_', u'\u05BE', u'\u2E40', u'\u301C', u'\uFE31', u'\uFE32', u'\u200B', u'\u2016'})
        EXPECT_FALSE(Window::isSkipped(u)) << std::hex << int(u);

    const auto kept = Window::keptUnits(u"a-b");
    EXPECT_EQ(kept.units, u"ab");
    EXPECT_EQ(kept.keptBefore, (std::vector<std::int64_t>{0, 1, 1, 2}));
    EXPECT_EQ(Window::keptUnits(u"").keptBefore, (std::vector<std::int64_t>{0}));
}

TEST(ReadingInkTextWindow, RangesOfOneText) {
    const std::string twenty = "abcdefghijklmnopqrst";
    struct Case {
        const char* what;
        std::string text;
        Texts documents;
        Ranges expected;
    };
    const std::vector<Case> cases = {
        {"occurs once", twenty, {twenty, "unrelated"}, {}},
        {"occurs nowhere", twenty, {"unrelated"}, {}},
        {"20 kept units twice", twenty, {twenty, "x " + twenty + " y"}, {{0, 20}}},
        {"hyphen and line break are left out", "infor-mation\ntheory", {"information theory", "informationtheory"},
         {{0, 19}}},
        {"a trailing space takes the last window", "abc ", {"abc", "abc"}, {{0, 4}}},
        {"a trailing space of a unique text", "abc ", {"abc"}, {}},
        {"case counts", "abc", {"abc", "ABC"}, {}},
        {"overlapping occurrences count separately", "aa", {"aaa"}, {{0, 2}}},
        {"windows never span two document texts", "abcd", {"abcd", "ab", "cd"}, {}},
        {"only spaces and dashes", " - \u2014 ", {" - \u2014 ", " - \u2014 "}, {}},
        {"empty", "", {"", ""}, {}},
        {"document texts shorter than the window", "abcde", {"abcd", "bcde", "abcde"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Window::ambiguousRangesOfText(c.text, c.documents), c.expected) << c.what;
}

TEST(ReadingInkTextWindow, WindowsPutTwelveKeptUnitsBeforeTheirIndex) {
    // 100 units whose first 40 occur once more elsewhere: kept indices 0 … 20 have windows starting at 0 … 8, inside
    // the repeated stretch; index 21's window starts at 9 and runs past it.
    const auto text = distinctUnits(100);
    EXPECT_EQ(Window::ambiguousRangesOfText(text, {text, u"zz" + text.substr(0, 40)}), (Ranges{{0, 21}}));

    // Skipped units in the text take the window of the kept unit after them, the end that of the last one.
    const auto spaced = u" " + text.substr(0, 21) + u" - " + text.substr(21) + u"  ";
    EXPECT_EQ(Window::ambiguousRangesOfText(spaced, {text, text.substr(0, 40)}), (Ranges{{0, 22}}));
    EXPECT_EQ(Window::ambiguousRangesOfText(spaced, {text, text.substr(60)}), (Ranges{{76, 106}}));
}

TEST(ReadingInkTextWindow, TheBatchEqualsOneTextAtATime) {
    // A small alphabet with skipped units gives many repeats, windows of every length and collisions to confirm.
    std::mt19937 random(20261218);
    const std::u16string alphabet = u"ab -c";
    auto randomText = [&](std::size_t maxLength) {
        std::u16string text;
        const auto length = std::uniform_int_distribution<std::size_t>(0, maxLength)(random);
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]);
        return text;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::u16string> documents, texts;
        for (int i = 0; i < 6; ++i) documents.push_back(randomText(120));
        for (int i = 0; i < 12; ++i) texts.push_back(randomText(45));
        for (int i = 0; i < 3; ++i) {  // stretches of the documents themselves
            const auto& d = documents[std::size_t(i)];
            texts.push_back(d.substr(d.size() / 3, d.size() / 2));
        }
        const auto batch = Window::ambiguousRanges(texts, documents);
        ASSERT_EQ(batch.size(), texts.size());
        for (std::size_t t = 0; t < texts.size(); ++t) {
            const auto one = Window::ambiguousRangesOfText(texts[t], documents);
            EXPECT_EQ(batch[t], one) << "round " << round << ", text " << t;
            for (const auto& range : one) {
                ASSERT_EQ(range.size(), 2u);
                EXPECT_LT(range[0], range[1]);
                EXPECT_LE(range[1], std::int64_t(texts[t].size()));
            }
        }
    }
    EXPECT_EQ(Window::ambiguousRanges(Texts{"abc", "", "abc"}, Texts{"abc", "abc"}),
              (std::vector<Ranges>{{{0, 3}}, {}, {{0, 3}}}))
        << "a text asked twice is counted against the documents only";
}
