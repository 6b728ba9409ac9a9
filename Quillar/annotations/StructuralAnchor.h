#pragma once
// Where an annotation sits in the paper's structure, independent of page layout: its block, the block's sections and
// the covered text with some context.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/annotations/anchors/BlockPageIndex.h"
#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct DocumentAST;
struct DocumentBlock;
struct ResolvedAnchor;
struct TextAnnotation;

// Making and resolving anchors (Quillar/annotations/anchors/StructuralAnchor+*.cpp) works on the paper's structure;
// callers of those functions include Quillar/structure/model/DocumentAST.h and anchors/ResolvedAnchor.h.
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

        // The quote of text[range) with up to 32 units of context on each side (all three empty when the range
        // holds no unit of the text). A surrogate pair cut at an edge leaves U+FFFD in place of its half.
        static TextQuote make(std::u16string_view text, const TextRange& range);
    };
    // A quote found in one of the blocks searched.
    struct FoundQuote {
        const DocumentBlock* block = nullptr;
        TextRange range;
    };

    std::string blockID;
    std::optional<std::uint64_t> blockFingerprint;
    std::vector<std::string> sectionPath;  // outermost section first
    std::optional<TextRange> range;        // none for point-like kinds
    std::optional<TextQuote> quote;        // present exactly when `range` was derived
    std::int64_t normalizerVersion = 1;
    std::string sourceContentSha1;  // empty when the PDF has no recorded content hash

    // The block an annotation belongs to: for a sticky note, free text or image the first block on its page whose
    // quads reach the centre of its first rectangle (or lie within 12 points above or below it); for a highlight or
    // underline the block its rectangles cover most. None when no block qualifies.
    static const DocumentBlock* anchorBlock(const TextAnnotation& annotation, const std::vector<DocumentBlock>& blocks,
                                            const BlockPageIndex& index);
    // The range of the block's text that the annotation's rectangles cover, from where they meet each line.
    static std::optional<TextRange> textRange(const TextAnnotation& annotation, const DocumentBlock& block);
    // The anchor of an annotation against a structure made from the PDF with the given content hash.
    static std::optional<StructuralAnchor> make(const TextAnnotation& annotation,
                                                const std::vector<DocumentBlock>& blocks, const BlockPageIndex& index,
                                                const std::string& contentSha1);
    // The anchor of an explicit range of a block's text; none when the block has no text or the range does not lie
    // inside it.
    static std::optional<StructuralAnchor> forBlockRange(const DocumentBlock& block, const TextRange& range,
                                                         const std::string& contentSha1);
    // The first of `blocks` holding the quote's exact text, one whose context agrees preferred.
    static std::optional<FoundQuote> findQuote(const TextQuote& quote, const std::vector<const DocumentBlock*>& blocks);

    // Where this anchor lies in a (rebuilt) structure: by block id, by fingerprint, by its quote in its own section,
    // then anywhere; none when nothing fits, or when its block is still there but its text is not.
    std::optional<ResolvedAnchor> resolve(const DocumentAST& ast) const;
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
