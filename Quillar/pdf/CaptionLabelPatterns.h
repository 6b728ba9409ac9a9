#pragma once
// The one shared set of patterns and word sets by which figure, table, algorithm and scheme captions are
// recognised: Latin labels (Figure 3, Fig. 2.1, TABLE IV, Alg. 1), Chinese and Japanese labels (图 3, 表 2,
// 附图 1) and Arabic and Hebrew labels. Each constant is built once on first use, on any thread, and is
// read-only afterwards. Patterns with a label and a number capture the label word in group 1 and the
// number in group 2.
#include <set>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar {

struct CaptionLabelPatterns {
    // A label word in any letter case and its number, anywhere; a word not in a listed spelling refuses a
    // Roman numeral ("figure IV").
    static const Regex& anyCaseLabelRegex();
    // A caption at the start of a line, not followed by a lower-case word, a closing mark or a second label.
    static const Regex& lineStartRegex();
    // A label introduced after a semicolon inside a line, closed by a colon or full stop.
    static const Regex& inlineLabelRegex();
    // A label and number at the start of a line or after ". ", "; " or ", ", followed by ":" or ".".
    static const Regex& labelWithColonRegex();
    // A label and number after one to three leading words, followed by ":" or an em dash (group 1 holds both).
    static const Regex& labelAfterWordsRegex();
    // A CJK label and number anywhere in a line, not inside a longer Han word.
    static const Regex& cjkLabelRegex();
    // A CJK caption at the start of a line, not a sentence about the figure.
    static const Regex& cjkLineStartRegex();
    // A CJK figure label and number directly followed by a Han title.
    static const Regex& cjkTitledFigureRegex();
    // A one-character CJK label followed by white space and a caption without number.
    static const Regex& cjkBareLabelRegex();
    // An Arabic or Hebrew figure or table word and its number, anywhere / at the start of a line.
    static const Regex& rtlLabelRegex();
    static const Regex& rtlLineStartRegex();
    // lineStartRegex, cjkLineStartRegex, cjkTitledFigureRegex, rtlLineStartRegex, in this order.
    static const std::vector<const Regex*>& lineStartRegexes();
    // The start of a theorem-like statement, which is never a caption.
    static const Regex& theoremRegex();

    // Non-Latin label words that name a figure.
    static const std::set<std::u16string>& figureWords();
    // Appendix and continued marks that may precede a CJK label word.
    static const std::set<char32_t>& appendixMarks();
};

}  // namespace quillar
