#pragma once
// Translated text laid over a pane's pages; a new generation means new text to paint.
#include <cstdint>

namespace quillar {

class PDFPaneTranslationOverlay {
public:
    virtual ~PDFPaneTranslationOverlay() = default;
    virtual std::uint64_t generation() const = 0;
};

}  // namespace quillar
