#pragma once
// How many annotations (or ink strokes) a page carries and in which colours, for the page markers of the reader's
// footer and the reading-mode scroll bar; and the three pure functions that build, join and clean lists of them.
// Every list they return is sorted by page index with one mark per page.
#include <cstdint>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

struct PageAnnotationMark {
    std::int64_t pageIndex = 0;  // from 0; the mark's identity
    std::int64_t count = 0;
    std::vector<TextAnnotationRGBColor> colors;  // at most three, the most used first

    std::int64_t id() const { return pageIndex; }
    bool operator==(const PageAnnotationMark&) const = default;
};

// One mark per page any of the annotations touches (an annotation counts once per page it touches, whatever its
// kind or state); colours by how many of the page's annotations have them, ties by r, then g, then b ascending.
std::vector<PageAnnotationMark> annotationCountsByPage(const std::vector<TextAnnotation>& annotations);
// The marks of both lists: a page in both adds the counts and keeps the first list's colours, then the second's new
// ones while fewer than three; a page only in `second` is taken as it is.
std::vector<PageAnnotationMark> mergePageMarks(const std::vector<PageAnnotationMark>& first,
                                               const std::vector<PageAnnotationMark>& second);
// Without the marks that count nothing, sorted by page (stable), at most three colours each.
std::vector<PageAnnotationMark> normalizedPageMarks(std::vector<PageAnnotationMark> marks);

}  // namespace quillar
