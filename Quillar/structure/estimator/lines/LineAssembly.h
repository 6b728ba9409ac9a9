#pragma once
// One PDF page into the estimator's lines: the page text walked line by line, the lines repaired from the page's own
// glyph scan (accents, overprinted glyphs, dropped glyphs, baselines, ruled underscores), fragments that continue
// nothing pruned, and glued text respaced from text recognition.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/pdf/PDFPage.h"
#include "Platform/pdfcontent/PDFContentPage.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

struct AssembledPage {
    std::vector<Line> lines;  // in page-text order
    std::optional<PageGlyphJoin> join;
};

// Reads a page's text lines by recognition; recognizePageLines unless a caller gives another.
using PageLineRecognizer = std::function<std::vector<std::u16string>(const platform::PDFPage&)>;

// The page's lines and its glyph join. No lines for a page without text or with a degenerate media box; no join
// without a content page and a scanner, or on a rotated page. The recogniser runs only for a page of glued text.
AssembledPage assembleLines(const platform::PDFPage& page, const platform::PDFContentPage* contentPage,
                            std::int64_t pageIndex, PageGlyphScanner* scanner,
                            const PageLineRecognizer& recognize = {});

// The same UTF-16 units in the same order; no normalisation.
bool hasSameUTF16Units(std::u16string_view a, std::u16string_view b);

}  // namespace quillar::DocumentStructureEstimator
