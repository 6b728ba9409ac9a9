#include "Quillar/structure/legacy/ShippedStructure11/blocks/ReferenceIndex.h"

#include <algorithm>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::ShippedStructure11 {

namespace {

std::optional<std::string> firstGroup(const Regex& pattern, std::u16string_view text) {
    auto match = pattern.firstMatch(text);
    if (!match || !match->group(1)) return std::nullopt;
    auto range = *match->group(1);
    return utf8(text.substr(range.location, range.length));
}

std::optional<std::string> surname(std::u16string_view body) {
    static const Regex afterComma{u"^(\\p{Lu}[\\p{L}'’-]{1,})\\s*,\\s*(?:\\p{Lu}\\.\\s*){1,4}"};
    static const Regex afterInitials{u"^(?:\\p{Lu}\\.\\s*){1,4}(\\p{Lu}[\\p{L}'’-]{1,})"};
    if (auto name = firstGroup(afterComma, body)) return name;
    return firstGroup(afterInitials, body);
}

std::optional<std::int64_t> year(std::u16string_view body) {
    static const Regex pattern{u"(?<![0-9])(?:19|20)\\d{2}(?![0-9])"};
    auto match = pattern.firstMatch(body);
    if (!match) return std::nullopt;
    std::int64_t value = 0;
    for (char16_t unit : body.substr(match->range.location, match->range.length)) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

std::optional<std::string> arxiv(std::u16string_view raw) {
    static const Regex newStyle{u"(?i)arxiv[:\\s]\\s*(\\d{4}\\.\\d{4,5})(?:v\\d+)?"};
    static const Regex oldStyle{u"(?i)arxiv[:\\s]\\s*([a-z-]+(?:\\.[A-Za-z]{2})?/\\d{7})(?:v\\d+)?"};
    std::u16string joined;
    for (char16_t unit : raw)
        if (unit != u'\u00AD' && unit != u'\n' && unit != u'\r') joined.push_back(unit);
    if (auto identifier = firstGroup(newStyle, joined)) return identifier;
    if (auto identifier = firstGroup(oldStyle, joined)) return lowercased(*identifier);
    return std::nullopt;
}

std::optional<ReferenceEntry> entry(const DocumentBlock& block) {
    if (!block.text) return std::nullopt;
    const std::u16string raw = trimmingWhitespaceAndNewlines(utf16(*block.text));
    if (graphemeCount(raw) <= 7) return std::nullopt;
    ReferenceEntry out;
    out.blockId = block.id;
    out.number = ReferenceEntry::leadingNumber(raw);
    const std::u16string body = out.number ? ReferenceEntry::strippingLeadingLabel(raw) : raw;
    out.firstAuthorSurname = surname(body);
    out.year = year(body);
    out.title = ReferenceEntry::extractTitle(body);
    out.doi = ReferenceEntry::extractDOI(raw);
    out.arxiv = arxiv(raw);
    out.rawText = utf8(raw);
    return out;
}

}  // namespace

ReferenceIndex referenceIndex(const std::vector<DocumentBlock>& blocks) {
    std::vector<const DocumentBlock*> references;
    for (const auto& block : blocks)
        if (block.kind == DocumentBlockKind::reference) references.push_back(&block);
    std::stable_sort(references.begin(), references.end(),
                     [](const DocumentBlock* a, const DocumentBlock* b) { return a->readingOrder < b->readingOrder; });

    ReferenceIndex index;
    for (const auto* block : references)
        if (auto found = entry(*block)) index.entries.push_back(std::move(*found));

    bool anyNumbered = std::any_of(index.entries.begin(), index.entries.end(),
                                   [](const ReferenceEntry& e) { return e.number.has_value(); });
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
        const auto& e = index.entries[i];
        if (anyNumbered && e.number)
            index.byNumber.try_emplace(*e.number, e);
        else if (!anyNumbered)
            index.byNumber.try_emplace(std::int64_t(i + 1), e);
    }
    return index;
}

}  // namespace quillar::ShippedStructure11
