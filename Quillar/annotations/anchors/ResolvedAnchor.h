#pragma once
// Where an anchor was found in a structure: the block, the range of its text when the anchor has one, and how sure
// the finding is.
#include <optional>

#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/annotations/anchors/AnchorResolutionConfidence.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar {

struct ResolvedAnchor {
    DocumentBlock block;
    std::optional<StructuralAnchor::TextRange> range;  // UTF-16 units of the block's text
    AnchorResolutionConfidence confidence = AnchorResolutionConfidence::quoteInDocument;

    bool operator==(const ResolvedAnchor&) const = default;
};

}  // namespace quillar
