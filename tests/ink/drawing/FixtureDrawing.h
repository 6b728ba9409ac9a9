#pragma once
// The drawing kept in tests/fixtures/ink/drawing-v1.qink: a stroke of every ink type, one rotated and moved, one
// masked by a path of every verb, one in extended-range colour, and a stroke without points.
#include <vector>

#include "Platform/ink/Drawing.h"

namespace quillar::platform::ink::inkfixture {

inline StrokePoint point(double x, double y, double t, float width, float height) {
    StrokePoint p;
    p.location = {x, y};
    p.timeOffset = t;
    p.size = {width, height};
    p.opacity = 0.9f;
    p.force = 0.75f;
    p.azimuth = 0.25f;
    p.altitude = 1.1f;
    p.secondaryScale = 1.5f;
    p.threshold = 0.125f;
    p.lateralJitter = 0.0625f;
    return p;
}

inline StrokePath path(double x, double y, int count, double creationDate) {
    std::vector<StrokePoint> points;
    for (int i = 0; i < count; ++i) points.push_back(point(x + 3.25 * i, y - 1.5 * i, 0.016 * i, 2.5f, 3.5f));
    return StrokePath(std::move(points), creationDate);
}

inline BezierPath mask() {
    BezierPath outline;
    outline.moveTo({100, 200});
    outline.lineTo({140, 200});
    outline.quadTo({150, 210}, {140, 220});
    outline.cubicTo({130, 230}, {110, 230}, {100, 220});
    outline.close();
    return outline;
}

inline Drawing drawing() {
    const double date = 1714979289.5;
    return Drawing({
        // Turned by atan2(0.8, 0.6) and moved; written out so that no maths library enters the bytes.
        Stroke({InkType::pen, {0, 0, 0, 1}}, path(10, 20, 3, date), Affine{0.6, 0.8, -0.8, 0.6, 50, -25}),
        Stroke({InkType::pencil, {0.2f, 0.4f, 0.6f, 1}}, path(105, 215, 4, date + 1), Affine::identity(),
               mask()),
        Stroke({InkType::marker, {1.2f, 0.9f, -0.1f, 0.35f}}, path(300, 400, 2, date + 2)),
        Stroke({InkType::monoline, {0.5f, 0.5f, 0.5f, 1}}, path(-40.5, -60.25, 3, date + 3)),
        Stroke({InkType::fountainPen, {0.063f, 0.06f, 0.05f, 1}}, path(7000, 12, 5, date + 4)),
        Stroke({InkType::pen, {1, 0, 0, 1}}, StrokePath({}, date + 5)),
    });
}

}  // namespace quillar::platform::ink::inkfixture
