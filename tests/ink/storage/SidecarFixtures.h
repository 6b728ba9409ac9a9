#pragma once
// Small strokes, drawings, identities and bases for the sidecar tests.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"
#include "Quillar/ink/storage/InkSidecar.h"

namespace quillar::sidecarfixture {

using platform::ink::Drawing;
using platform::ink::InkType;
using platform::ink::Stroke;
using platform::ink::StrokePath;
using platform::ink::StrokePoint;

// Whole seconds since 1970, so that the times survive a manifest.
inline TimePoint at(std::int64_t seconds) { return TimePoint(std::chrono::seconds(seconds)); }

inline Stroke strokeThrough(std::vector<std::pair<double, double>> locations, platform::ink::Color color = {0, 0, 0, 1}) {
    std::vector<StrokePoint> points;
    for (auto [x, y] : locations) {
        StrokePoint point;
        point.location = {x, y};
        point.size = {2, 2};
        points.push_back(point);
    }
    return Stroke({InkType::pen, color}, StrokePath(std::move(points), 1714560000));
}

// A two-point stroke from (x, 0) to (x + 10, 10); strokes at different x have different keys.
inline Stroke strokeAt(double x) { return strokeThrough({{x, 0}, {x + 10, 10}}); }

inline Drawing drawingOf(std::vector<Stroke> strokes) { return Drawing(std::move(strokes)); }

inline BlockInkIdentity richIdentity(std::string blockID = "b1:00000000000000aa", std::int64_t page = 4) {
    return BlockInkIdentity{.blockID = std::move(blockID), .fingerprint = 0x1234'5678'9abc'def0ULL, .kind = "p",
                            .sourcePage = page, .prefix120 = "a paragraph about ink", .nextLongBlockID = "b1:00000000000000bb"};
}

inline ReadingInkBasis basis(std::string source, TimePoint capturedAt) {
    ReadingInkBasis b;
    b.source = ReadingInkBasis::Source(std::move(source));
    b.capturedAt = capturedAt;
    return b;
}

}  // namespace quillar::sidecarfixture
