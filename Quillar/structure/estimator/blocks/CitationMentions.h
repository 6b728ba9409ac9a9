#pragma once
// The places in a paper's running text that refer to one of its captions by label (Figure 3, Tab. 2, 図 4) or to
// an entry of its reference list by number ([12], [3-5]), each with its box on the page and the block it points to.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFPageText.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::DocumentStructureEstimator {

// The bounds of the page-text units first…last (inclusive) of a page; none when the document has no such page.
using PageTextBounds = std::function<std::optional<Rect>(std::int64_t pageIndex, std::int64_t first, std::int64_t last)>;

// Page-text bounds read from a PDF document: each page's text is read once, on first use.
class DocumentTextBounds {
public:
    explicit DocumentTextBounds(const platform::PDFDocument& document) : document_(document) {}
    std::optional<Rect> operator()(std::int64_t pageIndex, std::int64_t first, std::int64_t last);

private:
    const platform::PDFDocument& document_;
    std::map<std::int64_t, platform::PDFPageText> texts_;
};

// The mentions of the heading and paragraph lines (no listing lines) in line order, a line's caption mentions
// before its reference mentions; the reference list does not cite itself. What cannot be located gives nothing.
std::vector<DocumentCitationMention> citationMentions(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                                      const std::vector<DocumentBlock>& blocks,
                                                      const PageTextBounds& pages);
// The same, located through the document's page texts.
std::vector<DocumentCitationMention> citationMentions(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                                      const std::vector<DocumentBlock>& blocks,
                                                      const platform::PDFDocument& document);

}  // namespace quillar::DocumentStructureEstimator
