#pragma once
// One small picture of every page (its longer side `side` pixels), kept in a cache of its own: what a page shows,
// stretched, until its tiles come, so that no page is ever blank while scrolling fast.
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "Quillar/reader/pdfpane/rendering/PDFRenderWork.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileCache.h"

namespace quillar::platform {
class PDFDocument;
}

namespace quillar {

class PDFPageFallbackImages {
public:
    static constexpr int side = 256;
    static constexpr std::size_t defaultCapacity = std::size_t{16} << 20;

    explicit PDFPageFallbackImages(std::size_t capacity = defaultCapacity) : cache_(capacity) {}

    static PDFTileKey key(std::uint64_t generation, int pageIndex, std::uint64_t pageRevision) {
        return {generation, pageIndex, pageRevision, 0, 0, 0};
    }
    static bool isFallbackKey(const PDFTileKey& key) { return key.scaleUnits == 0; }
    // The work that draws the page's picture; none for a page of no usable size.
    static std::optional<PDFRenderWork> work(std::uint64_t generation, int pageIndex, std::uint64_t pageRevision,
                                             Size displaySize);

    std::shared_ptr<const platform::Bitmap> find(const PDFTileKey& key) { return cache_.find(key); }
    bool contains(const PDFTileKey& key) const { return cache_.contains(key); }
    bool perform(const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop);
    PDFTileCache& cache() { return cache_; }

private:
    PDFTileCache cache_;
};

}  // namespace quillar
