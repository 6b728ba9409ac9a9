#include <gtest/gtest.h>

#include "Quillar/foundation/records/FNV1a.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using test::LineFixture;

estimator::HyphenVocabulary vocabularyOf(std::initializer_list<std::u16string_view> texts) {
    std::vector<estimator::Line> lines;
    for (auto text : texts) lines.push_back(LineFixture(std::u16string(text), {72, 700, 400, 12}, 10));
    return estimator::buildHyphenVocabulary(lines);
}

TEST(HyphenVocabulary, CountsWordsAndCompounds) {
    auto vocabulary = vocabularyOf({u"a non-linear model of state-of-", u"the design; the model and 2019",
                                    u"an experi-", u"ment with hy\u00adphen and one\u2011way trips"});
    // Hyphenated words are compounds only.
    EXPECT_TRUE(vocabulary.holdsCompound(u"non-linear"));
    EXPECT_FALSE(vocabulary.holdsWord(u"nonlinear"));
    EXPECT_FALSE(vocabulary.holdsWord(u"non"));
    EXPECT_TRUE(vocabulary.holdsCompound(u"state-of"));
    EXPECT_TRUE(vocabulary.holdsCompound(u"one-way"));
    // A line-end fragment, and the word that continues it, are not counted.
    EXPECT_FALSE(vocabulary.holdsWord(u"experi"));
    EXPECT_FALSE(vocabulary.holdsWord(u"ment"));
    // "the" continues state-of-: only its second occurrence on that line is counted.
    EXPECT_TRUE(vocabulary.holdsWord(u"the"));
    EXPECT_FALSE(vocabulary.holdsRepeatedWord(u"the"));
    // Soft hyphens vanish inside a word; a year is a word.
    EXPECT_TRUE(vocabulary.holdsWord(u"hyphen"));
    EXPECT_TRUE(vocabulary.holdsWord(u"2019"));
    // Repeats.
    EXPECT_TRUE(vocabulary.holdsWord(u"model"));
    EXPECT_TRUE(vocabulary.holdsRepeatedWord(u"model"));
    EXPECT_TRUE(vocabulary.holdsRepeatedWord(u"and"));
    EXPECT_TRUE(vocabulary.holdsWord(u"design"));
    EXPECT_FALSE(vocabulary.holdsRepeatedWord(u"design"));
    // Hashes are FNV-1a of the UTF-8 form.
    EXPECT_TRUE(vocabulary.words.contains(fnv1a64(std::string_view("design"))));
}

TEST(HyphenVocabulary, EmptyDocument) {
    auto vocabulary = estimator::buildHyphenVocabulary({});
    EXPECT_TRUE(vocabulary.words.empty());
    EXPECT_TRUE(vocabulary.repeatedWords.empty());
    EXPECT_TRUE(vocabulary.compounds.empty());
}

TEST(HyphenVocabulary, WordForms) {
    using namespace estimator;
    EXPECT_EQ(wordsOfToken(u"(state\u2010of-the-art),"), (std::vector<std::u16string>{u"state-of-the-art"}));
    EXPECT_EQ(wordsOfToken(u"a/b\u00adc"), (std::vector<std::u16string>{u"a", u"bc"}));
    EXPECT_EQ(trimmingHyphens(u"--ab-c-"), u"ab-c");
    EXPECT_EQ(trimmingHyphens(u"---"), u"");
    EXPECT_EQ(compoundForm(u"-Non-Linear!-"), u"non-linear");
    EXPECT_EQ(wordForm(u"Naïve-3D!"), u"naïve3d");
    EXPECT_EQ(trailingWordPart(u"see (state-of-"), u"state-of");
    EXPECT_EQ(trailingWordPart(u"x, exper\u00adi) "), u"experi");
    EXPECT_EQ(trailingWordPart(u""), u"");
    EXPECT_EQ(leadingWordPart(u"(driven) models"), u"driven");
    EXPECT_EQ(leadingWordPart(u"\u2011art, more"), u"art");
    EXPECT_EQ(lastHyphenPart(u"state-of--"), u"of");
    EXPECT_EQ(firstHyphenPart(u"--state-of"), u"state");
    EXPECT_EQ(lastHyphenPart(u"--"), u"");
    EXPECT_EQ(firstHyphenPart(u""), u"");
    EXPECT_TRUE(startsWithDigitLetter(u"3D"));
    EXPECT_FALSE(startsWithDigitLetter(u"D3"));
    EXPECT_FALSE(startsWithDigitLetter(u"3"));
    EXPECT_TRUE(containsUnmappedGlyph(u"a\uFFFD"));
    EXPECT_TRUE(containsUnmappedGlyph(u"\uE001"));
    EXPECT_FALSE(containsUnmappedGlyph(u"plain \uF900"));
}

}  // namespace
}  // namespace quillar
