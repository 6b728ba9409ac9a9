#include "Quillar/reading/layout/ReadingCardFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillar {

namespace {

constexpr double maxPictureHeight = 460;
constexpr double captionGap = 12;
constexpr double figureAllowance = 36;
constexpr double equationScaleLimit = 1.9;
constexpr double equationHeightLimit = 260;
constexpr double equationAllowance = 3;
constexpr double equationRowAllowance = 28;
constexpr double equationRowExtra = 20;
constexpr double equationPictureOffset = 14;

bool finite(double value) { return std::isfinite(value); }

// Usable: a positive, finite size at a finite origin. Read from the raw fields, since a null or infinite Rect
// reports sizes of its own.
bool usable(const Rect& rect) {
    return finite(rect.origin.x) && finite(rect.origin.y) && finite(rect.size.width) && finite(rect.size.height) &&
           rect.size.width > 0 && rect.size.height > 0;
}

std::vector<double> numbers(const Rect& rect) { return {rect.minX(), rect.minY(), rect.width(), rect.height()}; }

ReadingCardFrame::Functions& slot() {
    static ReadingCardFrame::Functions functions;
    return functions;
}

// Steps 2 onwards of a figure row, once its width W and height H are known.
std::optional<ReadingCardFrame::FigureRow> figureRowOfSize(const Rect& region, double padding,
                                                           const std::optional<Rect>& bounds, double W, double H) {
    const double ph = std::ceil(region.height() * std::min(maxPictureHeight / region.height(), W / region.width()));
    const double u = H - ph - figureAllowance;
    const double ch = u > captionGap ? u - captionGap : 0;
    double v = 0;
    double L = 0;
    if (ch > 0) {
        v = ch + captionGap;
        L = H - v >= maxPictureHeight ? maxPictureHeight : std::max(H - v, 0.0);
    } else {
        L = std::min(H, maxPictureHeight);
    }
    const auto crop = ReadingCardFrame::paddedRegion(region, padding, bounds);
    if (!crop) return std::nullopt;
    const double s = std::min(L / crop->height(), W / crop->width());
    if (!(s > 0) || !finite(s)) return std::nullopt;
    const double t = std::max((H - L - v) / 2, 0.0);
    const double width = s * crop->width();
    const double height = s * crop->height();

    ReadingCardFrame::FigureRow row;
    row.region = numbers(region);
    row.padding = padding;
    row.crop = numbers(*crop);
    row.rowWidth = W;
    row.rowHeight = H;
    row.cardHeight = ph;
    row.captionHeight = ch;
    row.cropScale = s;
    row.picture = Rect((W - width) / 2, t + (L - height) / 2, width, height);
    if (ch > 0) row.captionTop = L + t + captionGap;
    return row;
}

}  // namespace

Rect ReadingCardFrame::FigureRow::regionRect() const {
    return region.size() == 4 ? Rect(region[0], region[1], region[2], region[3]) : Rect::null();
}

Rect ReadingCardFrame::FigureRow::cropRect() const {
    return crop.size() == 4 ? Rect(crop[0], crop[1], crop[2], crop[3]) : Rect::null();
}

bool ReadingCardFrame::CardMap::isIdentity() const {
    if (const auto* equation = std::get_if<EquationMap>(&map)) return equation->stored == equation->shown;
    const auto& figure = std::get<FigureMap>(map);
    return figure.stored == figure.shown;
}

void ReadingCardFrame::install(Functions functions) { slot() = std::move(functions); }

std::optional<ReadingCardFrame::Frame> ReadingCardFrame::layout(const ReadingInkBasis& basis, double width,
                                                               double scale) {
    if (!slot().layout) return std::nullopt;
    return slot().layout(basis, width, scale);
}

std::optional<ReadingCardFrame::FigureRow> ReadingCardFrame::figureRow(const Frame& frame,
                                                                       const std::optional<Rect>& pageBox,
                                                                       double width) {
    if (!slot().figureRow) return std::nullopt;
    return slot().figureRow(frame, pageBox, width);
}

std::optional<Rect> ReadingCardFrame::paddedRegion(const Rect& region, double padding,
                                                   const std::optional<Rect>& bounds) {
    if (!usable(region) || !finite(padding) || padding < 0) return std::nullopt;
    const Rect grown(region.minX() - padding, region.minY() - padding, region.width() + 2 * padding,
                     region.height() + 2 * padding);
    if (!bounds || !usable(*bounds)) return grown;
    const Rect clipped = grown.intersection(*bounds);
    if (clipped.isNull() || !(clipped.width() > 0) || !(clipped.height() > 0)) return std::nullopt;
    return clipped;
}

