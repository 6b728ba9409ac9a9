#pragma once
// One find hit in a paper's PDF text or OCR text, as the find panel hands it to a pane, and the selection it stands
// for in the document.
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFSelection.h"
#include "Quillar/annotations/AnnotationPosition.h"

namespace quillar {

struct PDFTextHit {
    std::string id;
    int pageIndex = 0;  // counted from 0
    std::string preview;
    std::string matchedText;
    // The hit's place among the case-insensitive matches of the query in the document; negative when unknown.
    int selectionIndex = -1;
    std::vector<Rect> lineRects;  // page space
    std::optional<std::vector<AnnotationPosition>> ocrRects;
    bool operator==(const PDFTextHit&) const = default;

    // The selection rebuilt from the line rectangles (each taken across its middle, half a point inside its ends);
    // none unless its text, with white space runs collapsed and the ends trimmed, equals the matched text ignoring
    // case: the page text may have changed since the hit was found.
    static std::optional<platform::PDFSelection> makeSelection(const platform::PDFDocument& document,
                                                               const PDFTextHit& hit);
};

}  // namespace quillar
