#include "Quillar/ocr/PDFOCRTextLayerCache.h"

#include <mutex>

namespace quillar {

namespace {

class UnavailableOCRCache final : public PDFOCRTextLayerCache {
public:
    std::shared_ptr<const PDFOCRTextLayer> cachedLayer(const std::string&) const override { return nullptr; }
    PDFOCRBuildStatus status(const std::string&) const override { return {}; }
};

std::mutex sharedLock;
std::shared_ptr<PDFOCRTextLayerCache>& sharedSlot() {
    static std::shared_ptr<PDFOCRTextLayerCache> slot = std::make_shared<UnavailableOCRCache>();
    return slot;
}

}  // namespace

std::shared_ptr<PDFOCRTextLayerCache> PDFOCRTextLayerCache::shared() {
    std::lock_guard lock(sharedLock);
    return sharedSlot();
}

void PDFOCRTextLayerCache::setShared(std::shared_ptr<PDFOCRTextLayerCache> cache) {
    std::lock_guard lock(sharedLock);
    sharedSlot() = cache ? std::move(cache) : std::make_shared<UnavailableOCRCache>();
}

}  // namespace quillar
