#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/text/LineJoin.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::LineJoin;

estimator::HyphenVocabulary vocabularyOf(std::initializer_list<std::u16string_view> texts) {
    std::vector<estimator::Line> lines;
    for (auto text : texts) lines.push_back(test::LineFixture(std::u16string(text), {72, 700, 400, 12}, 10));
    return estimator::buildHyphenVocabulary(lines);
}

const LineJoin space = LineJoin::withSeparator(u" ");
const LineJoin nothing = LineJoin::withSeparator(u"");
const LineJoin removeHyphen = LineJoin::removingHyphen();
const LineJoin keepHyphen = LineJoin::keepingHyphen();

TEST(LineJoin, Decisions) {
    auto vocabulary = vocabularyOf({u"the experiment shows data driven data driven models in print",
                                    u"well known words"});
    struct Case {
        std::u16string_view previous;
        std::u16string_view next;
        LineJoin expected;
        bool mono = false;
    };
    const Case cases[] = {
        {u"an experi-", u"ment was run", removeHyphen},
        {u"a data-", u"driven model", keepHyphen},  // both halves repeated, "datadriven" unknown
        {u"both pre-", u"and post-processing", space},  // a suspended hyphen
        {u"send e-", u"mail now", keepHyphen},        // a one-letter trail
        {u"with 3D-", u"printing at home", keepHyphen},  // a digit and a letter
        {u"a zorb-", u"quux here", removeHyphen},        // nothing known: the hyphen only broke the word
        {u"a zorb-", u"quux here", space, true},         // in code the break stays a break
        {u"a well-", u"known fact", removeHyphen},       // "wellknown" unknown but "well" and "known" seen once only
        {u"hyphen\u00ad", u"ation rules", removeHyphen},
        {u"hyphen\u00ad", u"a b", removeHyphen},  // a single ASCII letter before a space
        {u"hyphen\u00ad", u"a\uE000 b", space},    // a single letter before an unmapped glyph
        {u"see https://example.org/", u"index.html for more", nothing},
        {u"visit www.example.org.", u"The next", space},
        {u"see doi.org/10.1000/", u"12345 here", nothing},
        {u"see doi.org/10.1000/", u"182 here", space},
        {u"mail me at name@", u"example.org", space},  // "name@" is not a whole address
        {u"the range 1990 -", u"2000 was", space},  // a free-standing dash
        {u"Fig. 3-", u"5 shows", keepHyphen},      // a digit before the hyphen
        {u"end.", u"", space},
        {u"", u"start", space},
        {u"漢字", u"かな", nothing},
        {u"漢字。", u"Latin", nothing},
        {u"漢字", u"Latin", space},
        {u"a-", u" b", space},  // the next line starts with white space
        {u"Hidden Markov-", u"Model based", keepHyphen},  // a capital after a capitalised trail
        {u"a zorb-", u"Quux here", space},
        {u"the COVID-", u"19 cases", keepHyphen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(estimator::lineJoin(c.previous, c.next, vocabulary, std::nullopt, c.mono), c.expected)
            << utf8(c.previous) << " | " << utf8(c.next) << (c.mono ? " (mono)" : "");
    }
}

TEST(LineJoin, ConjunctionJoinsWhenTheWholeIsKnown) {
    auto vocabulary = vocabularyOf({u"preand is a word here"});
    EXPECT_EQ(estimator::lineJoin(u"both pre-", u"and more", vocabulary, std::nullopt, false), removeHyphen);
}

TEST(LineJoin, RunningLastWordSeesALinkWhole) {
    estimator::HyphenVocabulary none;
    // "example.org/" alone is no link; with the piece before it, it is.
    EXPECT_EQ(estimator::lineJoin(u"example.org/", u"index.html", none, std::nullopt, false), space);
    EXPECT_EQ(estimator::lineJoin(u"example.org/", u"index.html", none, u"https://example.org/", false), nothing);
}

TEST(LineJoin, EmptyPartsNeverReadPastAnEnd) {
    estimator::HyphenVocabulary none;
    for (std::u16string_view previous : {u"-", u"\u00ad", u" -", u"x-", u"https://-"}) {
        for (std::u16string_view next : {u"", u"a", u"-", u"(", u"\u00ad"}) {
            auto join = estimator::lineJoin(previous, next, none, u"", false);
            EXPECT_TRUE(join.kind == LineJoin::Kind::separator || join.kind == LineJoin::Kind::keepHyphen ||
                        join.kind == LineJoin::Kind::removeHyphen);
        }
    }
    EXPECT_FALSE(estimator::urlContinues(u"", u"", false));
    EXPECT_FALSE(estimator::looksLikeWordStart(u""));
    EXPECT_FALSE(estimator::keepsLineEndHyphen(u"", u"", none));
}

TEST(LineJoin, LinkShapes) {
    using estimator::isLinkLike;
    EXPECT_TRUE(isLinkLike(u"https://x"));
    EXPECT_TRUE(isLinkLike(u"WWW.Example.org"));
    EXPECT_TRUE(isLinkLike(u"https://DOI.org/10.1"));
    EXPECT_TRUE(isLinkLike(u"(doi.org/10.1"));
    EXPECT_TRUE(isLinkLike(u"name@example.org"));
    EXPECT_FALSE(isLinkLike(u"@example"));
    EXPECT_FALSE(isLinkLike(u"name@"));
    EXPECT_FALSE(isLinkLike(u"12@34"));
    EXPECT_FALSE(isLinkLike(u"plainword"));

    using estimator::urlContinues;
    EXPECT_TRUE(urlContinues(u"https://x.org/a?", u"q=1", false));       // a strong link character
    EXPECT_FALSE(urlContinues(u"https://x.org/", u"http://y.org", false));  // a new link starts
    EXPECT_FALSE(urlContinues(u"https://x.org/", u"(see", false));
    EXPECT_TRUE(urlContinues(u"https://x.org/", u"2019/paper", false));
    EXPECT_FALSE(urlContinues(u"https://x.org/", u"12", false));
    EXPECT_TRUE(urlContinues(u"https://x.org/", u"12.pdf", false));
    EXPECT_FALSE(urlContinues(u"https://x.org/", u"Results", false));  // only letters after trimming
    EXPECT_TRUE(urlContinues(u"https://x.org/", u"Results", true));    // monospaced: still the link
    EXPECT_FALSE(urlContinues(u"https://x.org/", u"\u201d.", false));  // nothing left after trimming

    using estimator::looksLikeWordStart;
    EXPECT_TRUE(looksLikeWordStart(u"ab"));
    EXPECT_TRUE(looksLikeWordStart(u"a"));
    EXPECT_TRUE(looksLikeWordStart(u"a,"));
    EXPECT_FALSE(looksLikeWordStart(u"a="));
    EXPECT_FALSE(looksLikeWordStart(u"\u00e9,"));
    EXPECT_FALSE(looksLikeWordStart(u"1a"));

    EXPECT_EQ(estimator::lastWord(u"one two\u00a0three"), u"three");
    EXPECT_EQ(estimator::firstWord(u"one two"), u"one");
    EXPECT_EQ(estimator::lastWord(u"single"), u"single");
    EXPECT_EQ(estimator::lastWord(u"ends "), u"");
}

TEST(LineJoin, DefaultSeparator) {
    EXPECT_EQ(estimator::defaultSeparator(u"", u"x"), u" ");
    EXPECT_EQ(estimator::defaultSeparator(u"漢", u"字"), u"");
    EXPECT_EQ(estimator::defaultSeparator(u"a，", u"b"), u"");  // CJK punctuation on either side
    EXPECT_EQ(estimator::defaultSeparator(u"ａ", u"ｂ"), u"");   // full-width letters are CJK scalars
    EXPECT_EQ(estimator::defaultSeparator(u"x😀", u"y"), u" ");
}

}  // namespace
}  // namespace quillar
