#include "Quillar/structure/estimator/classification/ReadingDirection.h"

#include <cstdint>
#include <unicode/uchar.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

bool pageReadsRightToLeft(const std::vector<Line>& lines) {
    std::int64_t rightToLeft = 0, others = 0;
    for (const auto& line : lines) {
        for (char32_t scalar : scalars(line.text)) {
            if (!u_hasBinaryProperty(UChar32(scalar), UCHAR_ALPHABETIC)) continue;
            if (isRightToLeftScalar(scalar)) ++rightToLeft;
            else ++others;
        }
    }
    return rightToLeft > others;
}

std::vector<std::size_t> orderSatellites(const std::vector<std::size_t>& indices, const Line& host,
                                         const std::vector<Line>& lines) {
    std::vector<std::size_t> ordered;
    for (auto index : indices)
        if (index < lines.size()) ordered.push_back(index);
    stableSort(ordered, [&](std::size_t a, std::size_t b) { return inkLeftOrder(lines, a, b); });
    if (!host.baseline || !(host.fontSize > 0)) return ordered;

    double baseline = *host.baseline, size = host.fontSize;
    auto byBand = [&](std::size_t a, std::size_t b) { return bandReadingOrder(lines, baseline, size, a, b); };
    for (std::size_t start = 0; start < ordered.size();) {
        double first = firstInkLeftEdge(lines[ordered[start]]);
        std::size_t end = start + 1;
        while (end < ordered.size() && firstInkLeftEdge(lines[ordered[end]]) <= first + 0.5 * size) ++end;
        stableSort(ordered.begin() + std::ptrdiff_t(start), ordered.begin() + std::ptrdiff_t(end), byBand);
        start = end;
    }
    return ordered;
}

}  // namespace quillar::DocumentStructureEstimator
