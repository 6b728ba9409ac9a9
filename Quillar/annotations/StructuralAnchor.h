#pragma once
// Where an annotation sits in the paper's structure, independent of page layout: its block, the block's sections and
// the covered text with some context.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct StructuralAnchor {
    // A range of the block's text in UTF-16 units.
    struct TextRange {
        std::int64_t location = 0;
        std::int64_t length = 0;
    };
    // The covered text, with up to 32 UTF-16 units of block text before and after it.
    struct TextQuote {
        std::string exact;
        std::string prefix;
        std::string suffix;
    };

    std::string blockID;
    std::optional<std::uint64_t> blockFingerprint;
    std::vector<std::string> sectionPath;  // outermost section first
    std::optional<TextRange> range;        // none for point-like kinds
    std::optional<TextQuote> quote;        // present exactly when `range` was derived
    std::int64_t normalizerVersion = 1;
    std::string sourceContentSha1;  // empty when the PDF has no recorded content hash
};

bool operator==(const StructuralAnchor::TextRange& a, const StructuralAnchor::TextRange& b);
bool operator==(const StructuralAnchor::TextQuote& a, const StructuralAnchor::TextQuote& b);
bool operator==(const StructuralAnchor& a, const StructuralAnchor& b);
std::size_t hashValue(const StructuralAnchor::TextRange& range);
std::size_t hashValue(const StructuralAnchor::TextQuote& quote);
std::size_t hashValue(const StructuralAnchor& anchor);

constexpr auto recordFields(std::type_identity<StructuralAnchor::TextRange>) {
    using R = StructuralAnchor::TextRange;
    return std::tuple{recordField("location", &R::location), recordField("length", &R::length)};
}

constexpr auto recordFields(std::type_identity<StructuralAnchor::TextQuote>) {
    using R = StructuralAnchor::TextQuote;
    return std::tuple{recordField("exact", &R::exact), recordField("prefix", &R::prefix),
                      recordField("suffix", &R::suffix)};
}

constexpr auto recordFields(std::type_identity<StructuralAnchor>) {
    using R = StructuralAnchor;
    return std::tuple{recordField("blockID", &R::blockID),
                      recordField("blockFingerprint", &R::blockFingerprint),
                      recordField("sectionPath", &R::sectionPath),
                      recordField("range", &R::range),
                      recordField("quote", &R::quote),
                      recordField("normalizerVersion", &R::normalizerVersion),
                      recordField("sourceContentSha1", &R::sourceContentSha1)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::StructuralAnchor::TextRange)
QUILLAR_RECORD_STD_HASH(quillar::StructuralAnchor::TextQuote)
QUILLAR_RECORD_STD_HASH(quillar::StructuralAnchor)
