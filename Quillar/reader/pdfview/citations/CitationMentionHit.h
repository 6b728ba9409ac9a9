#pragma once
// Which of a paper's in-text citation mentions a tap or click on a page lands on, and which paragraph block lies
// under a point: both read from the paper's structure, in page space.
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

struct CitationMentionHit {
    // A finger or pointer lands a little off a short label: the mention's rectangle (in the view) grows by 6 points
    // across and 8 up and down.
    static constexpr double slackX = 6;
    static constexpr double slackY = 8;

    // Of the mentions' rectangles in the view, the position of the one whose grown rectangle holds the point; the
    // smallest wins, the earlier on a tie.
    static std::optional<std::size_t> find(const std::vector<Rect>& viewRects, Point viewPoint);
};

struct ParagraphBlockHit {
    std::string id;
    std::string text;
    bool operator==(const ParagraphBlockHit&) const = default;
};

// The first paragraph block with visible text and a line on the page whose rectangle, grown by 2 points, holds
// the point.
std::optional<ParagraphBlockHit> paragraphBlockAt(const DocumentAST& ast, int pageIndex, Point pagePoint);

// A position's page index: its 1-based page less one, never below 0.
int pageIndexOfPosition(const AnnotationPosition& position);

}  // namespace quillar
