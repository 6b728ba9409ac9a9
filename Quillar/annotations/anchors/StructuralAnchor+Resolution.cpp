// Finding an anchor again in a rebuilt structure.
#include <bit>

#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/annotations/anchors/AnchorBlockLookup.h"
#include "Quillar/annotations/anchors/CanonicalTextSearch.h"
#include "Quillar/annotations/anchors/QuoteRangeLocation.h"
#include "Quillar/annotations/anchors/ResolvedAnchor.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

// Fingerprints are similarity hashes: blocks whose text changed a little differ in a few bits.
constexpr int fingerprintBitsAllowed = 12;

std::optional<ResolvedAnchor> byFingerprint(const StructuralAnchor& anchor, const DocumentAST& ast) {
    const DocumentBlock* winner = nullptr;
    int fewest = fingerprintBitsAllowed + 1;
    for (const auto& block : ast.blocks) {
        if (!block.fingerprint) continue;
        const int differing = std::popcount(*block.fingerprint ^ *anchor.blockFingerprint);
        if (differing < fewest) {
            winner = &block;
            fewest = differing;
        }
    }
    if (!winner) return std::nullopt;
    std::optional<StructuralAnchor::TextRange> range;
    if (anchor.quote) range = quoteRangeInBlock(anchor.quote->exact, *winner);
    return ResolvedAnchor{*winner, range, AnchorResolutionConfidence::fingerprint};
}

}  // namespace

std::optional<StructuralAnchor::FoundQuote> StructuralAnchor::findQuote(const TextQuote& quote,
                                                                        const std::vector<const DocumentBlock*>& blocks) {
    if (quote.exact.empty()) return std::nullopt;
    const std::u16string exact = utf16(quote.exact), prefix = utf16(quote.prefix), suffix = utf16(quote.suffix);
    std::optional<FoundQuote> remembered;
    for (const DocumentBlock* block : blocks) {
        if (!block || !block->text) continue;
        const std::u16string text = utf16(*block->text);
        const auto found = CanonicalTextSearch::find(text, exact);
        if (!found) continue;
        const auto location = static_cast<std::size_t>(found->location);
        const auto end = static_cast<std::size_t>(found->location + found->length);
        const std::size_t beforeStart = location > prefix.size() ? location - prefix.size() : 0;
        const std::u16string_view before = std::u16string_view(text).substr(beforeStart, location - beforeStart);
        const std::u16string_view after = std::u16string_view(text).substr(end, suffix.size());
        // Context cut short by the block's start or end agrees when it is the near end of the stored context.
        const bool prefixAgrees = prefix.empty() || CanonicalTextSearch::hasSuffix(before, prefix) ||
                                  CanonicalTextSearch::hasSuffix(prefix, before);
        const bool suffixAgrees = suffix.empty() || CanonicalTextSearch::hasPrefix(after, suffix) ||
                                  CanonicalTextSearch::hasPrefix(suffix, after);
        if (prefixAgrees && suffixAgrees) return FoundQuote{block, *found};
        if (!remembered) remembered = FoundQuote{block, *found};
    }
    return remembered;
}

std::optional<ResolvedAnchor> StructuralAnchor::resolve(const DocumentAST& ast) const {
    // Block ids are only comparable between structures made with the same text normalisation.
    if (normalizerVersion == 1) {
        for (const auto& block : ast.blocks) {
            if (block.id != blockID) continue;
            if (!range) return ResolvedAnchor{block, std::nullopt, AnchorResolutionConfidence::exactBlock};
            // The block is still there but its text moved on: searching elsewhere would pick a stranger.
            if (!block.text) return std::nullopt;
            const auto located = locateQuoteRange(utf16(*block.text), *range, quote);
            if (!located) return std::nullopt;
            return ResolvedAnchor{block, located->range, AnchorResolutionConfidence::exactBlock};
        }
    }
    if (blockFingerprint)
        if (auto found = byFingerprint(*this, ast)) return found;
    if (quote && !quote->exact.empty()) {
        std::vector<const DocumentBlock*> sameSection, all;
        all.reserve(ast.blocks.size());
        for (const auto& block : ast.blocks) {
            all.push_back(&block);
            if (block.sectionPath == sectionPath) sameSection.push_back(&block);
        }
        if (auto found = findQuote(*quote, sameSection))
            return ResolvedAnchor{*found->block, found->range, AnchorResolutionConfidence::quoteInSection};
        if (auto found = findQuote(*quote, all))
            return ResolvedAnchor{*found->block, found->range, AnchorResolutionConfidence::quoteInDocument};
    }
    return std::nullopt;
}

}  // namespace quillar
