#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"

#include <string>
#include <unordered_set>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

using CharacterSet = std::unordered_set<std::u16string>;

CharacterSet characterSet(std::u16string_view characters) {
    CharacterSet set;
    for (const auto& range : graphemeRanges(characters))
        set.insert(std::u16string(characters.substr(range.location, range.length)));
    return set;
}

}  // namespace

const Regex& numberedHeadingPattern() {
    static const Regex pattern{u"^(\\d+(?:\\.\\d+){0,4})\\.?\\s+[A-Z][A-Za-z]{2,}"};
    return pattern;
}

const Regex& cjkChapterPattern() {
    static const Regex pattern{u"^第[0-9０-９一二三四五六七八九十]{1,3}[節节章部編编篇卷](?![ぁ-ん])"};
    return pattern;
}

const Regex& fullWidthNumberingPattern() {
    static const Regex pattern{u"^([0-9０-９]{1,2}(?:[.．][0-9０-９]{1,2}){0,4})[.．]?[\\s　]+(\\S)"};
    return pattern;
}

const Regex& arabicNumberingPattern() {
    static const Regex pattern{u"^([0-9٠-٩۰-۹]{1,2}(?:[.][0-9٠-٩۰-۹]{1,2}){0,4})[.]?\\s+(\\S)"};
    return pattern;
}

const Regex& algorithmLinePattern() {
    static const Regex pattern{
        u"^(\\d+:\\s|(Require|Ensure|Input|Output|Data|Result|Initiali[sz]e|Initiali[sz]ation)\\b|"
        u"(while|for|foreach|if|else|elif|repeat|until|return|function|procedure|end)\\b)|←|:=",
        Regex::caseInsensitive};
    return pattern;
}

const Regex& referencesHeadingPattern() {
    static const Regex pattern{
        u"^(?:[0-9０-９٠-٩۰-۹]+(?:[.．][0-9０-９٠-٩۰-۹]+)*[.．]?[\\s　]+|第[0-9０-９一二三四五六七八九十]{1,3}[節节章][\\s　]*)?"
        u"(References|Bibliography|Works Cited|参考文献|引用文献|参考・引用文献|文献一覧|參考文獻|参考资料|المراجع|"
        u"المصادر|قائمة المراجع|ביבליוגרפיה|מקורות|רשימת מקורות)[\\s　]*$",
        Regex::caseInsensitive};
    return pattern;
}

const Regex& equationNumberPattern() {
    static const Regex pattern{u"\\(\\s*(\\d+[a-z]?|\\d+\\.\\d+|[A-Z]\\.?\\d+)\\s*\\)\\s*$"};
    return pattern;
}

const Regex& assignmentTokenPattern() {
    static const Regex pattern{u"^[^\\s=]+=[^\\s=]+$"};
    return pattern;
}

const Regex& tocLeaderPattern() {
    static const Regex pattern{u"[.．…・]{4,}[\\s　]*[0-9０-９]+[\\s　]*$"};
    return pattern;
}

bool isCJKCounterCharacter(std::u16string_view character) {
    static const CharacterSet set = characterSet(u"年月日時分秒件人円歳割番頁版号回名社条項期次点個台万億兆位カヶつ％%");
    return set.contains(std::u16string(character));
}

bool isMathSymbolCharacter(std::u16string_view character) {
    static const CharacterSet set = characterSet(
        u"=+−–×÷·∑∏∫√∂∇≤≥≠≈≡∝∈∉∀∃∞→←↔⇒⇔⊂⊆⊃⊇∪∩∧∨¬^_|{}[]/\\<>±∓∗∥⟨⟩⌊⌋⌈⌉²³′″"
        u"αβγδεζηθικλμνξπρστυφχψωΓΔΘΛΞΠΣΦΨΩ");
    return set.contains(std::u16string(character));
}

bool isMathGapCharacter(std::u16string_view character) {
    static const CharacterSet set = characterSet(u"0123456789()[]{}+-=*/^_|.,:;<>!'′″ \u00A0");
    return set.contains(std::u16string(character));
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
