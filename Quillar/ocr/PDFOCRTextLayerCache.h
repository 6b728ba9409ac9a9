#pragma once
// The recognised text layers of scanned PDFs and how far their recognition has got, per file id. The recogniser
// is not built into this system yet: the default cache holds nothing and knows of no recognition; tests put a
// fake in its place.
#include <memory>

#include "Quillar/ocr/PDFOCRTextLayer.h"

namespace quillar {

struct PDFOCRBuildStatus {
    enum class Kind { recognizing, notNeeded, ready, failed, unknown };
    Kind kind = Kind::unknown;
    int done = 0;   // recognizing: pages done
    int total = 0;  // recognizing: pages in all
    bool operator==(const PDFOCRBuildStatus&) const = default;
};

class PDFOCRTextLayerCache {
public:
    virtual ~PDFOCRTextLayerCache() = default;
    virtual std::shared_ptr<const PDFOCRTextLayer> cachedLayer(const std::string& fileId) const = 0;
    virtual PDFOCRBuildStatus status(const std::string& fileId) const = 0;

    // The cache the application uses; replaceable for tests (pass nullptr to restore the unavailable one).
    static std::shared_ptr<PDFOCRTextLayerCache> shared();
    static void setShared(std::shared_ptr<PDFOCRTextLayerCache> cache);
};

}  // namespace quillar
