#include "Quillar/ink/reading/ReadingInkRenderCache.h"

namespace quillar {

const std::vector<ReadingInkRenderStroke>& ReadingInkRenderCache::strokes(
    const std::string& blockId, Size rowSize, double scale,
    const std::function<std::vector<ReadingInkRenderStroke>()>& decode) {
    auto found = entries.find(blockId);
    if (found != entries.end() && found->second.rowSize == rowSize && found->second.scale == scale)
        return found->second.strokes;
    Entry entry{rowSize, scale, decode ? decode() : std::vector<ReadingInkRenderStroke>{}};
    return entries.insert_or_assign(blockId, std::move(entry)).first->second.strokes;
}

}  // namespace quillar
