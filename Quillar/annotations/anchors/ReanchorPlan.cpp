#include "Quillar/annotations/anchors/ReanchorPlan.h"

#include <cmath>
#include <limits>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/anchors/ResolvedAnchor.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/reading/PDFCharacterSpan.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

namespace {

// A sticky note moved to a block sits this far right of the block's first line.
constexpr double stickyNoteGap = 14;

std::string asciiLowercased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool needsNoNewPlace(const TextAnnotation& annotation, const std::string& contentSha1,
                     const std::set<std::string>& exportSources) {
    if (!annotation.anchor) return true;
    const std::string& source = annotation.anchor->sourceContentSha1;
    return source.empty() || source == contentSha1 || exportSources.count(asciiLowercased(source)) > 0;
}

// Two decimals, halves away from zero; the integer step goes through the guard that keeps a wild coordinate finite.
double roundedToHundredths(double value) {
    return static_cast<double>(clampedInteger(std::round(value * 100))) / 100;
}

std::int64_t endOf(std::int64_t start, std::int64_t length) {
    if (length > 0 && start > std::numeric_limits<std::int64_t>::max() - length)
        return std::numeric_limits<std::int64_t>::max();
    return start + length;
}

std::vector<AnnotationPosition> pointPositions(const TextAnnotation& annotation, const DocumentBlock& block) {
    if (block.quads.empty() || annotation.positions.empty()) return {};
    const AnnotationPosition& quad = block.quads.front();
    const AnnotationPosition& old = annotation.positions.front();
    const double x = annotation.kind == AnnotationKind::stickyNote ? quad.bottomRight.x + stickyNoteGap : quad.topLeft.x;
    const double width = std::abs(old.bottomRight.x - old.topLeft.x);
    const double height = std::abs(old.topLeft.y - old.bottomRight.y);
    return {AnnotationPosition{Point{x, quad.topLeft.y}, Point{x + width, quad.topLeft.y - height}, quad.page}};
}

std::vector<AnnotationPosition> measuredPositions(const StructuralAnchor::TextRange& range, const DocumentBlock& block,
                                                  const ReanchorPlan::SelectionBounds& measure) {
    std::vector<AnnotationPosition> positions;
    for (const auto& span : pdfCharacterSpans(range, block.lineMap)) {
        const std::optional<Rect> bounds = measure ? measure(span.pageIndex, span.first, span.last) : std::nullopt;
        if (!bounds || bounds->isNull() || !(bounds->width() > 0) || !(bounds->height() > 0)) continue;
        positions.push_back({Point{roundedToHundredths(bounds->minX()), roundedToHundredths(bounds->maxY())},
                             Point{roundedToHundredths(bounds->maxX()), roundedToHundredths(bounds->minY())},
                             span.pageIndex + 1});
    }
    if (positions.empty()) return lineQuadsForRange(range, block);
    return positions;
}

}  // namespace

std::vector<AnnotationPosition> lineQuadsForRange(const StructuralAnchor::TextRange& range, const DocumentBlock& block) {
    std::vector<AnnotationPosition> quads;
    const std::int64_t rangeEnd = endOf(range.location, range.length);
    for (std::size_t i = 0; i < block.lineMap.size() && i < block.quads.size(); ++i) {
        const DocumentBlockLine& line = block.lineMap[i];
        const std::int64_t start = std::max(line.blockTextOffset, range.location);
        const std::int64_t end = std::min(endOf(line.blockTextOffset, line.utf16Length), rangeEnd);
        if (start < end) quads.push_back(block.quads[i]);
    }
    return quads;
}

ReanchorPlan::SelectionBounds ReanchorPlan::measuring(const platform::PDFDocument& pdf) {
    return [&pdf](std::int64_t pageIndex, std::int64_t first, std::int64_t last) -> std::optional<Rect> {
        if (pageIndex < 0 || static_cast<std::uint64_t>(pageIndex) >= pdf.pageCount()) return std::nullopt;
        if (first < 0 || last < first) return Rect::null();
        return pdf.pageText(static_cast<std::size_t>(pageIndex))
            ->selectionBounds(static_cast<std::size_t>(first), static_cast<std::size_t>(last));
    };
}

ReanchorPlan ReanchorPlan::build(const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
                                 const std::string& contentSha1, const std::set<std::string>& exportSources,
                                 const platform::PDFDocument& pdf) {
    return build(annotations, structure, contentSha1, exportSources, measuring(pdf));
}

ReanchorPlan ReanchorPlan::build(const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
                                 const std::string& contentSha1, const std::set<std::string>& exportSources,
                                 const SelectionBounds& measure) {
    ReanchorPlan plan;
    for (const auto& annotation : annotations) {
        if (annotation.tombstonedAt) continue;
        if (needsNoNewPlace(annotation, contentSha1, exportSources)) {
            ++plan.untouched;
            continue;
        }
        const std::optional<ResolvedAnchor> resolved = annotation.anchor->resolve(structure);
        if (!resolved) {
            plan.unresolved.push_back(annotation.id);
            continue;
        }
        const DocumentBlock& block = resolved->block;
        const bool pointLike = isPointLike(annotation.kind);
        std::vector<AnnotationPosition> positions;
        if (pointLike) positions = pointPositions(annotation, block);
        else if (!resolved->range) positions = block.quads;
        else positions = measuredPositions(*resolved->range, block, measure);
        if (positions.empty()) {
            plan.unresolved.push_back(annotation.id);
            continue;
        }

        StructuralAnchor anchor{block.id, block.fingerprint, block.sectionPath, std::nullopt, annotation.anchor->quote,
                                1, contentSha1};
        if (!pointLike && resolved->range) {
            anchor.range = resolved->range;
            if (block.text) anchor.quote = StructuralAnchor::TextQuote::make(utf16(*block.text), *resolved->range);
        }
        plan.moves.push_back({annotation.id, std::move(positions), std::move(anchor), resolved->confidence});
    }
    return plan;
}

}  // namespace quillar
