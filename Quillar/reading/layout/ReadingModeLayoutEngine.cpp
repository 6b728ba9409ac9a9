#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

Point centre(const AnnotationPosition& quad) {
    const Rect rect = quad.rect();
    return {rect.midX(), rect.midY()};
}

// The first line whose quad, on the first quad's page, has its centre inside the region, when that line and every
// later one lie inside it on that page.
std::optional<std::size_t> firstLineOfTrailingRunInside(const std::vector<AnnotationPosition>& quads,
                                                        const Rect& region) {
    const std::int64_t page = quads.front().page;
    std::optional<std::size_t> first;
    for (std::size_t k = 0; k < quads.size(); ++k) {
        if (quads[k].page != page) continue;
        if (region.contains(centre(quads[k]))) {
            first = k;
            break;
        }
    }
    if (!first) return std::nullopt;
    for (std::size_t k = *first; k < quads.size(); ++k)
        if (quads[k].page != page || !region.contains(centre(quads[k]))) return std::nullopt;
    return first;
}

}  // namespace

std::optional<std::string> captionTextOutsideRegion(const DocumentBlock& caption, const std::optional<Rect>& region) {
    if (!caption.text) return std::nullopt;
    const std::string& text = *caption.text;
    if (!region || caption.quads.size() < 2 || caption.lineMap.size() != caption.quads.size()) return text;
    if (region->contains(centre(caption.quads.front()))) return text;
    const auto line = firstLineOfTrailingRunInside(caption.quads, *region);
    if (!line) return text;
    const std::u16string units = utf16(text);
    const std::int64_t offset = caption.lineMap[*line].blockTextOffset;
    if (offset < 1 || offset > static_cast<std::int64_t>(units.size())) return text;
    const std::u16string cut = trimmingWhitespaceAndNewlines(std::u16string_view(units).substr(0, std::size_t(offset)));
    if (cut.empty()) return text;
    return utf8(cut);
}

}  // namespace quillar::ReadingModeLayoutEngine
