#include "Quillar/ink/reading/ReadingInkRenderStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillar {

namespace {

using platform::ink::Stroke;

// A text-space anchor's x packs the anchored character k and a displacement code d: 3000·k + 1500 + d.
constexpr double anchorBand = 3000;
constexpr double anchorCentre = 1500;
// Anchors past the end of the line-join text by at most this many characters are drawn at its last character.
constexpr std::int64_t anchorOverrun = 11;
constexpr double fitSlack = 16;
// Equation cards crop their region with this margin on every side (page units).
constexpr double equationCropMargin = 1.5;

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool allFinite(const std::vector<Point>& points) { return std::all_of(points.begin(), points.end(), finite); }

// A figure crop is [x, y, width, height] in page coordinates; its left and top edges.
std::optional<std::pair<double, double>> cropMinXMaxY(const std::vector<double>& crop) {
    if (crop.size() != 4) return std::nullopt;
    return std::pair{std::min(crop[0], crop[0] + crop[2]), std::max(crop[1], crop[1] + crop[3])};
}

std::optional<Point> mapFigurePoint(const ReadingCardFrame::FigureMap& map, double sx, double sy) {
    const auto& stored = map.stored;
    const auto& shown = map.shown;
    const auto storedCrop = cropMinXMaxY(stored.crop);
    const auto shownCrop = cropMinXMaxY(shown.crop);
    if (!storedCrop || !shownCrop) return std::nullopt;
    // Through the page: the stored card's picture back to page coordinates (y up), then onto the shown picture.
    const double px = storedCrop->first + (sx - stored.picture.minX()) / stored.cropScale;
    const double py = storedCrop->second - (sy - stored.picture.minY()) / stored.cropScale;
    const double qx = shown.picture.minX() + shown.cropScale * (px - shownCrop->first);
    const double qy = shown.picture.minY() + shown.cropScale * (shownCrop->second - py);
    if (!map.zones || sy <= map.zones->storedPictureBottom) return Point{qx, qy};

    // Below the picture: the caption moves with the caption, the gap between blends picture and caption.
    const auto& zones = *map.zones;
    const double cx = sx * shown.rowWidth / stored.rowWidth;
    if (sy >= zones.storedCaptionTop)
        return Point{cx, zones.shownCaptionTop +
                             shown.captionHeight * (sy - zones.storedCaptionTop) / stored.captionHeight};
    const double t = (sy - zones.storedPictureBottom) / (zones.storedCaptionTop - zones.storedPictureBottom);
    return Point{t * cx + (1 - t) * qx,
                 zones.shownPictureBottom + t * (zones.shownCaptionTop - zones.shownPictureBottom)};
}

Point mapEquationPoint(const ReadingCardFrame::EquationMap& map, double sx, double sy) {
    const auto& stored = map.stored;
    const auto& shown = map.shown;
    const double px = stored.region.minX() - equationCropMargin + (sx - stored.picture.minX()) / stored.cropScale;
    const double t = (sy - stored.picture.minY()) / stored.cropScale;
    const double top = stored.region.maxY() + equationCropMargin;
    return {shown.picture.minX() + shown.cropScale * (px - (shown.region.minX() - equationCropMargin)),
            shown.picture.minY() + shown.cropScale * (t - top + shown.region.maxY() + equationCropMargin)};
}

std::optional<Point> mapCardPoint(const ReadingCardFrame::CardMap& card, Point p) {
    if (const auto* figure = std::get_if<ReadingCardFrame::FigureMap>(&card.map)) {
        const double sx = p.x / 1000 * figure->stored.rowWidth;
        const double sy = p.y / 1000 * figure->stored.rowHeight;
        return mapFigurePoint(*figure, sx, sy);
    }
    const auto& equation = std::get<ReadingCardFrame::EquationMap>(card.map);
    return mapEquationPoint(equation, p.x / 1000 * equation.stored.rowWidth, p.y / 1000 * equation.stored.rowHeight);
}

std::optional<ReadingInkRenderStroke> buildRowStroke(const Stroke& stroke,
                                                     const std::optional<ReadingCardFrame::CardMap>& cardMap,
                                                     Size rowSize) {
    if (!(rowSize.width > 0 && rowSize.height > 0)) return std::nullopt;
    const auto path = stroke.path().points();
    ReadingInkRenderStroke out;
    out.points.reserve(path.size());
    const bool identity = !cardMap || cardMap->isIdentity();
    for (const auto& point : path) {
        const Point p = point.location;
        if (identity) {
            out.points.push_back({rowSize.width * p.x / 1000, rowSize.height * p.y / 1000});
        } else {
            const auto mapped = mapCardPoint(*cardMap, p);
            if (!mapped) return std::nullopt;
            out.points.push_back(*mapped);
        }
    }
    out.width = std::min(6.0, std::max(1.2, double(path.front().size.width)));
    out.color = stroke.ink().color;
    return out;
}

std::optional<ReadingInkRenderStroke> buildTextStroke(const Stroke& stroke, ReadingInkSpace space,
                                                      const std::optional<ReadingTextRowSpace>& textSpace,
                                                      double rowWidth) {
    const auto path = stroke.path().points();
    if (!textSpace || !textSpace->basis || path.size() < 3) return std::nullopt;

    const Point anchor = path.front().location;
    if (!finite(anchor)) return std::nullopt;
    // The band is checked as a number before it becomes an integer: a huge x has no character to stand for.
    const double band = std::floor(anchor.x / anchorBand);
    if (!std::isfinite(band) || std::abs(band) > 9.0e15) return std::nullopt;
    const auto k = std::int64_t(band);
    const double u = ReadingInkRenderStroke::displacement(anchor.x - anchorBand * band - anchorCentre);

    const auto n = std::int64_t(textSpace->basis->lineJoin().size());
    if (n == 0) return std::nullopt;
    std::int64_t offset = std::max<std::int64_t>(k, 0);
    if (k >= n) {
        if (k - n > anchorOverrun) return std::nullopt;
        offset = n - 1;
    }
    const auto display = textSpace->basis->displayOffset(offset);
    if (!display) return std::nullopt;
    const auto character = textSpace->layout.position(*display);
    if (!character) return std::nullopt;

    const double fontSize = textSpace->style.fontSize;
    const double s = std::max(1.0, fontSize);
    const Point origin = textSpace->textOrigin;
    const Point a{origin.x + u * s + character->x, origin.y + anchor.y / 1000 * s + character->y};

    std::vector<Point> points;
    points.reserve(path.size() - 1);
    for (std::size_t i = 1; i < path.size(); ++i)
        points.push_back({a.x + path[i].location.x / 100 * s, a.y + path[i].location.y / 100 * s});
    points = ReadingInkRenderStroke::fitToRowWidth(std::move(points),
                                                   {origin.x + character->x, origin.y + character->y}, rowWidth);

    const double r = fontSize / std::max(1.0, textSpace->baseEm);
    const double stored = path.front().size.width;
    const double w = space == ReadingInkSpace::textScaled ? s * (stored / 100) : r * stored;

    ReadingInkRenderStroke out;
    out.points = std::move(points);
    out.width = std::min(6 * r, std::max(1.2 * r, w));
    out.color = stroke.ink().color;
    return out;
}

}  // namespace

