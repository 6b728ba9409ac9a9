#pragma once
// Pages as the file draws them (its own annotations included, less those the reader hides), in tiles of
// PDFTileGrid at the request's scale (to PDFTileKey's step), kept in a PDFTileCache.
#include <atomic>
#include <cstdint>
#include <memory>

#include "Quillar/reader/pdfpane/rendering/PDFPageRenderSource.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileCache.h"

namespace quillar {

class PDFLightTileSource final : public PDFPageRenderSource {
public:
    explicit PDFLightTileSource(std::shared_ptr<PDFTileCache> cache);

    Plan plan(const PDFPageDrawRequest& request) override;
    bool perform(const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop) override;

    const std::shared_ptr<PDFTileCache>& cache() const { return cache_; }
    // Tiles drawn since made.
    std::uint64_t tilesDrawn() const { return tilesDrawn_.load(std::memory_order_relaxed); }

private:
    std::shared_ptr<PDFTileCache> cache_;
    std::atomic<std::uint64_t> tilesDrawn_{0};
};

}  // namespace quillar
