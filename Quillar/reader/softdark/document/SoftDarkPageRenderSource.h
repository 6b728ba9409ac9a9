#pragma once
// The pane's render source for dark pages: its render workers run the soft-dark draw of a page's visible part
// (SoftDarkPDFPage::drawSoftDark) and the pane shows the last list drawn for each page, with the file's own marks
// painted into copies of the images they lie on. A list shown while something better is on its way (the proxy, a
// smaller image, the bare paper) is drawn again once the image cache holds an image of the screen's scale, which the
// background bake announces with didRefine (the pane then asks again); every list is drawn again after a soft-dark
// switch (a new generation of the cache).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Quillar/reader/pdfpane/rendering/PDFPageRenderSource.h"
#include "Quillar/reader/softdark/document/SoftDarkPageDrawList.h"

namespace quillar {

class SoftDarkPDFDocument;

class SoftDarkPageRenderSource final : public PDFPageRenderSource {
public:
    explicit SoftDarkPageRenderSource(std::shared_ptr<SoftDarkPDFDocument> document);

    Plan plan(const PDFPageDrawRequest& request) override;
    // Draws with the soft-dark document's own pages (whose drawing its document serialises); the worker's document
    // is not used.
    bool perform(const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop) override;

    // Draws performed since made.
    std::uint64_t drawsPerformed() const { return drawsPerformed_.load(std::memory_order_relaxed); }

    // The list of a draw as the pane shows it: placeholder fills, then the images with the marks on them.
    PDFPageDrawing drawing(const SoftDarkPageDrawList& list, const PDFTileKey& workKey);
    // A copy of the image with the marks that lie on it painted in; the image itself when none does.
    static std::shared_ptr<const platform::Bitmap> withMarks(const SoftDarkPageDrawList::Image& image,
                                                             const std::vector<SoftDarkPageDrawList::Fill>& marks);

private:
    struct Shown {
        PDFTileKey key;    // of the work that drew it
        Rect covered;      // the part of the page the list answers for
        bool final = false;
        std::uint64_t cacheGeneration = 0;  // of the image cache when drawn: a switch since makes it stale
        PDFPageDrawing drawing;
    };

    std::shared_ptr<SoftDarkPDFDocument> document_;
    std::mutex mutex_;
    std::map<int, Shown> shown_;  // by page index
    std::atomic<int> nextImage_{1};
    std::atomic<std::uint64_t> drawsPerformed_{0};
};

}  // namespace quillar
