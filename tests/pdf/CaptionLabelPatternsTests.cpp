#include <gtest/gtest.h>

#include <thread>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"

using namespace quillar;

namespace {

struct PatternCase {
    const char* name;
    const Regex& (*regex)();
    std::u16string text;
    bool matches;
    std::u16string label = {};   // group 1 of the first match, when checked
    std::u16string number = {};  // group 2 of the first match, when checked
};

std::u16string groupText(const std::u16string& text, const Regex::Match& match, std::size_t group) {
    auto range = match.group(group);
    return range ? text.substr(range->location, range->length) : u"<none>";
}

using P = CaptionLabelPatterns;

const std::vector<PatternCase> patternCases = {
    {"line start with colon", &P::lineStartRegex, u"Figure 3: Results", true, u"Figure", u"3"},
    {"line start abbreviation without space", &P::lineStartRegex, u"Fig.2 Overview", true, u"Fig.", u"2"},
    {"line start Roman numeral", &P::lineStartRegex, u"TABLE IV", true, u"TABLE", u"IV"},
    {"line start appendix number", &P::lineStartRegex, u"Table A.1 Params", true, u"Table", u"A.1"},
    {"line start continued", &P::lineStartRegex, u"Figure 3, continued", true, u"Figure", u"3"},
    {"line start lower-case word follows", &P::lineStartRegex, u"Figure 3 shows", false},
    {"line start closing parenthesis", &P::lineStartRegex, u"Figure 3)", false},
    {"line start comma and number", &P::lineStartRegex, u"Figure 3, 4", false},
    {"line start second label", &P::lineStartRegex, u"Figure 3 Table 4", false},
    {"line start lower-case label", &P::lineStartRegex, u"figure 3: Results", false},
    {"line start capitals abbreviation", &P::lineStartRegex, u"FIG. 1. Pages per second", true, u"FIG.", u"1"},
    {"line start capitals abbreviation and sentence", &P::lineStartRegex, u"FIG. 1 shows", false},
    {"line start not at start", &P::lineStartRegex, u"See Figure 3: Results", false},

    {"any case lower", &P::anyCaseLabelRegex, u"as figure 3 shows", true, u"figure", u"3"},
    {"any case upper abbreviation", &P::anyCaseLabelRegex, u"FIG. 12", true, u"FIG.", u"12"},
    {"any case lower Roman refused", &P::anyCaseLabelRegex, u"figure IV", false},
    {"any case listed Roman accepted", &P::anyCaseLabelRegex, u"Figure IV", true, u"Figure", u"IV"},
    {"any case inside a word", &P::anyCaseLabelRegex, u"configure 3", false},

    {"inline after semicolon", &P::inlineLabelRegex, u"results; and Video 2: slow motion", true},
    {"inline needs semicolon", &P::inlineLabelRegex, u"Video 2: slow motion", false},

    {"with colon after full stop", &P::labelWithColonRegex, u"We ran it.  Table 2. Timings", true, u"Table", u"2"},
    {"with colon needs colon or stop", &P::labelWithColonRegex, u"Table 2 Timings", false},
    {"with colon after word", &P::labelWithColonRegex, u"see Table 2: Timings", false},

    {"after words em dash", &P::labelAfterWordsRegex, u"Supplementary Figure 4—Details", true},
    {"after too many words", &P::labelAfterWordsRegex, u"one two three four Figure 4: x", false},

    {"CJK after 如", &P::cjkLabelRegex, u"如图3所示", true, u"图", u"3"},
    {"CJK at start", &P::cjkLabelRegex, u"表 十二 列出", true, u"表", u"十二"},
    {"CJK inside a Han word", &P::cjkLabelRegex, u"意图3", false},
    {"CJK numeral with measure word", &P::cjkLabelRegex, u"表三个", false},

    {"CJK line start with space", &P::cjkLineStartRegex, u"图3 实验结果", true, u"图", u"3"},
    {"CJK line start full-width colon", &P::cjkLineStartRegex, u"表 2：参数", true, u"表", u"2"},
    {"CJK line start appendix", &P::cjkLineStartRegex, u"附表1 参数", true, u"附表", u"1"},
    {"CJK line start full-width range", &P::cjkLineStartRegex, u"图２－１ 结构", true, u"图", u"２－１"},
    {"CJK line start verb after space", &P::cjkLineStartRegex, u"图3 显示了结果", false},
    {"CJK line start no separator", &P::cjkLineStartRegex, u"图3显示了结果", false},
    {"CJK line start reference phrase", &P::cjkLineStartRegex, u"图3 所示", false},
    {"CJK line start alone", &P::cjkLineStartRegex, u"表4", true, u"表", u"4"},

    {"CJK titled figure", &P::cjkTitledFigureRegex, u"图3实验结果", true, u"图", u"3"},
    {"CJK titled figure verb", &P::cjkTitledFigureRegex, u"图3显示了结果", false},
    {"CJK titled figure comma", &P::cjkTitledFigureRegex, u"图3实验，结果", false},

    {"CJK bare label", &P::cjkBareLabelRegex, u"図 実験の結果", true},
    {"CJK bare label kana", &P::cjkBareLabelRegex, u"表 の", false},
    {"CJK bare label digit", &P::cjkBareLabelRegex, u"表 3", false},

    {"RTL Arabic-Indic anywhere", &P::rtlLabelRegex, u"انظر الشكل ٣", true, u"الشكل", u"٣"},
    {"RTL line start colon", &P::rtlLineStartRegex, u"شكل ٣: النتائج", true, u"شكل", u"٣"},
    {"RTL line start Hebrew", &P::rtlLineStartRegex, u"טבלה 2", true, u"טבלה", u"2"},
    {"RTL line start letter follows", &P::rtlLineStartRegex, u"شكل ٣ب", false},

    {"theorem with remark", &P::theoremRegex, u"Theorem 2.1 (Main result).", true},
    {"lemma with colon", &P::theoremRegex, u"Lemma 3: Let", true},
    {"theorem of name", &P::theoremRegex, u"Theorem of Pythagoras.", true},
    {"theorems plural", &P::theoremRegex, u"Theorems", false},
    {"definition without stop", &P::theoremRegex, u"Definition 1 Let", false},
};

}  // namespace

