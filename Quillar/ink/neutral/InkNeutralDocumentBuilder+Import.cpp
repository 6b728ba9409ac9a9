// A neutral document from another device as this device's ink.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Platform/ink/DrawingDecodeError.h"
#include "Platform/ink/DrawingLimits.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/neutral/InkNeutralDocumentBuilder.h"
#include "Quillar/ink/neutral/RGBAHexColor.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

namespace {

using platform::ink::Drawing;
using platform::ink::DrawingLimits;
using platform::ink::Ink;
using platform::ink::InkType;
using platform::ink::Stroke;
using platform::ink::StrokePath;
using platform::ink::StrokePoint;

constexpr std::size_t maximumBasisTextUnits = InkNeutralDocumentBuilder::maximumBasisTextUnits;

double secondsSince1970(TimePoint date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

// The stroke as drawing ink; `pageBox` moves page points into the box, y turned downwards. None when the drawing
// model refuses a value (not finite, beyond its magnitude, too many points).
std::optional<Stroke> convertedStroke(const InkNeutralStroke& neutral, const Rect* pageBox, double creationDate) {
    // A single point is a dot (the dot of an i, a full stop); only a stroke without points carries nothing.
    if (neutral.points.empty()) return std::nullopt;
    const InkType type = neutral.tool == InkNeutralStroke::Tool::marker   ? InkType::marker
                         : neutral.tool == InkNeutralStroke::Tool::pencil ? InkType::pencil
                                                                           : InkType::pen;
    const Ink ink{type, fromRGBAHex(neutral.color).value_or(platform::ink::Color{0, 0, 0, 1})};
    const double width = std::isnan(neutral.width) ? neutral.width : std::max(neutral.width, 0.5);
    if (!DrawingLimits::isBounded(width)) return std::nullopt;
    std::vector<StrokePoint> points;
    points.reserve(std::min(neutral.points.size(), DrawingLimits::pointsPerStroke + 1));
    for (const auto& point : neutral.points) {
        StrokePoint converted;
        converted.location = pageBox ? Point{point.x - pageBox->minX(), pageBox->maxY() - point.y}
                                     : Point{point.x, point.y};
        converted.timeOffset = point.t;
        converted.size = {float(width), float(width)};
        converted.opacity = 1;
        converted.force = float(point.p);
        converted.azimuth = float(point.az.value_or(0));
        converted.altitude = float(point.al.value_or(std::numbers::pi / 2));
        points.push_back(converted);
        if (points.size() > DrawingLimits::pointsPerStroke) return std::nullopt;
    }
    try {
        return Stroke(ink, StrokePath(std::move(points), creationDate));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

InkNeutralDocumentBuilder::DrawingWithIDs drawingOf(const Rect* pageBox, const std::vector<InkNeutralStroke>& strokes,
                                                    const std::map<std::string, TimePoint>& tombstones,
                                                    const Clock& clock) {
    const double creationDate = secondsSince1970(clock.now());
    std::vector<Stroke> converted;
    std::vector<const std::string*> ids;
    std::size_t pointCount = 0;
    for (const auto& neutral : strokes) {
        if (tombstones.count(neutral.id)) continue;
        auto stroke = convertedStroke(neutral, pageBox, creationDate);
        if (!stroke) continue;
        // A drawing beyond the codec's limits could not be stored; the page keeps what fits.
        if (converted.size() == DrawingLimits::strokes ||
            pointCount + stroke->path().size() > DrawingLimits::pointsPerDrawing)
            break;
        pointCount += stroke->path().size();
        converted.push_back(std::move(*stroke));
        ids.push_back(&neutral.id);
    }
    const Drawing built(std::move(converted));
    Drawing settled = built;
    try {
        settled = Drawing::decode(built.encode());
    } catch (const platform::ink::DrawingDecodeError&) {
    }
    InkSidecar::StrokeIDMap table;
    const auto& result = settled.strokes();
    for (std::size_t i = 0; i < result.size() && i < ids.size(); ++i) table[strokeKey(result[i])] = *ids[i];
    return {settled, std::move(table)};
}

bool inRange(const std::optional<double>& value, double maximum) {
    return !value || (std::isfinite(*value) && *value > 0 && *value <= maximum);
}

}  // namespace

std::optional<Stroke> InkNeutralDocumentBuilder::pencilStroke(const InkNeutralStroke& stroke, const Clock& clock) {
    return convertedStroke(stroke, nullptr, secondsSince1970(clock.now()));
}

InkNeutralDocumentBuilder::DrawingWithIDs InkNeutralDocumentBuilder::pageDrawing(
    const Rect& pageBox, const std::vector<InkNeutralStroke>& strokes,
    const std::map<std::string, TimePoint>& tombstones, const Clock& clock) {
    return drawingOf(&pageBox, strokes, tombstones, clock);
}

InkNeutralDocumentBuilder::DrawingWithIDs InkNeutralDocumentBuilder::bucketDrawing(
    const std::vector<InkNeutralStroke>& strokes, const std::map<std::string, TimePoint>& tombstones,
    const Clock& clock) {
    return drawingOf(nullptr, strokes, tombstones, clock);
}

InkNeutralDocumentBuilder::Applied InkNeutralDocumentBuilder::apply(const InkNeutralDocument& document,
                                                                    const std::map<std::int64_t, Rect>& pageBoxes,
                                                                    const Clock& clock) {
    Applied applied;
    if (const auto merged = document.mergedReadingState()) {
        DocumentReadingState state;
        state.pageCount = merged->pageCount;
        state.visitedPages = {merged->visitedPages.begin(), merged->visitedPages.end()};
        state.lastPageIndex = merged->lastPageIndex;
        state.lastOpenedAt = merged->lastOpenedAt;
        state.markedReadAt = merged->markedReadAt;
        state.resetAt = merged->resetAt;
        state.updatedAt = std::max(merged->updatedAt, DocumentReadingState::distantPast());
        applied.readingState = std::move(state);
    }
    applied.paperCard = document.paperCard;

    for (const auto& page : document.pdf) {
        Rect box(0, 0, 612, 792);
        if (auto found = pageBoxes.find(page.pageIndex); found != pageBoxes.end()) box = found->second;
        auto [drawing, ids] = pageDrawing(box, page.strokes, document.tombstones, clock);
        if (drawing.empty()) continue;
        applied.pdfPages[page.pageIndex] = std::move(drawing);
        applied.pdfStrokeIDs[page.pageIndex] = std::move(ids);
    }
    for (const auto& bucket : document.reading) {
        auto [drawing, ids] = bucketDrawing(bucket.strokes, document.tombstones, clock);
        if (drawing.empty()) continue;
        const std::int64_t number = bucket.bucket;
        applied.readingBuckets[number] = std::move(drawing);
        applied.readingStrokeIDs[number] = std::move(ids);
        if (bucket.identity) applied.readingIdentities[number] = *bucket.identity;
        if (bucket.space)
            if (auto space = enumFromRawValue(std::type_identity<ReadingInkSpace>{}, *bucket.space))
                applied.readingSpaces[number] = *space;
        if (bucket.anchorWidth) applied.readingAnchorWidths[number] = *bucket.anchorWidth;
        if (bucket.basis) applied.readingBases[number] = *bucket.basis;
    }
    return applied;
}

std::optional<ReadingInkBasis> InkNeutralDocumentBuilder::readingBasis(const InkNeutralBasis& basis,
                                                                       TimePoint capturedAt) {
    const std::optional<std::string> text =
        basis.textForm == "display" && !basis.region ? std::nullopt : basis.text;
    const ReadingInkBasis::Source source(basis.source);
    if (!source.isFirstHandKind()) return std::nullopt;
    if (text && utf16(*text).size() > maximumBasisTextUnits) return std::nullopt;
    if (!text && !basis.region) return std::nullopt;
    if (basis.page) {
        if (*basis.page < 1 || *basis.page > 100000) return std::nullopt;
        if (basis.lastPage && (*basis.lastPage < *basis.page || *basis.lastPage > *basis.page + 2000))
            return std::nullopt;
    } else if (basis.lastPage && *basis.lastPage < 1) {
        return std::nullopt;
    }
    if (basis.region && (basis.region->size() != 4 ||
                         !std::all_of(basis.region->begin(), basis.region->end(),
                                      [](double v) { return std::isfinite(v); })))
        return std::nullopt;

    ReadingInkBasis local;
    local.source = source;
    local.estimator = basis.estimator;
    local.blockID = basis.blockID;
    local.kind = basis.kind;
    local.page = basis.page;
    local.lastPage = basis.lastPage;
    local.text = text;
    if (text) local.textForm = basis.textForm;
    const bool rangesWellFormed =
        basis.ambiguous && std::all_of(basis.ambiguous->begin(), basis.ambiguous->end(), [](const auto& range) {
            return range.size() == 2 && 0 <= range[0] && range[0] <= range[1];
        });
    if (text && basis.uniqueChecked && (!basis.ambiguous || rangesWellFormed)) {
        local.ambiguous = basis.ambiguous;
        local.uniqueChecked = true;
    }
    local.region = basis.region;
    if (inRange(basis.rowWidth, 100000) && inRange(basis.rowHeight, 100000) && inRange(basis.textScale, 100)) {
        local.rowWidth = basis.rowWidth;
        local.rowHeight = basis.rowHeight;
        local.textScale = basis.textScale;
    }
    local.capturedAt = std::chrono::floor<std::chrono::seconds>(capturedAt);
    return local;
}

}  // namespace quillar
