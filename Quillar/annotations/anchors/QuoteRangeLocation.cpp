#include "Quillar/annotations/anchors/QuoteRangeLocation.h"

#include <limits>

#include "Quillar/annotations/anchors/QuoteFoldedText.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

// location + length without overflow: a stored range comes from a file.
std::int64_t rangeEnd(const StructuralAnchor::TextRange& range) {
    if (range.length > 0 && range.location > std::numeric_limits<std::int64_t>::max() - range.length)
        return std::numeric_limits<std::int64_t>::max();
    return range.location + range.length;
}

bool unfoldedUnitsAgree(std::u16string_view stored, std::u16string_view text) {
    if (stored.size() != text.size()) return false;
    for (std::size_t k = 0; k < stored.size(); ++k)
        if (stored[k] != text[k] && !(stored[k] == 0xFFFD && text[k] >= 0xD800 && text[k] <= 0xDFFF)) return false;
    return true;
}

}  // namespace

std::optional<QuoteRangeLocation> locateQuoteRange(std::u16string_view text, const StructuralAnchor::TextRange& range,
                                                   const std::optional<StructuralAnchor::TextQuote>& quote) {
    if (!quote) return std::nullopt;
    const auto length = static_cast<std::int64_t>(text.size());
    const QuoteFoldedText folded = QuoteFoldedText::fold(text, false);
    const std::u16string exactText = utf16(quote->exact);
    const QuoteFoldedText exact = QuoteFoldedText::fold(exactText, false);
    const QuoteFoldedText prefix = QuoteFoldedText::fold(utf16(quote->prefix), false);
    const QuoteFoldedText suffix = QuoteFoldedText::fold(utf16(quote->suffix), false);
    const std::u16string_view e = exact.view(), p = prefix.view(), s = suffix.view();
    const auto exactCount = static_cast<std::int64_t>(e.size());
    const auto& kept = folded.keptBefore;

    auto contextAt = [&](std::int64_t f) {
        return QuoteFoldedText::matchesEnding(p, f, folded) && QuoteFoldedText::matches(s, f + exactCount, folded);
    };
    auto located = [&](std::int64_t position) {
        return QuoteRangeLocation{QuoteFoldedText::sourceRange(position, exactCount, folded), true};
    };
    // The occurrence among `candidates` whose context agrees, when exactly one does.
    auto onlyOneInContext = [&](const std::vector<std::int64_t>& candidates) -> std::optional<QuoteRangeLocation> {
        std::optional<std::int64_t> chosen;
        for (auto position : candidates) {
            if (!contextAt(position)) continue;
            if (chosen) return std::nullopt;
            chosen = position;
        }
        if (!chosen) return std::nullopt;
        return located(*chosen);
    };
    auto search = [&]() -> std::optional<QuoteRangeLocation> {
        const auto found = QuoteFoldedText::occurrences(e, folded);
        if (found.empty()) return std::nullopt;
        if (found.size() == 1) return located(found.front());
        return onlyOneInContext(found);
    };

    const bool hint = range.location >= 0 && range.length >= 1;
    if (!hint) {
        if (e.empty()) return std::nullopt;
        return search();
    }
    const std::int64_t end = rangeEnd(range);
    if (e.empty()) {
        // Only dropped characters: nothing to search for, so only the stored place itself can confirm it.
        if (end > length) return std::nullopt;
        const auto at = static_cast<std::size_t>(range.location);
        if (!unfoldedUnitsAgree(exactText, text.substr(at, static_cast<std::size_t>(range.length))))
            return std::nullopt;
        if (!contextAt(kept[at])) return std::nullopt;
        return QuoteRangeLocation{range, false};
    }
    if (end > length) return search();
    const std::int64_t f = kept[static_cast<std::size_t>(range.location)];
    const std::int64_t g = kept[static_cast<std::size_t>(end)];
    if (g - f != exactCount || !QuoteFoldedText::matches(e, f, folded)) return search();
    if (contextAt(f)) return QuoteRangeLocation{range, false};
    std::vector<std::int64_t> elsewhere;
    for (auto position : QuoteFoldedText::occurrences(e, folded))
        if (position != f) elsewhere.push_back(position);
    if (elsewhere.empty()) return QuoteRangeLocation{range, false};
    return onlyOneInContext(elsewhere);
}

}  // namespace quillar
