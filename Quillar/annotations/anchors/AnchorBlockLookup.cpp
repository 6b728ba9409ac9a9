#include "Quillar/annotations/anchors/AnchorBlockLookup.h"

#include <set>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/anchors/CanonicalTextSearch.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

BlockPageIndex blockIndicesByPage(const DocumentAST& ast) {
    BlockPageIndex index;
    for (std::size_t b = 0; b < ast.blocks.size(); ++b) {
        const DocumentBlock& block = ast.blocks[b];
        if (block.kind == DocumentBlockKind::figure || block.kind == DocumentBlockKind::table) continue;
        for (const auto& quad : block.quads) {
            auto& list = index[quad.page];
            if (list.empty() || list.back() != b) list.push_back(b);
        }
    }
    return index;
}

std::vector<const DocumentBlock*> blocksOnPages(const std::vector<std::int64_t>& pages,
                                                const std::vector<DocumentBlock>& blocks,
                                                const BlockPageIndex& index) {
    std::set<std::size_t> chosen;
    for (auto page : pages)
        if (auto found = index.find(page); found != index.end())
            for (auto b : found->second)
                if (b < blocks.size()) chosen.insert(b);
    std::vector<const DocumentBlock*> result;
    result.reserve(chosen.size());
    for (auto b : chosen) result.push_back(&blocks[b]);
    return result;
}

std::vector<PagedRect> pagedRects(const TextAnnotation& annotation) {
    std::vector<PagedRect> rects;
    rects.reserve(annotation.positions.size());
    for (const auto& position : annotation.positions) rects.push_back(PagedRect::of(position));
    return rects;
}

std::u16string blockText16(const DocumentBlock& block) { return block.text ? utf16(*block.text) : std::u16string(); }

std::optional<StructuralAnchor::TextRange> quoteRangeInBlock(std::string_view exact, const DocumentBlock& block) {
    if (!block.text || exact.empty()) return std::nullopt;
    return CanonicalTextSearch::find(utf16(*block.text), utf16(exact));
}

}  // namespace quillar
