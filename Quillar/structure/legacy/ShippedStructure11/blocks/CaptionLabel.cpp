#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"

#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::ShippedStructure11 {

std::string_view rawValue(CaptionLabel label) {
    switch (label) {
        case CaptionLabel::figure: return "figure";
        case CaptionLabel::table: return "table";
        case CaptionLabel::algorithm: return "algorithm";
    }
    return "figure";
}

namespace CaptionLabels {

namespace {

constexpr std::u16string_view latinLabel =
    u"(Figure|Fig\\.?|FIGURE|Table|TABLE|Tab\\.|Algorithm|ALGORITHM|Alg\\.)(?:\\s+|(?<=\\.)(?=[0-9]))([0-9]+|[IVXLCDM]+)"
    u"\\b";
constexpr std::u16string_view arabicHebrewLabel = u"(شكل|الشكل|جدول|الجدول|איור|תרשים|טבלה)\\s*([0-9٠-٩۰-۹]+)";

constexpr std::u16string_view cjkNumber =
    u"(?:[0-9０-９]+(?:[-－‐‑‒–—−.．][0-9０-９]+)?(?![0-9０-９])|(?:[二三四五六七八九]?十[一二三四五六七八九]?|"
    u"[一二三四五六七八九])(?![一二三四五六七八九十百千万萬零〇两兩ぁ-んァ-ン])(?![样樣般些致起直定切旦覧览覽个個次种種下"
    u"步部方边邊系张張幅篇份项項条條组組者维維角周面分足]))";
constexpr std::u16string_view cjkMentionLead =
    u"(?:(?<![\\p{Han}])|(?<=[如见見由据據从從在和与與及参參同至或对對较]))(附图|附圖|附表|续表|續表|续图|續圖|図|图|"
    u"圖|表)[\\s　]*";
constexpr std::u16string_view cjkFigureWordLead = u"(?!(?:附图|附圖|续图|續圖|图|圖)[\\s　]*";
constexpr std::u16string_view cjkRunningTextWords =
    u"(?:[为為是的和与與及至或描说說揭呈以已被由就都又仅僅只将將把从從里裡还還也即则則]|所(?![得有])|"
    u"中(?![国國心间間文英日华華部])|在(?![线線])|表明|展示|显示|顯示|可知|可以|可见|可見|反映|通过|通過|给出|給出|列出)";
constexpr std::u16string_view cjkLabelWordGroup = u"(附图|附圖|附表|续表|續表|续图|續圖|図|图|圖|表)";
constexpr std::u16string_view cjkCaptionFollowLead =
    u"(?=[\\s　:：.．、。）)〕】]|[(（][^()（）]{1,6}[)）](?:[\\s　:：]|$|(?!";
constexpr std::u16string_view cjkCaptionNotRunningText =
    u"(?![\\s　]*(?:所示|所列|中的|为|為(?![替政])|给出|給出|显示|顯示|可知|可以|可见|列出|说明|說明|描述|揭示|呈现|呈現|"
    u"通过))";

std::u16string concatenated(std::initializer_list<std::u16string_view> pieces) {
    std::u16string out;
    for (auto piece : pieces) out.append(piece);
    return out;
}

std::u16string cjkNumberGroup() { return concatenated({u"(", cjkNumber, u")"}); }

// The characters (grapheme clusters) of a text.
std::vector<std::u16string_view> characters(std::u16string_view text) {
    std::vector<std::u16string_view> out;
    for (const auto& range : graphemeRanges(text)) out.push_back(text.substr(range.location, range.length));
    return out;
}

// The text starts with the prefix character by character, so a base letter followed by a mark is not the letter.
bool hasCharacterPrefix(std::u16string_view text, std::u16string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    if (text.size() == prefix.size() || prefix.empty()) return true;
    for (const auto& range : graphemeRanges(text)) {
        if (range.end() == prefix.size()) return true;
        if (range.end() > prefix.size()) return false;
    }
    return false;
}

bool hasAnyPrefix(std::u16string_view text, std::initializer_list<std::u16string_view> prefixes) {
    for (auto prefix : prefixes)
        if (hasCharacterPrefix(text, prefix)) return true;
    return false;
}

std::optional<std::int64_t> digitValue(std::u16string_view character) {
    static constexpr std::u16string_view digits[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九"};
    for (std::size_t i = 0; i < 9; ++i)
        if (character == digits[i]) return std::int64_t(i + 1);
    return std::nullopt;
}

}  // namespace

CaptionLabel labelNamed(std::u16string_view labelWord) {
    const std::u16string word = lowercased(labelWord);
    if (hasAnyPrefix(word, {u"table", u"tab.", u"表", u"附表", u"续表", u"續表", u"جدول", u"الجدول", u"טבלה"}))
        return CaptionLabel::table;
    if (hasAnyPrefix(word, {u"algorith", u"alg."})) return CaptionLabel::algorithm;
    return CaptionLabel::figure;
}

CaptionLabel keyKind(std::u16string_view labelWord) {
    std::u16string word = lowercased(labelWord);
    auto chars = characters(word);
    if (chars.size() >= 2 && (chars[0] == u"附" || chars[0] == u"续" || chars[0] == u"續"))
        word.erase(0, chars[0].size());
    static constexpr std::u16string_view figureWords[] = {u"図", u"图", u"圖", u"شكل", u"الشكل", u"איור", u"תרשים"};
    if (hasCharacterPrefix(word, u"fig")) return CaptionLabel::figure;
    for (auto figureWord : figureWords)
        if (word == figureWord) return CaptionLabel::figure;
    if (hasCharacterPrefix(word, u"alg")) return CaptionLabel::algorithm;
    return CaptionLabel::table;
}

std::optional<std::int64_t> cjkNumeralValue(std::u16string_view number) {
    auto chars = characters(number);
    if (chars.empty()) return std::nullopt;
    std::size_t ten = 0;
    while (ten < chars.size() && chars[ten] != u"十") ++ten;
    if (ten == chars.size()) return chars.size() == 1 ? digitValue(chars[0]) : std::nullopt;
    if (ten > 1 || chars.size() - ten > 2) return std::nullopt;
    std::optional<std::int64_t> tens = ten == 0 ? std::optional<std::int64_t>(1) : digitValue(chars[0]);
    if (!tens) return std::nullopt;
    std::optional<std::int64_t> units =
        ten + 1 == chars.size() ? std::optional<std::int64_t>(0) : digitValue(chars[ten + 1]);
    if (!units) return std::nullopt;
    return *tens * 10 + *units;
}

std::string normalizedNumber(std::u16string_view number) {
    if (auto value = cjkNumeralValue(number)) return std::to_string(*value);
    return uppercased(utf8(normalizeNumeralsAndDashes(number)));
}

std::string key(std::u16string_view labelWord, std::u16string_view number) {
    std::string out(rawValue(keyKind(labelWord)));
    out += '-';
    if (hasCharacterPrefix(labelWord, u"附")) out += 'A';
    return out + normalizedNumber(number);
}

const Regex& latinMentionPattern() {
    static const Regex pattern{std::u16string(latinLabel)};
    return pattern;
}

const Regex& latinCaptionPattern() {
    static const Regex pattern{concatenated({u"^", latinLabel, u"(?!\\s+[a-z])"})};
    return pattern;
}

const Regex& leadingWordsCaptionPattern() {
    static const Regex pattern{concatenated({u"^(?:\\S+\\s+){1,3}(", latinLabel, u"\\s*[:—])"})};
    return pattern;
}

const Regex& arabicHebrewMentionPattern() {
    static const Regex pattern{concatenated({arabicHebrewLabel, u"(?![0-9٠-٩۰-۹])"})};
    return pattern;
}

const Regex& arabicHebrewCaptionPattern() {
    static const Regex pattern{concatenated({u"^", arabicHebrewLabel, u"(?=[\\s:.،:–—-]|$)"})};
    return pattern;
}

const Regex& cjkNumberedCaptionPattern() {
    static const Regex pattern{concatenated(
        {u"^(附图|附圖|续图|續圖|图|圖)[\\s　]*([0-9０-９]+(?:[-－‐‑‒–—−.．][0-9０-９]+)?(?![0-9０-９]))(?!",
         cjkRunningTextWords, u")(?=\\p{Han}[^，。；了]*$)"})};
    return pattern;
}

const Regex& cjkBareCaptionPattern() {
    static const Regex pattern{u"^(図|图|圖|表)[\\s　]+(?![ぁ-ん0-9０-９])\\S"};
    return pattern;
}

const Regex& cjkMentionPattern() {
    static const Regex pattern{concatenated({cjkMentionLead, cjkNumberGroup()})};
    return pattern;
}

const Regex& cjkCaptionPattern() {
    static const Regex pattern{[] {
        std::u16string figureInRunningText =
            concatenated({cjkFigureWordLead, cjkNumber, u"[\\s　]+", cjkRunningTextWords, u")"});
        return concatenated({u"^", figureInRunningText, cjkLabelWordGroup, u"[\\s　]*", cjkNumberGroup(),
                             cjkCaptionFollowLead, cjkRunningTextWords, u")\\p{Han})|$)", cjkCaptionNotRunningText});
    }()};
    return pattern;
}

const std::array<const Regex*, 4>& captionPatterns() {
    static const std::array<const Regex*, 4> patterns{&latinCaptionPattern(), &cjkCaptionPattern(),
                                                      &cjkNumberedCaptionPattern(), &arabicHebrewCaptionPattern()};
    return patterns;
}

}  // namespace CaptionLabels

}  // namespace quillar::ShippedStructure11
