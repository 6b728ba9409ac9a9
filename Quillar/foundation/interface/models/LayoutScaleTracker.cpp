#include "Quillar/foundation/interface/models/LayoutScaleTracker.h"

#include <cmath>

#include "Quillar/foundation/interface/ModalCardLayout.h"

namespace quillar {

void LayoutScaleTracker::setSize(QSizeF size) {
    if (measured_ && size == size_) return;
    size_ = size;
    emit sizeChanged();
    const double scale = layoutScale({size.width(), size.height()});
    const bool publish = !measured_ || std::abs(scale - scale_) > layoutScaleChangeThreshold;
    measured_ = true;
    if (!publish) return;
    const bool changed = scale != scale_;
    scale_ = scale;
    if (changed) emit scaleChanged();
}

}  // namespace quillar
