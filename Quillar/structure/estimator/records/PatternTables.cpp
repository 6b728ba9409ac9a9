#include "Quillar/structure/estimator/records/PatternTables.h"

#include <unicode/utf16.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar::DocumentStructureEstimator {

GraphemeSet graphemeSet(std::u16string_view characters) {
    GraphemeSet set;
    for (auto range : graphemeRanges(characters)) set.emplace(characters.substr(range.location, range.length));
    return set;
}

const Regex& latinSectionNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^(\d{1,2}(?:\.\d{1,2}){0,4})\.?\s+[A-Z][A-Za-z]{2,})re"));
    return regex;
}

const Regex& cjkChapterPattern() {
    static const Regex regex(std::u16string_view(uR"re(^第[0-9０-９一二三四五六七八九十]{1,3}[節节章部編编篇卷](?![ぁ-ん]))re"));
    return regex;
}

const Regex& cjkSectionNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^([0-9０-９]{1,2}(?:[.．][0-9０-９]{1,2}){0,4})[.．]?[\s　]+(\S))re"));
    return regex;
}

const Regex& arabicSectionNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^([0-9٠-٩۰-۹]{1,2}(?:[.][0-9٠-٩۰-۹]{1,2}){0,4})[.]?\s+(\S))re"));
    return regex;
}

const Regex& pseudocodeLinePattern() {
    static const Regex regex(std::u16string_view(uR"re(^(\d+:\s|(Require|Ensure|Input|Output|Data|Result|Initiali[sz]e|Initiali[sz]ation)\b|(while|for|foreach|if|else|elif|repeat|until|return|function|procedure|end)\b)|←|:=)re"));
    return regex;
}

const Regex& algorithmLinePattern() {
    static const Regex regex(std::u16string_view(uR"re(^((Require|Ensure|Input|Output|Data|Result)\s*:|end\s+(while|for|if|function|procedure)\b|(while|for|foreach|if|repeat)\b.*\b(do|then)\s*$|\d+:\s))re"), Regex::caseInsensitive);
    return regex;
}

const Regex& returnLinePattern() {
    static const Regex regex(std::u16string_view(uR"re(^return\b)re"));
    return regex;
}

const Regex& structureKeywordPattern() {
    static const Regex regex(std::u16string_view(uR"re(^(?:\d+:\s*)?(?:(?:Require|Ensure|Input|Output|Data|Result)\s*:|end\s+(?:while|for|if|function|procedure)\b))re"), Regex::caseInsensitive);
    return regex;
}

const Regex& lineNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^(\d+):\s)re"));
    return regex;
}

const Regex& loopOpenerPattern() {
    static const Regex regex(std::u16string_view(uR"re(^(?:while|for|foreach|if|repeat)\b)re"), Regex::caseInsensitive);
    return regex;
}

const Regex& blockStatementPattern() {
    static const Regex regex(std::u16string_view(uR"re(^(?:\d+:\s*)?(?:end\s+(?:while|for|if|function|procedure)\b|(?:while|for|foreach|if|repeat)\b.*\b(?:do|then)\s*:?\s*$))re"), Regex::caseInsensitive);
    return regex;
}

const Regex& referencesHeadingPattern() {
    static const Regex regex(std::u16string_view(uR"re(^(?:[0-9０-９٠-٩۰-۹]+(?:[.．][0-9０-９٠-٩۰-۹]+)*[.．]?[\s　]+|第[0-9０-９一二三四五六七八九十]{1,3}[節节章][\s　]*)?(?:(?:Supplementary|Supplemental|Additional|Appendix)[\s　]+)?(References|Bibliography|Works Cited|参考文献|引用文献|参考・引用文献|文献一覧|參考文獻|参考资料|المراجع|المصادر|قائمة المراجع|ביבליוגרפיה|מקורות|רשימת מקורות)[\s　]*$)re"), Regex::caseInsensitive);
    return regex;
}

const Regex& abstractHeadingPattern() {
    static const Regex regex(std::u16string_view(uR"re(^[\s　]*(abstract|要[\s　]*旨|概[\s　]*要|抄[\s　]*録|摘[\s　]*要|要[\s　]*約)[\s　]*[:：.．]?[\s　]*$)re"), Regex::caseInsensitive);
    return regex;
}

const Regex& captionWordPattern() {
    static const Regex regex(std::u16string_view(uR"re((?<![A-Za-z])(?:[Ff]igure|[Ff]ig\.|FIGURE|[Tt]able|TABLE|[Tt]ab\.|[Aa]lgorithm|[Ss]cheme|SCHEME)(?=\s|[0-9]))re"));
    return regex;
}

const Regex& equationLabelPattern() {
    static const Regex regex(std::u16string_view(uR"re((?:^|\s)\(\s*(\d{1,3}[a-z]?|\d{1,2}\.\d{1,3}|[A-Z]\.?\d{1,3})\s*\)\s*$)re"));
    return regex;
}

const Regex& trailingEquationLabelPattern() {
    static const Regex regex(std::u16string_view(uR"re(\(\s*(\d{1,3}[a-z]?|\d{1,2}\.\d{1,3}|[A-Z]\.?\d{1,3})\s*\)\s*$)re"));
    return regex;
}

const Regex& equationLabelAnywherePattern() {
    static const Regex regex(std::u16string_view(uR"re(\(\s*(\d{1,3}[a-z]?|\d{1,2}\.\d{1,3}|[A-Z]\.?\d{1,3})\s*\))re"));
    return regex;
}

const GraphemeSet& counterSuffixes() {
    static const GraphemeSet set = graphemeSet(u"年月日時分秒件人円歳割番頁版号回名社条項期次点個台万億兆位カヶつ％%");
    return set;
}

const GraphemeSet& sentenceEndMarks() {
    static const GraphemeSet set = graphemeSet(u".!?:\u2026\u3002\uFF0E\uFF01\uFF1F\uFF1A");
    return set;
}

const GraphemeSet& closingMarks() {
    static const GraphemeSet set = graphemeSet(u")]}\"'\u201D\u2019\u00BB\u300D\u300F\uFF09\uFF3D");
    return set;
}

const GraphemeSet& mathSymbols() {
    static const GraphemeSet set = graphemeSet(
        uR"re(=+−–×÷·∑∏∫√∂∇≤≥≠≈≡∝∈∉∀∃∞→←↔⇒⇔⊂⊆⊃⊇∪∩∧∨¬^_|{}[]/\<>±∓∗∥⟨⟩⌊⌋⌈⌉²³′″αβγδεζηθικλμνξπρστυφχψωΓΔΘΛΞΠΣΦΨΩ)re");
    return set;
}

const GraphemeSet& terminalPunctuation() {
    static const GraphemeSet set = graphemeSet(u".:;!?\u3002\uFF0E\uFF1A\uFF1B\uFF01\uFF1F");
    return set;
}

const std::set<char32_t>& codeSymbols() {
    static const std::set<char32_t> set = [] {
        auto list = scalars(uR"re(/\@_=#<>|*+^~%&$)re");
        return std::set<char32_t>(list.begin(), list.end());
    }();
    return set;
}

bool containsCodeSymbol(std::u16string_view text) {
    const auto& symbols = codeSymbols();
    std::size_t i = 0;
    while (i < text.size()) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (symbols.contains(char32_t(c))) return true;
    }
    return false;
}

}  // namespace quillar::DocumentStructureEstimator
