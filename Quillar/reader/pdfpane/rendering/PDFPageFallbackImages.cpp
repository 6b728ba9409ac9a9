#include "Quillar/reader/pdfpane/rendering/PDFPageFallbackImages.h"

#include <algorithm>
#include <cmath>

#include "Platform/pdf/PDFDocument.h"

namespace quillar {

std::optional<PDFRenderWork> PDFPageFallbackImages::work(std::uint64_t generation, int pageIndex,
                                                         std::uint64_t pageRevision, Size displaySize,
                                                         std::uint32_t look) {
    const double longest = std::max(displaySize.width, displaySize.height);
    if (!std::isfinite(longest) || longest <= 0 || displaySize.width <= 0 || displaySize.height <= 0)
        return std::nullopt;
    // A hair under the exact scale, so that the longer side rounds up to `side` and not one more.
    const double scale = (side - 1e-4) / longest;
    return PDFRenderWork{key(generation, pageIndex, pageRevision, look), Rect(0, 0, displaySize.width, displaySize.height),
                         scale};
}

bool PDFPageFallbackImages::perform(const PDFRenderWork& work, const platform::PDFDocument& document,
                                    std::stop_token stop, const PDFPageRenderSource& source) {
    if (work.key.pageIndex < 0 || static_cast<std::size_t>(work.key.pageIndex) >= document.pageCount()) return false;
    auto bitmap = document.page(static_cast<std::size_t>(work.key.pageIndex))
                      .render(work.displayRect, work.scale, platform::PDFRenderAnnotations::shown, stop);
    if (!bitmap || stop.stop_requested()) return false;
    source.finishPicture(*bitmap, lookOf(work.key));
    cache_.insert(work.key, std::make_shared<const platform::Bitmap>(std::move(*bitmap)));
    return true;
}

}  // namespace quillar
