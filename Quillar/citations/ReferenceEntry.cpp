#include "Quillar/citations/ReferenceEntry.h"

#include <algorithm>
#include <array>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

QUILLAR_RECORD_EQUALITY_AND_HASH(ReferenceEntry)

namespace {

// A run of one to three ASCII digits as a number; none for other digits, which \d also takes.
std::optional<std::int64_t> asciiNumber(std::u16string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

std::u16string_view slice(std::u16string_view text, TextRange range) {
    return text.substr(range.location, range.length);
}

std::u16string removingUnits(std::u16string_view text, std::u16string_view units) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t unit : text)
        if (units.find(unit) == std::u16string_view::npos) out.push_back(unit);
    return out;
}

std::u16string trimmingUnits(std::u16string_view text, std::u16string_view units) {
    std::size_t start = 0, end = text.size();
    while (start < end && units.find(text[start]) != std::u16string_view::npos) ++start;
    while (end > start && units.find(text[end - 1]) != std::u16string_view::npos) --end;
    return std::u16string(text.substr(start, end - start));
}

std::optional<std::string> cleanTitle(std::u16string_view title) {
    static const Regex whitespaceRun{u"\\s+"};
    std::u16string text;
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == u'-' && i + 1 < title.size() && title[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (title[i] != u'\u00AD') text.push_back(title[i]);
    }
    text = trimmingWhitespaceAndNewlines(whitespaceRun.replacingMatches(text, u" "));
    text = trimmingUnits(text, u",;:");
    if (graphemeCount(text) <= 5) return std::nullopt;
    return utf8(text);
}

// Where the author list of an entry body ends: after the first sentence mark whose last few characters are a lone
// initial or "et al", and after every such mark that directly follows.
std::optional<std::size_t> authorListEnd(std::u16string_view body) {
    static const Regex sentenceMark{u"[.?!]\\s"};
    static const Regex abbreviationEnd{u"(?i)(^|[\\s,;])(\\p{Lu}|et\\s+al)$"};
    auto endsInAbbreviation = [&](std::size_t p) {
        std::size_t from = p > 8 ? p - 8 : 0;
        return abbreviationEnd.hasMatch(body.substr(from, p - from));
    };
    auto marks = sentenceMark.matches(body);
    if (marks.empty() || !endsInAbbreviation(marks[0].range.location)) return std::nullopt;
    std::size_t end = marks[0].range.end();
    for (std::size_t i = 1; i < marks.size() && endsInAbbreviation(marks[i].range.location); ++i)
        end = marks[i].range.end();
    return end;
}

}  // namespace

std::optional<std::int64_t> ReferenceEntry::leadingNumber(std::u16string_view text) {
    static const std::array<Regex, 3> labels{Regex{u"^\\[(\\d{1,3})\\]"}, Regex{u"^\\((\\d{1,3})\\)"},
                                             Regex{u"^(\\d{1,3})[.)]\\s"}};
    for (const auto& label : labels) {
        auto match = label.firstMatch(text);
        if (!match || !match->group(1)) continue;
        if (auto number = asciiNumber(slice(text, *match->group(1)))) return number;
    }
    return std::nullopt;
}

std::u16string ReferenceEntry::strippingLeadingLabel(std::u16string_view text) {
    static const Regex label{u"^(\\[\\d{1,3}\\]|\\(\\d{1,3}\\)|\\d{1,3}[.)])\\s*"};
    return trimmingWhitespace(label.replacingMatches(text, u""));
}

std::optional<std::string> ReferenceEntry::extractTitle(std::u16string_view body) {
    static const Regex quoted{u"[\"“]([\\s\\S]{6,300}?)[\"”]"};
    static const Regex afterYear{u"\\((?:19|20)\\d{2}[a-z]?\\)\\.?\\s+([\\s\\S]{6,300}?)[.?!]\\s"};
    static const Regex sentenceEnd{u"[.?!](\\s|$)"};
    if (auto match = quoted.firstMatch(body)) return cleanTitle(slice(body, *match->group(1)));
    if (auto match = afterYear.firstMatch(body)) return cleanTitle(slice(body, *match->group(1)));
    auto start = authorListEnd(body);
    if (!start) return std::nullopt;
    auto end = sentenceEnd.firstMatch(body, TextRange{*start, body.size() - *start});
    if (!end) return std::nullopt;
    return cleanTitle(body.substr(*start, end->range.location - *start));
}

std::optional<std::string> ReferenceEntry::extractDOI(std::u16string_view text) {
    static const Regex doiPattern{u"10\\.\\d{4,9}/[^\\s,;\"<>]*"};
    static const Regex continuation{u"^[^\\s,;\"<>]+$"};
    const std::u16string joined = removingUnits(text, u"\u00AD\n\r");
    auto match = doiPattern.firstMatch(joined);
    if (!match) return std::nullopt;
    std::u16string doi = joined.substr(match->range.location, match->range.length);
    if (doi.ends_with(u'/')) {
        std::size_t at = joined.find(doi) + doi.size();
        while (at < joined.size() && joined[at] == u' ') ++at;
        std::size_t end = at;
        while (end < joined.size() && !isWhitespaceOrNewlineScalar(joined[end])) ++end;
        std::u16string_view piece = std::u16string_view(joined).substr(at, end - at);
        if (!piece.empty() && continuation.hasMatch(piece)) doi += piece;
    }
    while (!doi.empty() && std::u16string_view(u".,;:)]").find(doi.back()) != std::u16string_view::npos)
        doi.pop_back();
    if (graphemeCount(doi) <= 8) return std::nullopt;
    return lowercased(utf8(doi));
}

ParsedReferences ReferenceEntry::parse(const std::vector<DocumentBlock>& blocks) {
    std::vector<const DocumentBlock*> references;
    for (const auto& block : blocks)
        if (block.kind == DocumentBlockKind::reference) references.push_back(&block);
    std::stable_sort(references.begin(), references.end(),
                     [](const DocumentBlock* a, const DocumentBlock* b) { return a->readingOrder < b->readingOrder; });
    ParsedReferences parsed;
    for (const auto* block : references) {
        if (!block->text) continue;
        const std::u16string text = trimmingWhitespaceAndNewlines(utf16(*block->text));
        if (graphemeCount(text) < 8) continue;
        ReferenceEntry entry;
        entry.blockId = block->id;
        entry.number = leadingNumber(text);
        const std::u16string body = entry.number ? strippingLeadingLabel(text) : text;
        entry.title = extractTitle(body);
        entry.doi = extractDOI(text);
        entry.rawText = utf8(text);
        parsed.entries.push_back(std::move(entry));
    }
    bool anyNumber = std::any_of(parsed.entries.begin(), parsed.entries.end(),
                                 [](const ReferenceEntry& entry) { return entry.number.has_value(); });
    for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
        const auto& entry = parsed.entries[i];
        if (!anyNumber) {
            parsed.byNumber.emplace(std::int64_t(i + 1), entry);
        } else if (entry.number) {
            parsed.byNumber.emplace(*entry.number, entry);  // the first entry of a number stays
        }
    }
    return parsed;
}

}  // namespace quillar
