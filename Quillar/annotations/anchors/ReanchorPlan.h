#pragma once
// Where the annotations of a paper belong after its PDF was replaced by another version of the same paper: each
// annotation whose anchor was made against other content is found again in the new structure and gets new page
// rectangles, measured on the new PDF's page text, and a fresh anchor. Computing the plan changes nothing; it is a
// pure function of its inputs, meant for a worker thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/annotations/anchors/AnchorResolutionConfidence.h"

namespace quillar {

namespace platform {
class PDFDocument;
}

struct DocumentAST;
struct DocumentBlock;
struct TextAnnotation;

struct ReanchorPlan {
    struct Move {
        std::string annotationId;
        std::vector<AnnotationPosition> positions;  // the new rectangles
        StructuralAnchor anchor;                    // made against the current content
        AnchorResolutionConfidence confidence = AnchorResolutionConfidence::quoteInDocument;

        bool operator==(const Move&) const = default;
    };

    std::vector<Move> moves;              // in the order of the annotations given
    std::vector<std::string> unresolved;  // ids that needed a new place and found none, in order
    std::int64_t untouched = 0;           // annotations (not deleted) whose anchor needed no new place

    // The bounds of the characters first…last (inclusive) of a page's text (page counted from 0): the null rectangle
    // when none of them has bounds; none when the PDF has no such page.
    using SelectionBounds =
        std::function<std::optional<Rect>(std::int64_t pageIndex, std::int64_t first, std::int64_t last)>;

    // `exportSources` are the lower-case content hashes of the PDFs the current one was exported from: an anchor
    // made against one of them still fits. `pdf` is the current PDF, used by this call only.
    static ReanchorPlan build(const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
                              const std::string& contentSha1, const std::set<std::string>& exportSources,
                              const platform::PDFDocument& pdf);
    static ReanchorPlan build(const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
                              const std::string& contentSha1, const std::set<std::string>& exportSources,
                              const SelectionBounds& measure);
    // Measures on the PDF's page text (PDFPageText::selectionBounds), the text that line maps index into.
    static SelectionBounds measuring(const platform::PDFDocument& pdf);

    bool operator==(const ReanchorPlan&) const = default;
};

// The block's quads of the lines that `range` of its text touches (line i taken when its span of the text overlaps
// the range and the block has a quad i).
std::vector<AnnotationPosition> lineQuadsForRange(const StructuralAnchor::TextRange& range, const DocumentBlock& block);

}  // namespace quillar
