#pragma once
// The frame of a figure, table or equation card in the reading column, as far as reading ink needs it: the card
// layout of a basis at a column width and scale, and the figure row that maps card ink between the stored and the
// shown card. The layout engine of reading mode installs the two operations; until it does they are unavailable
// and answer none.
#include <functional>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"

namespace quillar {

struct ReadingCardFrame {
    // The card as laid out: its frame in the row and the marker flag (a card drawn from a marker region only).
    struct Frame {
        Rect frame;
        bool marker = false;

        bool operator==(const Frame&) const = default;
    };

    // A figure card's row: the figure region and how the card shows it.
    struct FigureRow {
        std::vector<double> region;  // [x, y, width, height] in PDF page coordinates
        double padding = 0;
        std::vector<double> crop;
        double rowWidth = 0;
        double rowHeight = 0;
        double cardHeight = 0;
        double captionHeight = 0;
        double cropScale = 1;
        Rect picture;
        double captionTop = 0;

        bool operator==(const FigureRow&) const = default;
    };

    struct Functions {
        std::function<std::optional<Frame>(const ReadingInkBasis&, double width, double scale)> layout;
        std::function<std::optional<FigureRow>(const Frame&, const std::optional<Rect>& pageBox, double width)>
            figureRow;
    };
    static void install(Functions functions);

    static std::optional<Frame> layout(const ReadingInkBasis& basis, double width, double scale);
    static std::optional<FigureRow> figureRow(const Frame& frame, const std::optional<Rect>& pageBox, double width);
};

}  // namespace quillar
