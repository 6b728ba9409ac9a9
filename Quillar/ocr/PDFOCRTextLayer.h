#pragma once
// Text recognised on the pages of a scanned PDF: per page, lines of words with their boxes in page space. The
// highlight pen falls back to it where a page has no text of its own.
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"

namespace quillar {

struct PDFOCRTextLayer {
    struct Word {
        std::string text;
        Rect rect;
        bool operator==(const Word&) const = default;
    };
    struct Line {
        Rect rect;
        std::vector<Word> words;
        bool operator==(const Line&) const = default;
    };
    struct Page {
        int index = 0;  // 0-based
        std::vector<Line> lines;
        bool operator==(const Page&) const = default;
    };
    struct Capture {
        std::vector<AnnotationPosition> positions;  // 1-based pages
        std::string text;
        bool operator==(const Capture&) const = default;
    };

    int pageCount = 0;
    std::vector<Page> pages;
    std::vector<std::string> languages;

    // The runs of recognised words under the rectangles on one page: a line counts for a rectangle that overlaps it
    // across the line by more than 0 and by at least half the smaller extent; a run is the line's words the
    // rectangle meets, one position each, their texts joined by spaces and the runs by line breaks. None when no
    // word is covered.
    static std::optional<Capture> capture(const std::vector<Rect>& rects, int pageIndex, const PDFOCRTextLayer& layer);
};

}  // namespace quillar
