#pragma once
// Looking up the blocks of a paper's structure that an annotation may belong to: which blocks lie on which page,
// and where a quote lies in a block.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/annotations/anchors/BlockPageIndex.h"
#include "Quillar/annotations/anchors/PagedRect.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

struct TextAnnotation;

// Figure and table blocks, and blocks without quads, are left out: they never anchor an annotation.
BlockPageIndex blockIndicesByPage(const DocumentAST& ast);
// The blocks listed for any of `pages`, each once, in ascending index order.
std::vector<const DocumentBlock*> blocksOnPages(const std::vector<std::int64_t>& pages,
                                                const std::vector<DocumentBlock>& blocks,
                                                const BlockPageIndex& index);
// The annotation's positions as paged rects, in order.
std::vector<PagedRect> pagedRects(const TextAnnotation& annotation);
// The first occurrence of `exact` in the block's text (canonically equivalent forms match); none when the block has
// no text or `exact` is empty or absent from it.
std::optional<StructuralAnchor::TextRange> quoteRangeInBlock(std::string_view exact, const DocumentBlock& block);

// The UTF-16 form of a block's text (empty when it has none).
std::u16string blockText16(const DocumentBlock& block);

}  // namespace quillar
