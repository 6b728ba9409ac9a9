#pragma once
// The last role pass over a document's lines: it finds the reference lists, the heading that opens each one, the
// lines that belong to it, and the heading that closes it (an appendix heading or a letter-numbered heading). It
// changes no role itself; block assembly takes its three results.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

struct ReferenceSections {
    std::vector<bool> referenceFlags;               // one per line: an entry line of a reference list
    std::vector<std::size_t> sectionHeadingStarts;  // headings that open or close a reference list, in order found
    std::vector<std::size_t> promotedHeadings;      // lines whose role must become heading
    bool operator==(const ReferenceSections&) const = default;
};

// Scans all lines in reading order once (a line may be looked at twice, never more). `bodySize` is the document's
// body font size.
ReferenceSections markReferenceSections(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                        double bodySize);

// Full-width ASCII forms to ASCII and decimal digits of every script to ASCII digits; a text without a scalar above
// 127 is returned as it is.
std::u16string foldWidthAndDigits(std::u16string_view text);
// The last character that is not white space is a number, or closes a sentence, bracket, quotation or path.
bool endsWithClosingMark(std::u16string_view text);

}  // namespace quillar::DocumentStructureEstimator
