#include "Quillar/ink/StableBlockIDs.h"

#include <array>
#include <utility>
#include <vector>

#include "Platform/crypto/Digest.h"
#include "Quillar/foundation/records/FNV1a.h"

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

// Built once, shared read-only by every thread.
struct BlockTextPatterns {
    Regex superscriptDigits{u"[¹²³⁰⁴-⁹]+"};
    Regex hyphenatedLineBreak{u"(\\p{L})- (\\p{Ll})"};
    // The two citation patterns start with optional blanks; the look-behind lets a match start only where a blank
    // run starts, so a long run of blanks is scanned once instead of once from each of its positions.
    Regex numericCitation{u"(?<!\\s)\\s*\\[\\d{1,4}(?:\\s*[,\\-]\\s*\\d{1,4})*\\]"};
    Regex authorYearCitation{u"(?<!\\s)\\s*\\([^()]{0,120}?\\b(?:19|20)\\d{2}[a-z]?\\b[^()]{0,60}\\)"};
    Regex whitespaceRun{u"\\s+"};
    Regex trailingPageNumber{u" \\d{1,4}$"};
};

const BlockTextPatterns& patterns() {
    static const BlockTextPatterns compiled;
    return compiled;
}

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 11> replacements{{
    {u"\u201C", u"\""},
    {u"\u201D", u"\""},
    {u"\u201E", u"\""},
    {u"\u2018", u"'"},
    {u"\u2019", u"'"},
    {u"\u201A", u"'"},
    {u"\u2013", u"-"},
    {u"\u2014", u"-"},
    {u"\u2010", u"-"},
    {u"\u2011", u"-"},
    {u"\u2026", u"..."},
}};

std::u16string replacingAll(std::u16string text, std::u16string_view target, std::u16string_view replacement) {
    std::size_t at = text.find(target);
    if (at == std::u16string::npos) return text;
    std::u16string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::u16string::npos; at = text.find(target, from)) {
        out.append(text, from, at - from);
        out.append(replacement);
        from = at + target.size();
    }
    out.append(text, from, std::u16string::npos);
    return out;
}

}  // namespace

std::u16string normalizedBlockText(std::u16string_view input) {
    const BlockTextPatterns& p = patterns();
    // Each pattern runs only on a text holding the character it cannot match without.
    auto holds = [](std::u16string_view text, std::u16string_view any) {
        return text.find_first_of(any) != std::u16string_view::npos;
    };
    std::u16string text = holds(input, u"¹²³⁰⁴⁵⁶⁷⁸⁹") ? p.superscriptDigits.replacingMatches(input, u"")
                                                     : std::u16string(input);
    text = lowercased(nfkc(text));
    for (const auto& [target, replacement] : replacements) text = replacingAll(std::move(text), target, replacement);
    if (text.find(u"- ") != std::u16string::npos) text = p.hyphenatedLineBreak.replacingMatches(text, u"$1$2");
    if (holds(text, u"[")) text = p.numericCitation.replacingMatches(text, u"");
    if (holds(text, u"(")) text = p.authorYearCitation.replacingMatches(text, u"");
    text = trimmingWhitespaceAndNewlines(p.whitespaceRun.replacingMatches(text, u" "));
    // A text of fewer than 81 characters keeps a trailing number; characters are counted only when there is one
    // to drop, and never for texts too short in units to reach 81.
    if (text.size() < 81) return text;
    auto pageNumber = p.trailingPageNumber.firstMatch(text);
    if (!pageNumber || graphemeCount(text) < 81) return text;
    text.erase(pageNumber->range.location, pageNumber->range.length);
    return text;
}

std::string normalizedBlockText(std::string_view text) { return utf8(normalizedBlockText(utf16(text))); }

std::string sha256Hex16(std::string_view text) {
    auto digest = platform::sha256(text);
    return platform::lowercaseHex(digest.data(), 8);
}

std::optional<std::uint64_t> blockFingerprint(std::string_view normalizedText) {
    std::vector<std::string_view> words;
    std::size_t from = 0;
    while (from <= normalizedText.size()) {
        std::size_t blank = normalizedText.find(' ', from);
        if (blank == std::string_view::npos) blank = normalizedText.size();
        if (blank > from) words.push_back(normalizedText.substr(from, blank - from));
        from = blank + 1;
    }
    if (words.size() < 12) return std::nullopt;
    std::array<std::int64_t, 64> votes{};
    auto vote = [&votes](std::uint64_t hash) {
        for (std::size_t bit = 0; bit < 64; ++bit) votes[bit] += (hash >> bit) & 1 ? 1 : -1;
    };
    for (auto word : words) vote(fnv1a64(word));
    std::string pair;
    for (std::size_t k = 0; k + 1 < words.size(); ++k) {
        pair.assign(words[k]).append(" ").append(words[k + 1]);
        vote(fnv1a64(std::string_view(pair)));
    }
    std::uint64_t fingerprint = 0;
    for (std::size_t bit = 0; bit < 64; ++bit)
        if (votes[bit] > 0) fingerprint |= std::uint64_t(1) << bit;
    return fingerprint;
}

}  // namespace quillar
