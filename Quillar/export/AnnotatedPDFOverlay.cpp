#include "Quillar/export/AnnotatedPDFOverlay.h"

#include <cmath>

namespace quillar {

bool AnnotatedPDFOverlay::isUsableRect(const Rect& rect) {
    if (rect.isNull()) return false;
    const double values[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) >= 1'000'000) return false;
    return rect.size.width > 0 && rect.size.height > 0;
}

}  // namespace quillar
