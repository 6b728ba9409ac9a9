#pragma once
// The geometry of a figure, table or equation card in the reading column: where the cropped page region sits in its
// row, at which scale, where a figure's caption begins, and how points of the row map to the page and back. Page
// rectangles have y upwards, row coordinates y downwards from the row's top left. Pure functions on values; any
// thread may call them. Invalid input (empty or non-finite rectangles, non-positive sizes, negative padding) gives
// none, never an error.
//
// Reading ink also reaches the card through two installable operations on a basis (`layout`, `figureRow` of a
// `Frame`): the reading-mode view, which knows how a basis becomes a stored geometry, installs them.
#include <functional>
#include <optional>
#include <utility>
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

    // A figure card's row: the figure region and how the card shows it. Region and crop are kept as the four-number
    // lists [x, y, width, height] that reading-ink records store.
    struct FigureRow {
        std::vector<double> region;  // page space
        double padding = 0;          // page points added around the region before cropping
        std::vector<double> crop;    // the padded region clipped to the page bounds (page space)
        double rowWidth = 0;
        double rowHeight = 0;
        double cardHeight = 0;     // natural height of the picture at this width, at most 460
        double captionHeight = 0;  // 0 without caption
        double cropScale = 1;      // row points per page point
        Rect picture;              // where the crop is drawn (row space)
        std::optional<double> captionTop;  // row y at which the caption starts

        Rect regionRect() const;
        Rect cropRect() const;  // the null rectangle unless the crop has four numbers
        bool operator==(const FigureRow&) const = default;
    };

    // What a figure row was laid out from when its ink was written: the region and padding, and the row size and
    // caption height when they were recorded.
    struct StoredFigureFrame {
        Rect region;
        double padding = 0;
        std::optional<double> rowWidth;
        std::optional<double> rowHeight;
        std::optional<double> captionHeight;

        bool operator==(const StoredFigureFrame&) const = default;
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
        using Zones = FigureZones;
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

    // Where a row point lands on the page.
    struct NoPoints {
        bool operator==(const NoPoints&) const = default;
    };
    struct CaptionOnly {
        bool operator==(const CaptionOnly&) const = default;
    };
    struct PageRect {
        std::vector<double> rect;  // [minX, minY, width, height] over the page points
        bool touchedCaption = false;  // some point lay in the caption band
        bool operator==(const PageRect&) const = default;
    };
    using PageRegion = std::variant<NoPoints, CaptionOnly, PageRect>;

    // The region grown by the padding on all sides, clipped to usable bounds (none when they do not meet it).
    static std::optional<Rect> paddedRegion(const Rect& region, double padding, const std::optional<Rect>& bounds);
    // An equation card row at a column width and text scale; a given row height is used when positive and finite.
    static std::optional<EquationRow> cardRowLayout(const Rect& region, double columnWidth, double textScale,
                                                    std::optional<double> rowHeight = std::nullopt);
    // A figure row from a stored geometry: its own row size when it has both, else `rowWidth` with the geometry's
    // caption height or `captionHeight`.
    static std::optional<FigureRow> figureRow(const StoredFigureFrame& geometry, const std::optional<Rect>& bounds,
                                              double captionHeight, double rowWidth);
    // The stored and the shown figure row of card ink, and their caption zones.
    static std::optional<FigureMap> figureMap(const StoredFigureFrame& geometry, const std::optional<Rect>& bounds,
                                              const Rect& shownRegion, double shownPadding, double shownRowWidth,
                                              double shownRowHeight);
    // The picture bottom and caption top of both rows; none unless both have a caption below the picture.
    static std::optional<FigureZones> zones(const FigureRow& stored, const FigureRow& shown);
    // Points given as fractions of the row (x of its width, y of its height), mapped onto the page; points in the
    // caption band (its edges included) are left out.
    static PageRegion pageRegion(const std::vector<std::pair<double, double>>& points, const FigureRow& row);
};

struct ReadingCardFrame::CardMap {
    std::variant<EquationMap, FigureMap> map;

    // The stored and the shown card are the same row (a figure's zones follow from the rows): points need no
    // mapping.
    bool isIdentity() const;

    bool operator==(const CardMap&) const = default;
};

}  // namespace quillar
