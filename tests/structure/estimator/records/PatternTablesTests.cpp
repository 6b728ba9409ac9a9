#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/PatternTables.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

struct PatternCase {
    const Regex& (*pattern)();
    const char* name;
    std::u16string text;
    bool matches;
    std::u16string matched = u"";  // the whole match, or group 1 when `group1` is set
    bool group1 = false;
};

TEST(PatternTables, Cases) {
    const std::vector<PatternCase> cases{
        {estimator::latinSectionNumberPattern, "latin", u"3.2 Results", true, u"3.2", true},
        {estimator::latinSectionNumberPattern, "latin", u"3.2 results", false},
        {estimator::latinSectionNumberPattern, "latin", u"2019 Results", false},
        {estimator::cjkChapterPattern, "cjk chapter", u"第3章", true},
        {estimator::cjkChapterPattern, "cjk chapter", u"第3章の", false},
        {estimator::cjkSectionNumberPattern, "cjk section", u"２．１　実験", true, u"２．１", true},
        {estimator::arabicSectionNumberPattern, "arabic", u"٣.٢ النتائج", true, u"٣.٢", true},
        {estimator::referencesHeadingPattern, "references", u"7 References", true},
        {estimator::referencesHeadingPattern, "references", u"Supplementary References", true},
        {estimator::referencesHeadingPattern, "references", u"SUPPLEMENTARY REFERENCES", true},
        {estimator::referencesHeadingPattern, "references", u"references", true},
        {estimator::referencesHeadingPattern, "references", u"第2章 参考文献", true},
        {estimator::referencesHeadingPattern, "references", u"References and notes", false},
        {estimator::abstractHeadingPattern, "abstract", u"Abstract:", true},
        {estimator::abstractHeadingPattern, "abstract", u"要\u3000旨", true},
        {estimator::abstractHeadingPattern, "abstract", u"ABSTRACT", true},
        {estimator::abstractHeadingPattern, "abstract", u"Abstract. We show", false},
        {estimator::captionWordPattern, "caption word", u"see Fig.3", true, u"Fig."},
        {estimator::captionWordPattern, "caption word", u"in Table 2", true, u"Table"},
        {estimator::captionWordPattern, "caption word", u"Configure 2", false},
        {estimator::captionWordPattern, "caption word", u"Figures 2", false},
        {estimator::equationLabelPattern, "equation", u"x + y = z (12)", true, u"12", true},
        {estimator::equationLabelPattern, "equation", u"(A.3)", true, u"A.3", true},
        {estimator::equationLabelPattern, "equation", u"(3b)", true, u"3b", true},
        {estimator::equationLabelPattern, "equation", u"(1234)", false},
        {estimator::equationLabelPattern, "equation", u"f(12)", false},
        {estimator::trailingEquationLabelPattern, "trailing", u"f(12)", true, u"12", true},
        {estimator::equationLabelAnywherePattern, "anywhere", u"by (2.10) we get", true, u"2.10", true},
        {estimator::pseudocodeLinePattern, "pseudocode", u"x ← 0", true},
        {estimator::pseudocodeLinePattern, "pseudocode", u"While x", false},
        {estimator::algorithmLinePattern, "algorithm", u"WHILE x > 0 DO", true},
        {estimator::algorithmLinePattern, "algorithm", u"Input: a graph", true},
        {estimator::algorithmLinePattern, "algorithm", u"while we wait", false},
        {estimator::returnLinePattern, "return", u"return x", true},
        {estimator::returnLinePattern, "return", u"Return x", false},
        {estimator::structureKeywordPattern, "keyword", u"3: END WHILE", true},
        {estimator::lineNumberPattern, "line number", u"12: x ← 1", true, u"12", true},
        {estimator::loopOpenerPattern, "loop", u"Foreach v", true},
        {estimator::loopOpenerPattern, "loop", u"format", false},
        {estimator::blockStatementPattern, "block", u"2: if x then:", true},
    };
    for (const auto& c : cases) {
        auto match = c.pattern().firstMatch(c.text);
        EXPECT_EQ(bool(match), c.matches) << c.name << ": " << utf8(c.text);
        if (!match || c.matched.empty()) continue;
        auto range = c.group1 ? match->group(1) : match->group(0);
        ASSERT_TRUE(range) << c.name;
        EXPECT_EQ(c.text.substr(range->location, range->length), c.matched) << c.name << ": " << utf8(c.text);
    }
}

TEST(PatternTables, CharacterSets) {
    EXPECT_EQ(estimator::mathSymbols().size(), 96u);
    EXPECT_EQ(estimator::counterSuffixes().size(), 34u);
    EXPECT_EQ(estimator::sentenceEndMarks().size(), 10u);
    EXPECT_EQ(estimator::closingMarks().size(), 12u);
    EXPECT_EQ(estimator::terminalPunctuation().size(), 11u);
    EXPECT_EQ(estimator::codeSymbols().size(), 16u);
    EXPECT_TRUE(estimator::mathSymbols().contains(std::u16string_view(u"\\")));
    EXPECT_TRUE(estimator::mathSymbols().contains(std::u16string_view(u"Ω")));
    EXPECT_FALSE(estimator::mathSymbols().contains(std::u16string_view(u"x")));
    EXPECT_TRUE(estimator::closingMarks().contains(std::u16string_view(u"」")));

    EXPECT_TRUE(estimator::containsCodeSymbol(u"user@host"));
    EXPECT_TRUE(estimator::containsCodeSymbol(u"a\\b"));
    EXPECT_FALSE(estimator::containsCodeSymbol(u"plain words, (and) marks."));
    EXPECT_FALSE(estimator::containsCodeSymbol(u"＠"));
}

}  // namespace
}  // namespace quillar
