#include "Quillar/foundation/interface/ModalCardLayout.h"

#include <algorithm>
#include <cmath>

namespace quillar {

double layoutScale(platform::Size size) {
    const double shorter = std::min(size.width, size.height);
    if (!(shorter > 1)) return 1.0;
    return std::clamp(shorter / 820.0, 0.88, 1.22);
}

ModalCardLayout ModalCardLayout::forContainer(platform::Size size, SafeAreaInsets insets) {
    ModalCardLayout layout;
    layout.scale = layoutScale(size);
    layout.compact = size.width < 500;
    if (layout.compact) {
        layout.cardWidth = size.width;
        layout.cardHeight = size.height;
        layout.innerTop = insets.top;
        layout.innerBottom = insets.bottom;
        return layout;
    }
    // std::round takes halves away from zero.
    layout.outerTop = std::max(insets.top + 12, 28.0);
    layout.outerBottom = std::max(insets.bottom + 12, 28.0);
    layout.outerHorizontal = std::max(std::max(insets.leading, insets.trailing), 20.0);
    layout.cardHeight = std::min(std::max(size.height - layout.outerTop - layout.outerBottom, 0.0),
                                 std::round(720 * layout.scale));
    layout.cardWidth = std::min(std::max(size.width - 2 * layout.outerHorizontal, 0.0), std::round(980 * layout.scale));
    layout.cornerRadius = std::round(16 * layout.scale);
    layout.shadowOpacity = 0.28;
    return layout;
}

double modalCardBackdropOpacity(bool isDark) { return isDark ? 0.45 : 0.28; }

}  // namespace quillar