double ReadingInkRenderStroke::displacement(double code) {
    const double magnitude = std::abs(code);
    const double sizes = magnitude <= 200 ? magnitude / 100 : 2 + (magnitude - 200) / 10;
    return code < 0 ? -sizes : sizes;
}

std::vector<ReadingInkRenderStroke> ReadingInkRenderStroke::build(
    const std::vector<Stroke>& strokes, ReadingInkSpace space, const std::optional<ReadingTextRowSpace>& textSpace,
    const std::optional<ReadingCardFrame::CardMap>& cardMap, Size rowSize) {
    std::vector<ReadingInkRenderStroke> out;
    out.reserve(strokes.size());
    for (const Stroke& stroke : strokes) {
        if (stroke.path().size() < 2) continue;
        const bool textInk = space == ReadingInkSpace::textFixed || space == ReadingInkSpace::textScaled;
        auto rendered = textInk ? buildTextStroke(stroke, space, textSpace, rowSize.width)
                                : buildRowStroke(stroke, cardMap, rowSize);
        // A degenerate card or text geometry (a zero scale, a zero caption height) gives points at infinity: such
        // a stroke has no place to be drawn.
        if (!rendered || !allFinite(rendered->points) || !std::isfinite(rendered->width)) continue;
        out.push_back(std::move(*rendered));
    }
    return out;
}

std::vector<Point> ReadingInkRenderStroke::fitToRowWidth(std::vector<Point> points, Point anchor, double width) {
    if (points.empty() || !(width > 0)) return points;
    double minX = anchor.x;
    double maxX = anchor.x;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    std::optional<double> factor;
    if (anchor.x > minX && minX < -fitSlack) factor = (anchor.x + fitSlack) / (anchor.x - minX);
    if (maxX > anchor.x && maxX > width + fitSlack) {
        const double right = (width + fitSlack - anchor.x) / (maxX - anchor.x);
        factor = factor ? std::min(*factor, right) : right;
    }
    if (!factor) return points;
    const double f = std::min(*factor, 1.0);
    if (!(f > 0 && f < 1)) return points;
    for (Point& p : points) p = {anchor.x + (p.x - anchor.x) * f, anchor.y + (p.y - anchor.y) * f};
    return points;
}

}  // namespace quillar
