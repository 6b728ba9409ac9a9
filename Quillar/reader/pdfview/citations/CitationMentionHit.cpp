#include "Quillar/reader/pdfview/citations/CitationMentionHit.h"

#include <algorithm>

#include "Quillar/reading/ContainsNonWhitespace.h"

namespace quillar {

int pageIndexOfPosition(const AnnotationPosition& position) {
    return int(std::max<std::int64_t>(position.page - 1, 0));
}

std::optional<std::size_t> CitationMentionHit::find(const std::vector<Rect>& viewRects, Point viewPoint) {
    std::optional<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < viewRects.size(); ++i) {
        const Rect rect = viewRects[i].standardized();
        if (!rect.insetBy(-slackX, -slackY).contains(viewPoint)) continue;
        const double area = rect.width() > 0 && rect.height() > 0 ? rect.width() * rect.height() : 0;
        if (!best || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

std::optional<ParagraphBlockHit> paragraphBlockAt(const DocumentAST& ast, int pageIndex, Point pagePoint) {
    for (const DocumentBlock& block : ast.blocks) {
        if (block.kind != DocumentBlockKind::paragraph || !block.text || !containsNonWhitespace(*block.text))
            continue;
        for (const AnnotationPosition& quad : block.quads) {
            if (pageIndexOfPosition(quad) == pageIndex && quad.rect().standardized().insetBy(-2, -2).contains(pagePoint))
                return ParagraphBlockHit{block.id, *block.text};
        }
    }
    return std::nullopt;
}

}  // namespace quillar
