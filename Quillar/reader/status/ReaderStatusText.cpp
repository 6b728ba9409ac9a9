#include "Quillar/reader/status/ReaderStatusText.h"

#include <algorithm>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

std::optional<ReaderStatusText::PageLabels> ReaderStatusText::pageLabels(std::int64_t pageIndex,
                                                                         std::int64_t pageCount) {
    if (pageCount < 1) return std::nullopt;
    const std::int64_t page = pageIndex < 1 ? 1 : std::min(pageIndex, pageCount - 1) + 1;
    const std::string shown = std::to_string(page);
    const std::string count = std::to_string(pageCount);
    return PageLabels{"p." + shown + "/" + count, shown + " / " + count};
}

std::string ReaderStatusText::annotationSummary(std::int64_t annotations, std::int64_t inkPages,
                                                bool annotationsOnly) {
    std::string summary = L10nCatalog::formattedText("annotations.count", {annotations});
    if (annotationsOnly) return summary;
    return summary + " \u00B7 " + L10nCatalog::formattedText("reader.status.ink_pages", {inkPages});
}

}  // namespace quillar
