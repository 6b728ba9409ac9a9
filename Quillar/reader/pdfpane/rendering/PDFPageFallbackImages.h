#pragma once
// One small picture of every page (its longer side `side` pixels), kept in a cache of its own: what a page shows,
// stretched, until its tiles come, so that no page is ever blank while scrolling fast.
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "Quillar/reader/pdfpane/rendering/PDFPageRenderSource.h"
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

    // A picture is kept per look of its render source (PDFPageRenderSource::pictureLook), so that a switch of look
    // never shows one drawn for the other.
    static PDFTileKey key(std::uint64_t generation, int pageIndex, std::uint64_t pageRevision, std::uint32_t look = 0) {
        return {generation, pageIndex, pageRevision, 0, static_cast<int>(look), 0};
    }
    static bool isFallbackKey(const PDFTileKey& key) { return key.scaleUnits == 0; }
    static std::uint32_t lookOf(const PDFTileKey& key) { return static_cast<std::uint32_t>(key.column); }
    // The work that draws the page's picture; none for a page of no usable size.
    static std::optional<PDFRenderWork> work(std::uint64_t generation, int pageIndex, std::uint64_t pageRevision,
                                             Size displaySize, std::uint32_t look = 0);

    std::shared_ptr<const platform::Bitmap> find(const PDFTileKey& key) { return cache_.find(key); }
    bool contains(const PDFTileKey& key) const { return cache_.contains(key); }
    // Draws the picture and has `source` bring it to the look its key names.
    bool perform(const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop,
                 const PDFPageRenderSource& source);
    PDFTileCache& cache() { return cache_; }

private:
    PDFTileCache cache_;
};

}  // namespace quillar
