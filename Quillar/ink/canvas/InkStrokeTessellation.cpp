#include "Quillar/ink/canvas/InkStrokeTessellation.h"

#include <algorithm>
#include <cmath>

namespace quillar {

namespace {

// Strokes thinner than this (page points) on the screen would vanish between pixels; they are drawn this wide.
constexpr double thinnestScreenWidth = 0.5;

}  // namespace

bool InkStrokeTessellation::tessellate(const platform::ink::Stroke& stroke, double renderScale,
                                       const std::optional<Rect>& window, std::vector<InkStripVertex>& out) {
    out.clear();
    const auto points = stroke.path().points();
    if (points.empty()) return false;
    if (window && !stroke.renderBounds().isNull() && !stroke.renderBounds().intersects(*window)) return false;
    const double scale = std::max(renderScale, 1e-3);
    const double spacing = 0.5 / scale;
    const Affine& t = stroke.transform();
    const double widthScale = std::sqrt(std::abs(t.determinant()));
    const double minimumHalf = thinnestScreenWidth / scale / 2;

    struct Kept {
        Point at;
        double half;
    };
    std::vector<Kept> kept;
    kept.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point at = t.apply(points[i].location);
        const double half =
            std::max(minimumHalf, double(std::max(points[i].size.width, points[i].size.height)) * widthScale / 2);
        const bool last = i + 1 == points.size();
        if (!kept.empty() && std::hypot(at.x - kept.back().at.x, at.y - kept.back().at.y) < spacing) {
            if (last && kept.size() > 1) kept.back() = {at, half};
            continue;
        }
        kept.push_back({at, half});
    }

    if (kept.size() == 1) {  // a dot: a square of the point's width
        const Kept& k = kept[0];
        const float l = float(k.at.x - k.half), r = float(k.at.x + k.half);
        const float top = float(k.at.y - k.half), bottom = float(k.at.y + k.half);
        out = {{l, top}, {l, bottom}, {r, top}, {r, bottom}};
        return true;
    }

    out.reserve(kept.size() * 2);
    double nx = 0, ny = -1;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Point& before = kept[i == 0 ? 0 : i - 1].at;
        const Point& after = kept[std::min(i + 1, kept.size() - 1)].at;
        const double dx = after.x - before.x, dy = after.y - before.y;
        const double length = std::hypot(dx, dy);
        if (length > 0) {
            nx = -dy / length;
            ny = dx / length;
        }
        const Kept& k = kept[i];
        out.push_back({float(k.at.x + nx * k.half), float(k.at.y + ny * k.half)});
        out.push_back({float(k.at.x - nx * k.half), float(k.at.y - ny * k.half)});
    }
    return true;
}

}  // namespace quillar
