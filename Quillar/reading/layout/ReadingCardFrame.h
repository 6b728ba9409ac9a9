#pragma once
// The frame of a figure, table or equation card in the reading column, as far as reading ink needs it: the card
// layout of a basis at a column width and scale, and the figure row that maps card ink between the stored and the
// shown card. The layout engine of reading mode installs the two operations; until it does they are unavailable
// and answer none.
#include <functional>
#include <optional>
#include <variant>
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

    // An equation card's row: the region of the page it crops and how the card shows it.
    struct EquationRow {
        Rect region;  // page coordinates (y up)
        double rowWidth = 0;
        double textScale = 1;
        double cropScale = 1;
        double rowHeight = 0;
        double boxHeight = 0;
        Rect picture;  // the cropped picture in the row (y down)

        bool operator==(const EquationRow&) const = default;
    };
    struct EquationMap {
        EquationRow stored;  // the card the ink was written on
        EquationRow shown;   // the card as shown now

        bool operator==(const EquationMap&) const = default;
    };

    // Where a figure card's picture ends and its caption begins, in the stored and the shown card, for ink written
    // below the picture.
    struct FigureZones {
        double storedPictureBottom = 0;
        double storedCaptionTop = 0;
        double shownPictureBottom = 0;
        double shownCaptionTop = 0;

        bool operator==(const FigureZones&) const = default;
    };
    struct FigureMap {
        FigureRow stored;
        FigureRow shown;
        std::optional<FigureZones> zones;

        bool operator==(const FigureMap&) const = default;
    };

    // How card ink written on one card layout is moved onto the card shown now (defined below: its members need
    // the rows complete).
    struct CardMap;

    struct Functions {
        std::function<std::optional<Frame>(const ReadingInkBasis&, double width, double scale)> layout;
        std::function<std::optional<FigureRow>(const Frame&, const std::optional<Rect>& pageBox, double width)>
            figureRow;
    };
    static void install(Functions functions);

    static std::optional<Frame> layout(const ReadingInkBasis& basis, double width, double scale);
    static std::optional<FigureRow> figureRow(const Frame& frame, const std::optional<Rect>& pageBox, double width);
};

struct ReadingCardFrame::CardMap {
    std::variant<EquationMap, FigureMap> map;

    // The stored and the shown card (and a figure's zones) are the same: points need no mapping.
    bool isIdentity() const;

    bool operator==(const CardMap&) const = default;
};

}  // namespace quillar
