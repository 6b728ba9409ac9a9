#pragma once
// The values shared by everything that places reading-mode ink again after a paper's structure was rebuilt: the key
// of a stroke, the PDF lines of a block, the evidence that placed a stroke (Rung) and why one stayed unplaced
// (Reason), each with its raw string, and the layout-neutral document a placement runs over, which its holders keep
// whole and never look into.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

struct InkPlacementResolver {
    // One stroke: its bucket and its position in the bucket's drawing.
    struct Key {
        std::int64_t bucket = 0;
        std::int64_t index = 0;

        bool operator==(const Key&) const = default;
        auto operator<=>(const Key&) const = default;  // bucket first
    };

    // One line of a block's display text mapped onto the PDF's page text (UTF-16 offsets).
    struct PDFLine {
        std::int64_t page = 0;      // page index, from 0
        std::int64_t pdfStart = 0;  // the line's first character in the page text
        std::int64_t length = 0;    // the line's length in the block's display text
        std::int64_t offset = 0;    // the line's start in the block's display text
        std::vector<std::int64_t> insertedSpaces;  // relative to `offset`: spaces the page text lacks
        bool wholeLine = false;  // only the whole line maps, not single characters

        bool operator==(const PDFLine&) const = default;
    };

    // The evidence that placed a stroke, in ladder order.
    enum class Rung { native, nativeSecondary, shortBlock, span, text, slidingText, pdfCharacter, head, card };

    // Why a stroke stayed unplaced.
    enum class Reason {
        noEvidence,
        blockGone,
        textNotFound,
        textNotUnique,
        ambiguousInOldDocument,
        outsideSpanProof,
        windowTooShort,
        pastEnd,
        outsideHeadProof,
        severalShortBlocks,
        severalSpans,
        clusterIncomplete,
        translationRowGone,
        rowRemoved,
        cardRegionUnknown,
        noCardOverlap,
        severalCards,
        cardRegionChanged,
        cardCaptionChanged,
        noBasisForRow,
        noTextAnchor,
    };

    // The layout-neutral document of one reading layout. Its rows (blocks) come with the placement document that
    // builds them; what is here is what rows cannot show.
    struct Document {
        struct UnshownText {
            std::string id;  // block id
            std::string text;
            std::int64_t page = 0;
            std::int64_t lastPage = 0;

            bool operator==(const UnshownText&) const = default;
        };

        std::set<std::string> hiddenBlockIDs;  // structure blocks no reading row shows
        std::vector<UnshownText> unshownTexts;
        std::set<std::int64_t> hiddenTextPages;  // pages on which the estimator dropped hidden text

        bool operator==(const Document&) const = default;
    };
};

std::size_t hashValue(const InkPlacementResolver::Key& key);

// Rung raw strings: "P0", "P0s", "P1", "P2", "P3", "P3s", "P5" (pdfCharacter), "P4" (head), "card".
template <>
struct EnumRawValues<InkPlacementResolver::Rung> {
    static constexpr std::array<std::string_view, 9> values = {"P0", "P0s", "P1", "P2", "P3", "P3s", "P5", "P4", "card"};
};

// Reason raw strings are the case names.
template <>
struct EnumRawValues<InkPlacementResolver::Reason> {
    static constexpr std::array<std::string_view, 21> values = {
        "noEvidence",         "blockGone",         "textNotFound",     "textNotUnique",     "ambiguousInOldDocument",
        "outsideSpanProof",   "windowTooShort",    "pastEnd",          "outsideHeadProof",  "severalShortBlocks",
        "severalSpans",       "clusterIncomplete", "translationRowGone", "rowRemoved",      "cardRegionUnknown",
        "noCardOverlap",      "severalCards",      "cardRegionChanged", "cardCaptionChanged", "noBasisForRow",
        "noTextAnchor"};
};

}  // namespace quillar

template <>
struct std::hash<quillar::InkPlacementResolver::Key> {
    std::size_t operator()(const quillar::InkPlacementResolver::Key& key) const { return quillar::hashValue(key); }
};
