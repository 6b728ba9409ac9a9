#include "Quillar/structure/estimator/text/MarginFurniture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

struct Page {
    const std::vector<Line>& lines;
    std::vector<platform::Rect> boxes;
    double bodySize;

    // A body-size line with some text: the lines that outline the text block.
    bool isTextBlockLine(std::size_t i) const {
        const Line& line = lines[i];
        return !line.sideways && std::abs(line.fontSize - bodySize) <= 0.15 * bodySize && line.text.size() > 9;
    }
};

// The most common left edge of the text block, to the whole point; ties go to the smaller edge.
std::int64_t mainLeftEdge(const Page& page, const std::vector<std::size_t>& textBlock) {
    std::map<std::int64_t, std::int64_t> counts;
    for (std::size_t i : textBlock) ++counts[nearestInteger(page.boxes[i].minX())];
    std::int64_t best = counts.begin()->first;
    std::int64_t bestCount = 0;
    for (const auto& [edge, count] : counts) {
        if (count > bestCount) {
            best = edge;
            bestCount = count;
        }
    }
    return best;
}

bool isStampPlace(const platform::Rect& box, double textLeft, double textRight) {
    bool leftMargin = textLeft > box.midX() && textLeft + 2 >= box.maxX();
    bool rightMargin = box.midX() > textRight && box.minX() >= textRight - 2;
    return leftMargin || rightMargin;
}

// The largest number of candidates whose left edges lie within 2 points of one candidate's, by a sweep over the
// sorted edges.
std::size_t largestAlignedGroup(std::vector<double> lefts) {
    // An edge that is not a number aligns with nothing, and it must not reach the sort.
    std::erase_if(lefts, [](double left) { return std::isnan(left); });
    std::sort(lefts.begin(), lefts.end());
    std::size_t best = 0;
    std::size_t low = 0;
    std::size_t high = 0;
    for (std::size_t k = 0; k < lefts.size(); ++k) {
        while (lefts[low] < lefts[k] - 2) ++low;
        while (high < lefts.size() && lefts[high] <= lefts[k] + 2) ++high;
        best = std::max(best, high - low);
    }
    return best;
}

// No body line crosses the note column, and no body line ending before the main left edge comes near it.
bool regionIsClear(const Page& page, const platform::Rect& region, const std::vector<bool>& taken, double leftEdge) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const Line& line = page.lines[i];
        const auto& box = page.boxes[i];
        if (taken[i] || line.sideways || line.fontSize < 0.95 * page.bodySize || line.text.size() <= 9) continue;
        if (!(box.maxX() > region.minX() && box.minX() < region.maxX())) continue;
        double gap = std::max(region.minY() - box.maxY(), box.minY() - region.maxY());
        if (gap < 0) return false;
        if (page.isTextBlockLine(i) && box.maxX() < leftEdge && gap < 4 * page.bodySize) return false;
    }
    return true;
}

}  // namespace

MarginFurniture detectMarginFurniture(const std::vector<Line>& lines, bool firstPage,
                                      const std::optional<platform::Rect>& previousRegion, double bodySize) {
    MarginFurniture result;
    result.furniture.assign(lines.size(), std::nullopt);
    if (!(bodySize > 0) || (!firstPage && !previousRegion)) return result;

    Page page{lines, {}, bodySize};
    for (const auto& line : lines) page.boxes.push_back(inkBox(line));
    std::vector<std::size_t> textBlock;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (page.isTextBlockLine(i)) textBlock.push_back(i);
    }
    if (textBlock.size() <= 2) return result;
    // From the infinities, so that a box without coordinates (NaN) never becomes an edge.
    double textLeft = std::numeric_limits<double>::infinity();
    double textRight = -std::numeric_limits<double>::infinity();
    for (std::size_t i : textBlock) {
        textLeft = std::min(textLeft, page.boxes[i].minX());
        textRight = std::max(textRight, page.boxes[i].maxX());
    }

    if (firstPage) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].sideways && lines[i].text.size() > 15 && isStampPlace(page.boxes[i], textLeft, textRight)) {
                result.furniture[i] = Furniture::marginStamp;
            }
        }
    }

    double leftEdge = double(mainLeftEdge(page, textBlock));
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (result.furniture[i] || line.sideways || line.fontSize > 0.85 * bodySize) continue;
        if (page.boxes[i].maxX() > leftEdge - 6 || removingWhitespaceAndNewlines(line.text).empty()) continue;
        candidates.push_back(i);
    }
    std::vector<double> lefts;
    for (std::size_t i : candidates) lefts.push_back(page.boxes[i].minX());
    if (largestAlignedGroup(lefts) < 3) return result;

    platform::Rect region = platform::Rect::null();
    for (std::size_t i : candidates) region = region.united(page.boxes[i]);
    if (region.width() > 0.5 * (textRight - leftEdge)) return result;
    if (previousRegion && !(std::abs(region.minX() - previousRegion->minX()) <= 2)) return result;

    std::vector<bool> taken(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) taken[i] = result.furniture[i].has_value();
    for (std::size_t i : candidates) taken[i] = true;
    if (!regionIsClear(page, region, taken, leftEdge)) return result;

    std::int64_t words = 0;
    for (std::size_t i : candidates) words += proseWordCount(lines[i].text);
    if (words < 6) return result;

    for (std::size_t i : candidates) result.furniture[i] = Furniture::marginNote;
    result.noteRegion = region;
    return result;
}

}  // namespace quillar::DocumentStructureEstimator
