#include "Quillar/pdf/CaptionLabelPatterns.h"

#include <initializer_list>
#include <string_view>

namespace quillar {

namespace {

// Building blocks shared by several patterns.

// The Latin label words, in the spellings a caption uses ("FIG." is how physics journals label figures).
constexpr std::u16string_view LW = uR"re(Figure|Fig\.?|FIGURE|FIG\.?|Table|TABLE|Tab\.|Algorithm|ALGORITHM|Alg\.|Scheme|SCHEME)re";
// Between label and number: white space; nothing after an abbreviating full stop before a digit; or nothing
// before digits with a full stop or colon that do not start a word or a parenthesised mark.
constexpr std::u16string_view SEP = uR"re((?:\s+|(?<=\.)(?=[0-9])|(?=[0-9]+[.:](?![a-z0-9](?!\))))))re";
// The numbers: dotted decimals (3, 2.1), a number before a dotted part ending in a capital, a capital with a
// dotted number (A.1, S2), a Roman numeral.
constexpr std::u16string_view NUM = uR"re([0-9]+(?:\.[0-9]+)*(?!\.[0-9])|[0-9]+(?=\.[0-9]+[A-Z])|[A-Z]\.?[0-9]+(?:\.[0-9]+)*(?!\.[0-9])|[IVXLCDM]+)re";
// The end of a real caption label: no closing mark, no lower-case word, no comma unless "cont" follows.
constexpr std::u16string_view GUARD = uR"re((?![)\];])(?!\s+[a-z])(?!,(?!\s*[Cc]ont)))re";
// A CJK caption number: ASCII or full-width digits with an optional range or sub-number, or a Chinese
// numeral from 1 to 99 that is not part of a longer numeral or phrase.
constexpr std::u16string_view CN = uR"re((?:[0-9０-９]+(?:[-－‐‑‒–—−.．][0-9０-９]+)?(?![0-9０-９])|(?:[二三四五六七八九]?十[一二三四五六七八九]?|[一二三四五六七八九])(?![一二三四五六七八九十百千万萬零〇两兩ぁ-んァ-ン])(?![样樣般些致起直定切旦覧览覽个個次种種下步部方边邊系张張幅篇份项項条條组組者维維角周面分足])))re";
// The CJK label words as a group: appendix and continued forms, then the single characters.
constexpr std::u16string_view CL = uR"re((附图|附圖|附表|续表|續表|续图|續圖|図|图|圖|表))re";
// Chinese verbs and particles that turn a label and number into part of a sentence.
constexpr std::u16string_view VB = uR"re((?:[为為是的和与與及至或描说說揭呈以已被由就都又仅僅只将將把从從里裡还還也即则則]|所(?![得有])|中(?![国國心间間文英日华華部])|在(?![线線])|表明|展示|显示|顯示|可知|可以|可见|可見|反映|通过|通過|给出|給出|列出))re";

std::u16string joined(std::initializer_list<std::u16string_view> pieces) {
    std::u16string text;
    for (auto piece : pieces) text += piece;
    return text;
}

// A label word (group 1) and its number (group 2).
std::u16string labelAndNumber() {
    return joined({u"(?<![A-Za-z])(", LW, u")", SEP, u"(", NUM, u")\\b"});
}

}  // namespace

const Regex& CaptionLabelPatterns::anyCaseLabelRegex() {
    static const Regex regex(joined({uR"re((?<![A-Za-z])(?!(?!Figure|Fig\.?|FIGURE|FIG\.?|Table|TABLE|Tab\.|Algorithm|ALGORITHM|Alg\.|Scheme|SCHEME)(?i:Figure|Fig\.?|FIGURE|Table|TABLE|Tab\.|Algorithm|ALGORITHM|Alg\.|Scheme|SCHEME)(?:\s+|(?<=\.)(?=[0-9])|(?=[0-9]+[.:](?![a-z0-9](?!\)))))[IVXLCDM]+\b(?!\.[0-9]))((?i:Figure|Fig\.?|FIGURE|Table|TABLE|Tab\.|Algorithm|ALGORITHM|Alg\.|Scheme|SCHEME))(?:\s+|(?<=\.)(?=[0-9])|(?=[0-9]+[.:](?![a-z0-9](?!\)))))()re", NUM, uR"re()\b)re"}));
    return regex;
}

const Regex& CaptionLabelPatterns::lineStartRegex() {
    static const Regex regex(joined({u"^", labelAndNumber(), GUARD, uR"re((?!\s+(?:)re", LW, u")", SEP, u"(?:", NUM, uR"re()\b))re"}));
    return regex;
}

const Regex& CaptionLabelPatterns::inlineLabelRegex() {
    static const Regex regex(std::u16string_view(uR"re(;\s*(?:and\s+)?(?:Figure|Fig\.?|Table|Tab\.|Video|Movie|Scheme|File|Data|Text|Note)\s+[A-Z]?\.?[0-9]+[A-Za-z]?\s*[:.])re"));
    return regex;
}

const Regex& CaptionLabelPatterns::labelWithColonRegex() {
    static const Regex regex(joined({uR"re((?:^|(?<=[.;,]\s{1,3})))re", labelAndNumber(), uR"re(\s*[:.](?=\s|$))re"}));
    return regex;
}

const Regex& CaptionLabelPatterns::labelAfterWordsRegex() {
    static const Regex regex(joined({uR"re(^(?:\S+\s+){1,3}()re", labelAndNumber(), uR"re(\s*[:—]))re"}));
    return regex;
}

const Regex& CaptionLabelPatterns::cjkLabelRegex() {
    static const Regex regex(joined({uR"re((?:(?<![\p{Han}])|(?<=[如见見由据據从從在和与與及参參同至或对對较]))(附图|附圖|附表|续表|續表|续图|續圖|図|图|圖|表)[\s　]*)re", u"(", CN, u")"}));
    return regex;
}

const Regex& CaptionLabelPatterns::cjkLineStartRegex() {
    static const Regex regex(joined({u"^", uR"re((?!(?:附图|附圖|续图|續圖|图|圖)[\s　]*)re", CN, uR"re([\s　]+)re", VB, u")", CL, uR"re([\s　]*)re", u"(", CN, u")", uR"re((?=[\s　:：.．、。）)〕】]|[(（][^()（）]{1,6}[)）](?:[\s　:：]|$|(?!)re", VB, uR"re()\p{Han})|$))re", uR"re((?![\s　]*(?:所示|所列|中的|为|為(?![替政])|给出|給出|显示|顯示|可知|可以|可见|列出|说明|說明|描述|揭示|呈现|呈現|通过)))re"}));
    return regex;
}

const Regex& CaptionLabelPatterns::cjkTitledFigureRegex() {
    static const Regex regex(std::u16string_view(uR"re(^(附图|附圖|续图|續圖|图|圖)[\s　]*([0-9０-９]+(?:[-－‐‑‒–—−.．][0-9０-９]+)?(?![0-9０-９]))(?!(?:[为為是的和与與及至或描说說揭呈以已被由就都又仅僅只将將把从從里裡还還也即则則]|所(?![得有])|中(?![国國心间間文英日华華部])|在(?![线線])|表明|展示|显示|顯示|可知|可以|可见|可見|反映|通过|通過|给出|給出|列出))(?=\p{Han}[^，。；了]*$))re"));
    return regex;
}

const Regex& CaptionLabelPatterns::cjkBareLabelRegex() {
    static const Regex regex(std::u16string_view(uR"re(^(図|图|圖|表)[\s　]+(?![ぁ-ん0-9０-９])\S)re"));
    return regex;
}

const Regex& CaptionLabelPatterns::rtlLabelRegex() {
    static const Regex regex(std::u16string_view(uR"re((شكل|الشكل|جدول|الجدول|איור|תרשים|טבלה)\s*([0-9٠-٩۰-۹]+)(?![0-9٠-٩۰-۹]))re"));
    return regex;
}

const Regex& CaptionLabelPatterns::rtlLineStartRegex() {
    static const Regex regex(std::u16string_view(uR"re(^(شكل|الشكل|جدول|الجدول|איור|תרשים|טבלה)\s*([0-9٠-٩۰-۹]+)(?=[\s:.،:–—-]|$))re"));
    return regex;
}

const Regex& CaptionLabelPatterns::theoremRegex() {
    static const Regex regex(std::u16string_view(uR"re(^(?:Theorem|Lemma|Corollary|Proposition|Definition|Proof|Remark|Example|Assumption|Claim|Conjecture|Observation)(?:\s+of\s+[A-Z][a-z]+)?(?:\s+(?:[A-Z]\.?)?\d+(?:\.\d+)*)?(?:\s*\([^)]{1,60}\))?\s*[.:](?:\s|$|(?=[A-Z])))re"));
    return regex;
}

const std::vector<const Regex*>& CaptionLabelPatterns::lineStartRegexes() {
    static const std::vector<const Regex*> regexes{&lineStartRegex(), &cjkLineStartRegex(), &cjkTitledFigureRegex(),
                                                   &rtlLineStartRegex()};
    return regexes;
}

const std::set<std::u16string>& CaptionLabelPatterns::figureWords() {
    static const std::set<std::u16string> words{u"図", u"图", u"圖", u"شكل", u"الشكل", u"איור", u"תרשים"};
    return words;
}

const std::set<char32_t>& CaptionLabelPatterns::appendixMarks() {
    static const std::set<char32_t> marks{U'附', U'续', U'續'};
    return marks;
}

}  // namespace quillar
