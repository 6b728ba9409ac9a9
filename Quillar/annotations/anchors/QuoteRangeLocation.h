#pragma once
// Confirms a stored text range of a block, or finds where its quote went, after the block's text was extracted again.
#include <optional>
#include <string_view>

#include "Quillar/annotations/StructuralAnchor.h"

namespace quillar {

struct QuoteRangeLocation {
    StructuralAnchor::TextRange range;  // UTF-16 units of the block text
    bool moved = false;                 // false when the stored range itself was confirmed

    bool operator==(const QuoteRangeLocation&) const = default;
};

// The stored range when it still covers the quote (white space, hyphens and dashes aside) and its context agrees, or
// the one place of the quote whose context agrees; nothing without a quote, or when the quote is gone or ambiguous.
// A quote made only of dropped characters (spaces, a hyphen) is confirmed at the stored place by plain comparison
// and never searched for.
std::optional<QuoteRangeLocation> locateQuoteRange(std::u16string_view text, const StructuralAnchor::TextRange& range,
                                                   const std::optional<StructuralAnchor::TextQuote>& quote);

}  // namespace quillar