TEST(CaptionLabelPatterns, MatchOrRefuseTheirExamples) {
    for (const auto& c : patternCases) {
        SCOPED_TRACE(c.name);
        auto match = c.regex().firstMatch(c.text);
        ASSERT_EQ(match.has_value(), c.matches);
        if (match && !c.label.empty()) {
            EXPECT_EQ(groupText(c.text, *match, 1), c.label);
            EXPECT_EQ(groupText(c.text, *match, 2), c.number);
        }
    }
}

TEST(CaptionLabelPatterns, LineStartListOrderAndWordSets) {
    const auto& list = P::lineStartRegexes();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], &P::lineStartRegex());
    EXPECT_EQ(list[1], &P::cjkLineStartRegex());
    EXPECT_EQ(list[2], &P::cjkTitledFigureRegex());
    EXPECT_EQ(list[3], &P::rtlLineStartRegex());
    EXPECT_EQ(P::figureWords().size(), 7u);
    EXPECT_TRUE(P::figureWords().count(u"الشكل"));
    EXPECT_FALSE(P::figureWords().count(u"表"));
    EXPECT_EQ(P::appendixMarks(), (std::set<char32_t>{U'附', U'续', U'續'}));
    EXPECT_TRUE(isTableOrAlgorithm(CaptionLabel::table));
    EXPECT_TRUE(isTableOrAlgorithm(CaptionLabel::algorithm));
    EXPECT_FALSE(isTableOrAlgorithm(CaptionLabel::figure));
    EXPECT_FALSE(isTableOrAlgorithm(CaptionLabel::scheme));
}

TEST(CaptionLabelPatterns, FirstUseFromManyThreadsBuildsOneConstant) {
    std::vector<std::thread> threads;
    std::vector<const Regex*> seen(8);
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            seen[t] = &P::cjkLineStartRegex();
            for (int i = 0; i < 200; ++i)
                if (!seen[t]->hasMatch(u"表 2：参数") || seen[t]->hasMatch(u"图3显示了结果")) ++wrong;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    for (auto* regex : seen) EXPECT_EQ(regex, seen[0]);
}
