#include "Quillar/structure/estimator/rows/RowContinuations.h"

#include <algorithm>
#include <optional>

#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

struct Band {
    double low = 0;
    double high = 0;
};

std::optional<Band> rowBand(const Line& line) {
    if (line.baseline)
        return Band{std::max(line.bottom(), *line.baseline - line.fontSize),
                    std::min(line.top(), *line.baseline + 1.5 * line.fontSize)};
    if (lineWordCount(line) < 2 && line.top() - line.bottom() > 2 * line.fontSize) return std::nullopt;
    return Band{line.bottom(), line.top()};
}

}  // namespace

std::vector<std::size_t> rowContinuations(std::size_t k, const std::vector<std::size_t>& candidates,
                                          const std::vector<Line>& lines) {
    if (k >= lines.size()) return {};
    const Line& host = lines[k];
    auto band = rowBand(host);
    if (!band) return {};
    std::vector<std::size_t> pieces;
    for (auto u : candidates) {
        if (u == k || u >= lines.size()) continue;
        const Line& piece = lines[u];
        double middle = (piece.top() + piece.bottom()) / 2;
        if (firstInkLeftEdge(piece) > host.left() && middle >= band->low && middle <= band->high) pieces.push_back(u);
    }
    stableSort(pieces, [&](std::size_t a, std::size_t b) { return inkLeftOrder(lines, a, b); });

    double reach = host.right();
    std::size_t chained = 0;
    for (; chained < pieces.size(); ++chained) {
        const Line& piece = lines[pieces[chained]];
        if (!(firstInkLeftEdge(piece) <= reach + 1.2 * piece.fontSize)) break;
        reach = std::max(reach, piece.right());
    }
    pieces.resize(chained);
    return pieces;
}

void attachRowContinuations(std::size_t h, std::vector<Line>& lines, const std::vector<std::size_t>& candidates,
                            bool writeOwner, std::map<std::size_t, std::size_t>& tailMap, double bodySize) {
    for (auto t : rowContinuations(h, candidates, lines)) {
        Line& tail = lines[t];
        double columnLeft = tail.left() - tail.columnIndent;
        if (tail.stackedRow || !(firstInkLeftEdge(tail) - columnLeft >= 1.5 * bodySize)) continue;
        tail.isInlineTail = true;
        auto entry = tailMap.try_emplace(t, h).first;
        if (writeOwner && entry->second == h) {
            tail.ownerRow = std::int64_t(h);
            lines[h].ownerRow = std::int64_t(h);
        }
    }
}

}  // namespace quillar::DocumentStructureEstimator
