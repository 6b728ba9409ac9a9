#pragma once
// The width rules of the reader's side columns: which stored widths count, the trailing column's width from the
// stored one and the room beside the reader, and the width a resizer proposes for a drag.
#include <optional>

namespace quillar {

// The side of the reader on which a resized column stands.
enum class ReaderColumnSide { leading, trailing };

struct ReaderColumnWidths {
    static constexpr double minimumValid = 100;
    static constexpr double maximumValid = 2000;
    // Room the reader keeps beside its columns when there is any.
    static constexpr double readerRoom = 400;
    static constexpr double trailingMinimum = 320;
    static constexpr double trailingMaximum = 560;
    // One accessibility adjustment.
    static constexpr double adjustStep = 20;

    // Finite and from 100 to 2000 points inclusive.
    static bool isValid(double width);

    // The trailing column is 320 to 560 points wide and, where there is room, leaves the reader 400; unset it takes
    // 42 percent of the reader. A reader width of 1 or less is not measured yet.
    static double resolvedTrailingWidth(std::optional<double> stored, double readerWidth, double otherColumns);

    struct Resizer {
        ReaderColumnSide side = ReaderColumnSide::leading;
        double minimum = 0;
        double maximum = 0;
        double readerWidth = 0;  // 1 or less: not measured yet
        double otherColumns = 0;
        bool rightToLeft = false;

        // The maximum that still leaves the reader its room, never below the minimum.
        double effectiveMaximum() const;
        // The width for a drag that started at `start` and moved `translation` in window coordinates: dragging
        // toward the reader widens the column.
        double proposedWidth(double start, double translation) const;
        // The translation of one increment (always widening, in either layout direction) or decrement step.
        double adjustTranslation(bool increment) const;
    };
};

}  // namespace quillar
