#include <gtest/gtest.h>

#include <thread>

#include "Quillar/foundation/text/Regex.h"

using namespace quillar;

TEST(Regex, RangesAndGroupsAreUtf16Offsets) {
    // "😀" is two UTF-16 units, so "b" starts at 3 and the digits at 4.
    const std::u16string text = u"a😀b12 c";
    Regex regex(u"(b)(\\d+)(x)?");
    auto match = regex.firstMatch(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->range, (TextRange{3, 3}));
    EXPECT_EQ(match->group(1), (TextRange{3, 1}));
    EXPECT_EQ(match->group(2), (TextRange{4, 2}));
    EXPECT_EQ(match->group(3), std::nullopt);
    EXPECT_EQ(match->group(9), std::nullopt);
    EXPECT_EQ(regex.numberOfCaptureGroups(), 3u);
}

TEST(Regex, SearchesStayWithinARange) {
    EXPECT_TRUE(Regex(u"^x$").hasMatch(u"axb", TextRange{1, 1}));
    EXPECT_EQ(Regex(u"x+").firstMatch(u"axxx", TextRange{0, 3})->range, (TextRange{1, 2}));
    // A range past the end is clamped to the text.
    EXPECT_EQ(Regex(u"x").numberOfMatches(u"xx", TextRange{1, 10}), 1u);
}

// Matchers are kept between searches: a search must not see the range, text or place of the one before, nor of
// one still running around it.
TEST(Regex, ASearchStartsAfreshWhateverTheSearchBefore) {
    Regex word(u"^\\w+");
    EXPECT_EQ(word.firstMatch(u"ab cd", TextRange{3, 2})->range, (TextRange{3, 2}));
    EXPECT_EQ(word.firstMatch(u"ef gh")->range, (TextRange{0, 2}));
    Regex letter(u"[a-z]");
    std::vector<std::size_t> inner;
    letter.enumerateMatches(u"ab", std::nullopt, [&](const Regex::Match& outer) {
        inner.push_back(outer.range.location * 10 + letter.numberOfMatches(u"xyz"));
        return true;
    });
    EXPECT_EQ(inner, (std::vector<std::size_t>{3, 13}));
}

TEST(Regex, AllMatchesCountsAndReplacement) {
    Regex digits(u"[0-9]+");
    const std::u16string text = u"1 22 333";
    auto all = digits.matches(text);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].range, (TextRange{5, 3}));
    EXPECT_EQ(digits.numberOfMatches(text), 3u);
    EXPECT_EQ(Regex(u"(\\w)(\\d)").replacingMatches(u"a1 b2", u"$2$1"), u"1a 2b");
    EXPECT_EQ(Regex(u"x*").numberOfMatches(u"ab"), 3u);  // empty matches advance
}

TEST(Regex, OptionsAndEscapedPatterns) {
    EXPECT_FALSE(Regex(u"figure").hasMatch(u"FIGURE"));
    EXPECT_TRUE(Regex(u"figure", Regex::caseInsensitive).hasMatch(u"FIGURE"));
    EXPECT_TRUE(Regex(u"^b", Regex::anchorsMatchLines).hasMatch(u"a\nb"));
    EXPECT_FALSE(Regex(u"^b").hasMatch(u"a\nb"));
    const std::u16string literal = u"a.b*(c)[d]{e}^$|\\+?";
    Regex escaped(Regex::escapedPattern(literal));
    EXPECT_EQ(escaped.firstMatch(u"x" + literal)->range, (TextRange{1, literal.size()}));
    EXPECT_FALSE(escaped.hasMatch(u"aXb*(c)[d]{e}^$|\\+?"));
}

TEST(Regex, InvalidPatternThrowsWithADescription) {
    try {
        Regex bad(u"(unclosed");
        FAIL() << "compiled";
    } catch (const RegexError& error) {
        EXPECT_EQ(error.code(), RegexError::Code::invalidPattern);
        EXPECT_FALSE(std::string(error.what()).empty());
    }
}

TEST(Regex, OneCompiledPatternServesManyThreads) {
    const Regex shared(u"(?<![A-Za-z])(Fig\\.?|Figure)\\s*([0-9]+)");
    const Regex copy = shared;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const Regex& regex = t % 2 ? shared : copy;
            for (int i = 0; i < 500; ++i) {
                auto text = u"see Figure " + std::u16string(1, char16_t(u'0' + i % 10)) + u" and Fig.12";
                auto all = regex.matches(text);
                if (all.size() != 2 || all[0].group(2)->location != 11) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}
