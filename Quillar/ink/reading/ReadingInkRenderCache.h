#pragma once
// The decoded strokes of each reading row, so that scrolling does not decode stored ink again. An entry serves only
// the exact row size and live text scale it was decoded for; the owner empties the cache when the ink changes.
// There is no size limit: at most one entry per reading block. Main thread only.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/ink/reading/ReadingInkRenderStroke.h"

namespace quillar {

class ReadingInkRenderCache {
public:
    struct Entry {
        Size rowSize;
        double scale = 1;
        std::vector<ReadingInkRenderStroke> strokes;
    };

    // Keyed by reading block id.
    std::unordered_map<std::string, Entry> entries;

    // The row's strokes: the entry's when it was decoded for exactly this size and scale, else `decode`'s, which
    // replace the entry.
    const std::vector<ReadingInkRenderStroke>& strokes(
        const std::string& blockId, Size rowSize, double scale,
        const std::function<std::vector<ReadingInkRenderStroke>()>& decode);
};

}  // namespace quillar
