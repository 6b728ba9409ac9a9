#pragma once
// The text geometry of one reading row as it is laid out now: its lines, its font size, where its text starts in
// the row, the em it was designed at, and the basis that maps its line-join text (what ink is anchored against) onto
// the display text. Text-space reading ink is decoded against it.
#include <optional>

#include "Platform/geometry/Rect.h"
#include "Quillar/pdf/LineJoinBasis.h"
#include "Quillar/reading/text/ReadingTextLayout.h"

namespace quillar {

struct ReadingTextRowSpace {
    struct Style {
        double fontSize = 0;  // points, at the live text scale
    };

    ReadingTextLayout layout;
    Style style;
    Point textOrigin;  // the layout's origin in row coordinates
    double baseEm = 0; // the font size at text scale 1
    std::optional<LineJoinBasis> basis;
};

}  // namespace quillar
