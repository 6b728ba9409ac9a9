#include "Quillar/reading/PDFCharacterSpan.h"

#include <algorithm>
#include <limits>

namespace quillar {

namespace {

std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
    if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b) return std::numeric_limits<std::int64_t>::min();
    return a + b;
}

std::int64_t insertedBelow(const DocumentBlockLine& line, std::int64_t offset) {
    if (!line.insertedSpaces) return 0;
    return std::count_if(line.insertedSpaces->begin(), line.insertedSpaces->end(),
                         [&](std::int64_t at) { return at < offset; });
}

}  // namespace

std::vector<PDFCharacterSpan> pdfCharacterSpans(const StructuralAnchor::TextRange& range,
                                                const std::vector<DocumentBlockLine>& lineMap) {
    std::vector<PDFCharacterSpan> spans;
    if (range.length < 1) return spans;
    const std::int64_t rangeEnd = saturatingSum(range.location, range.length);
    for (const auto& line : lineMap) {
        const std::int64_t lineStart = line.blockTextOffset;
        const std::int64_t lineEnd = saturatingSum(line.blockTextOffset, line.utf16Length);
        const std::int64_t from = std::max(range.location, lineStart);
        const std::int64_t to = std::min(rangeEnd, lineEnd);
        if (!(from < to)) continue;
        if (line.pdfLength) {
            if (*line.pdfLength < 1) continue;
            spans.push_back(
                {line.pageIndex, line.pdfStartIndex, saturatingSum(line.pdfStartIndex, *line.pdfLength - 1)});
            continue;
        }
        // Offsets within the line; the end is exclusive, so the last page character is the one before it.
        const std::int64_t start = from - lineStart, end = to - lineStart;
        const std::int64_t first = saturatingSum(line.pdfStartIndex, start - insertedBelow(line, start));
        const std::int64_t last = saturatingSum(saturatingSum(line.pdfStartIndex, end - insertedBelow(line, end)), -1);
        if (last < first) continue;
        spans.push_back({line.pageIndex, first, last});
    }
    return spans;
}

}  // namespace quillar
