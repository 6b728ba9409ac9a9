#pragma once
// Reading-mode ink as it is drawn: a polyline in row coordinates (origin at the row's top left, y down) with a
// colour and a line width. Stored reading ink encodes its points against the row it was written on (its size, or a
// character of its text, or its card); `build` decodes stored strokes against the row as it is laid out now. Pure:
// no state, no caching, no logging. A stroke that cannot be drawn is left out, never an error.
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/ink/Color.h"
#include "Platform/ink/Stroke.h"
#include "Quillar/reading/ReadingInkSpace.h"
#include "Quillar/reading/layout/ReadingCardFrame.h"
#include "Quillar/reading/text/ReadingTextRowSpace.h"

namespace quillar {

struct ReadingInkRenderStroke {
    std::vector<Point> points;
    platform::ink::Color color;
    double width = 0;

    bool operator==(const ReadingInkRenderStroke&) const = default;

    // One render stroke per drawable stroke, in input order. `textSpace` is the row's text geometry (text spaces
    // need it), `cardMap` the stored-to-shown map of a figure or equation row (row space), `rowSize` the row now.
    static std::vector<ReadingInkRenderStroke> build(const std::vector<platform::ink::Stroke>& strokes,
                                                     ReadingInkSpace space,
                                                     const std::optional<ReadingTextRowSpace>& textSpace,
                                                     const std::optional<ReadingCardFrame::CardMap>& cardMap,
                                                     Size rowSize);

    // Text ink kept within the row (16 points of slack each side): when points reach past either edge, all of them
    // are scaled uniformly about the anchor until they fit.
    static std::vector<Point> fitToRowWidth(std::vector<Point> points, Point anchor, double width);

    // The displacement a stored anchor code stands for, in font sizes: |d| up to 200 is |d|/100, beyond that
    // 2 + (|d| − 200)/10, with the sign of d.
    static double displacement(double code);
};

}  // namespace quillar
