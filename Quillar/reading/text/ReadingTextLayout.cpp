#include "Quillar/reading/text/ReadingTextLayout.h"

#include <algorithm>

namespace quillar {

std::optional<Point> ReadingTextLayout::position(std::int64_t displayOffset) const {
    if (lines.empty()) return std::nullopt;
    const Line* chosen = nullptr;
    std::int64_t index = 0;
    for (const Line& line : lines) {
        const auto start = std::int64_t(line.range.location);
        const auto end = std::int64_t(line.range.end());
        if (displayOffset < end) {
            // Lines are in text order: the first line that ends after the offset holds it, or follows the gap it
            // lies in.
            chosen = &line;
            index = std::max<std::int64_t>(0, displayOffset - start);
            break;
        }
    }
    if (!chosen) {
        chosen = &lines.back();
        index = std::int64_t(chosen->charX.size()) - 1;
    }
    if (chosen->charX.empty()) return std::nullopt;
    index = std::min<std::int64_t>(index, std::int64_t(chosen->charX.size()) - 1);
    return Point{chosen->charX[std::size_t(index)], chosen->frame.minY()};
}

}  // namespace quillar
