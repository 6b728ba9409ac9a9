#include <cmath>
#include <utility>

#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

namespace {

// Regions within this many points on every edge count as the same region.
constexpr double regionTolerance = 0.01;

bool isFigureOrTable(DocumentBlockKind kind) {
    return kind == DocumentBlockKind::figure || kind == DocumentBlockKind::table;
}

bool isOnPage(const std::optional<AnnotationPosition>& region, std::int64_t page) {
    return region && region->page == page;
}

bool rectsNearlyEqual(const Rect& a, const Rect& b) {
    return std::fabs(a.minX() - b.minX()) <= regionTolerance && std::fabs(a.maxX() - b.maxX()) <= regionTolerance &&
           std::fabs(a.minY() - b.minY()) <= regionTolerance && std::fabs(a.maxY() - b.maxY()) <= regionTolerance;
}

}  // namespace

std::optional<AnnotationPosition> unionOfQuadsOnFirstPage(const std::vector<AnnotationPosition>& quads) {
    if (quads.empty()) return std::nullopt;
    std::int64_t page = quads.front().page;
    Rect united = quads.front().rect();
    for (std::size_t i = 1; i < quads.size(); ++i)
        if (quads[i].page == page) united = united.united(quads[i].rect());
    return AnnotationPosition::fromRect(united, page);
}

bool regionsNearlyEqual(const std::optional<AnnotationPosition>& a, const std::optional<AnnotationPosition>& b) {
    if (!a || !b) return !a && !b;
    if (a->page != b->page) return false;
    return rectsNearlyEqual(a->rect(), b->rect());
}

std::unordered_map<std::string, Rect> DocumentAST::regionRectsByBlockID() const {
    std::unordered_map<std::string, Rect> rects;
    for (const DocumentBlock& block : blocks) {
        if (block.quads.empty()) continue;
        const AnnotationPosition& first = block.quads.front();
        if (isFigureOrTable(block.kind)) {
            rects[block.captionBlockId.value_or(block.id)] = first.rect();
        } else if (block.kind == DocumentBlockKind::equation) {
            rects[block.id] = isOnPage(block.cropRegion, first.page) ? block.cropRegion->rect()
                                                                     : unionOfQuadsOnFirstPage(block.quads)->rect();
        }
    }
    return rects;
}

std::unordered_map<std::string, Rect> DocumentAST::equationCropRectsByBlockID() const {
    std::unordered_map<std::string, Rect> rects;
    for (const DocumentBlock& block : blocks) {
        if (block.kind != DocumentBlockKind::equation || block.quads.empty()) continue;
        if (isOnPage(block.legacyRegion, block.quads.front().page)) rects[block.id] = block.legacyRegion->rect();
    }
    return rects;
}

DocumentAST DocumentAST::settleEquationLegacyRegions() const {
    DocumentAST settled = *this;
    for (DocumentBlock& block : settled.blocks) {
        if (block.kind != DocumentBlockKind::equation || block.quads.empty()) continue;
        std::int64_t page = block.quads.front().page;
        AnnotationPosition quadUnion = *unionOfQuadsOnFirstPage(block.quads);
        AnnotationPosition crop = isOnPage(block.cropRegion, page) ? *block.cropRegion : quadUnion;
        AnnotationPosition earlier = isOnPage(block.legacyRegion, page) ? *block.legacyRegion : quadUnion;
        if (regionsNearlyEqual(earlier, crop))
            block.legacyRegion.reset();
        else
            block.legacyRegion = AnnotationPosition::fromRect(earlier.rect(), page);
    }
    return settled;
}

std::optional<DocumentOutlineNode> DocumentAST::outlineNode(std::int64_t atPage) const {
    const DocumentOutlineNode* best = nullptr;
    std::int64_t bestPage = -1, bestLevel = -1;
    // Pre-order: a node, then its children in order, depth first.
    std::vector<std::pair<const std::vector<DocumentOutlineNode>*, std::size_t>> stack{{&outline, 0}};
    while (!stack.empty()) {
        auto& [siblings, next] = stack.back();
        if (next == siblings->size()) {
            stack.pop_back();
            continue;
        }
        const DocumentOutlineNode& node = (*siblings)[next++];
        if (node.destination && node.destination->page <= atPage) {
            std::int64_t page = node.destination->page;
            if (page > bestPage || (page == bestPage && node.level > bestLevel)) {
                best = &node;
                bestPage = page;
                bestLevel = node.level;
            }
        }
        if (!node.children.empty()) stack.emplace_back(&node.children, 0);
    }
    if (!best) return std::nullopt;
    return *best;
}

}  // namespace quillar
