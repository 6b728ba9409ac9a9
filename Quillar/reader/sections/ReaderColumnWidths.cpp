#include "Quillar/reader/sections/ReaderColumnWidths.h"

#include <algorithm>
#include <cmath>

namespace quillar {

bool ReaderColumnWidths::isValid(double width) {
    return std::isfinite(width) && width >= minimumValid && width <= maximumValid;
}

double ReaderColumnWidths::resolvedTrailingWidth(std::optional<double> stored, double readerWidth,
                                                 double otherColumns) {
    if (!stored)
        return std::min(std::max(std::min(readerWidth - readerRoom, 0.42 * readerWidth), trailingMinimum),
                        trailingMaximum);
    if (readerWidth > 1)
        return std::min(std::max(*stored, trailingMinimum),
                        std::max(std::min(readerWidth - otherColumns - readerRoom, trailingMaximum), trailingMinimum));
    return std::min(std::max(*stored, trailingMinimum), trailingMaximum);
}

double ReaderColumnWidths::Resizer::effectiveMaximum() const {
    if (readerWidth > 1) return std::max(minimum, std::min(readerWidth - otherColumns - readerRoom, maximum));
    return maximum;
}

double ReaderColumnWidths::Resizer::proposedWidth(double start, double translation) const {
    const double t = rightToLeft ? -translation : translation;
    const double change = side == ReaderColumnSide::leading ? t : -t;
    return std::min(effectiveMaximum(), std::max(minimum, start + change));
}

double ReaderColumnWidths::Resizer::adjustTranslation(bool increment) const {
    // The drag rule mirrors a translation in a right-to-left layout; the step is mirrored too, so that an increment
    // widens the column there as well.
    const double step = increment ? adjustStep : -adjustStep;
    const double onScreen = side == ReaderColumnSide::leading ? step : -step;
    return rightToLeft ? -onScreen : onScreen;
}

}  // namespace quillar