std::optional<ReadingCardFrame::EquationRow> ReadingCardFrame::cardRowLayout(const Rect& region, double columnWidth,
                                                                             double textScale,
                                                                             std::optional<double> rowHeight) {
    if (!usable(region) || !finite(columnWidth) || !(columnWidth > 0) || !finite(textScale) || !(textScale > 0))
        return std::nullopt;
    const double g = textScale;
    const double s = std::min({equationScaleLimit * g, columnWidth / (region.width() + equationAllowance),
                               equationHeightLimit * g / region.height()});
    const double pw = (region.width() + equationAllowance) * s;
    const double ph = (region.height() + equationAllowance) * s;
    const double b = std::min(equationHeightLimit * g, equationScaleLimit * g * (region.height() + equationAllowance));
    const double h = rowHeight && finite(*rowHeight) && *rowHeight > 0
                         ? *rowHeight
                         : std::ceil(ph) + equationRowAllowance + equationRowExtra;
    EquationRow row;
    row.region = region;
    row.rowWidth = columnWidth;
    row.textScale = g;
    row.cropScale = s;
    row.rowHeight = h;
    row.boxHeight = b;
    row.picture = Rect((columnWidth - pw) / 2,
                       std::max((b - ph) / 2, 0.0) + (h - b - equationRowAllowance) / 2 + equationPictureOffset, pw, ph);
    return row;
}

std::optional<ReadingCardFrame::FigureRow> ReadingCardFrame::figureRow(const StoredFigureFrame& geometry,
                                                                       const std::optional<Rect>& bounds,
                                                                       double captionHeight, double rowWidth) {
    const Rect& R = geometry.region;
    const double p = geometry.padding;
    if (geometry.rowWidth && geometry.rowHeight) {
        const double W = *geometry.rowWidth;
        const double H = *geometry.rowHeight;
        if (!usable(R) || !finite(W) || !finite(H) || !(W > 0) || !(H > 0) || !finite(p) || p < 0)
            return std::nullopt;
        return figureRowOfSize(R, p, bounds, W, H);
    }
    const double W = rowWidth;
    const double c = geometry.captionHeight.value_or(captionHeight);
    if (!usable(R) || !finite(W) || !(W > 0) || !finite(c)) return std::nullopt;
    const double ph = std::ceil(R.height() * std::min(maxPictureHeight / R.height(), W / R.width()));
    const double H = (c > 0 ? c + captionGap : 0) + ph + figureAllowance;
    if (!finite(H) || !(H > 0) || !finite(p) || p < 0) return std::nullopt;
    return figureRowOfSize(R, p, bounds, W, H);
}

std::optional<ReadingCardFrame::FigureMap> ReadingCardFrame::figureMap(const StoredFigureFrame& geometry,
                                                                       const std::optional<Rect>& bounds,
                                                                       const Rect& shownRegion, double shownPadding,
                                                                       double shownRowWidth, double shownRowHeight) {
    const auto shown = figureRow(StoredFigureFrame{shownRegion, shownPadding, shownRowWidth, shownRowHeight, {}},
                                 bounds, 0, shownRowWidth);
    if (!shown) return std::nullopt;
    std::optional<FigureRow> stored;
    if (!geometry.rowWidth && geometry.region == shownRegion && geometry.padding == shownPadding &&
        (!geometry.captionHeight || std::abs(*geometry.captionHeight - shown->captionHeight) <= 0.01)) {
        stored = shown;
    } else {
        stored = figureRow(geometry, bounds, shown->captionHeight, shownRowWidth);
    }
    if (!stored) return std::nullopt;
    return FigureMap{*stored, *shown, zones(*stored, *shown)};
}

std::optional<ReadingCardFrame::FigureZones> ReadingCardFrame::zones(const FigureRow& stored, const FigureRow& shown) {
    if (!stored.captionTop || !shown.captionTop || !(stored.captionHeight > 0) || !(shown.captionHeight > 0))
        return std::nullopt;
    if (stored.crop.size() != 4 || shown.crop.size() != 4) return std::nullopt;
    const double t = stored.picture.maxY();
    const double y = stored.cropRect().maxY() - (t - stored.picture.minY()) / stored.cropScale;
    const double n = shown.picture.minY() + shown.cropScale * (shown.cropRect().maxY() - y);
    if (*stored.captionTop > t && *shown.captionTop > n) return FigureZones{t, *stored.captionTop, n, *shown.captionTop};
    return std::nullopt;
}

ReadingCardFrame::PageRegion ReadingCardFrame::pageRegion(const std::vector<std::pair<double, double>>& points,
                                                          const FigureRow& row) {
    if (points.empty()) return NoPoints{};
    const Rect crop = row.cropRect();
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    bool touchedCaption = false;
    bool anyOnPage = false;
    for (const auto& [fx, fy] : points) {
        const double x = row.rowWidth * fx;
        const double y = row.rowHeight * fy;
        if (row.captionTop && *row.captionTop <= y && y <= *row.captionTop + row.captionHeight) {
            touchedCaption = true;
            continue;
        }
        const double px = crop.minX() + (x - row.picture.minX()) / row.cropScale;
        const double py = crop.maxY() - (y - row.picture.minY()) / row.cropScale;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
        anyOnPage = true;
    }
    if (!anyOnPage) return CaptionOnly{};
    return PageRect{{minX, minY, maxX - minX, maxY - minY}, touchedCaption};
}

}  // namespace quillar
