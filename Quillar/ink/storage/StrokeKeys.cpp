#include "Quillar/ink/storage/StrokeKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "Quillar/foundation/records/FNV1a.h"

namespace quillar {

using platform::ink::BezierPath;
using platform::ink::Drawing;
using platform::ink::Stroke;
using platform::ink::StrokePath;
using platform::ink::StrokePoint;

namespace {

int quantisedComponent(float component) {
    double a = std::round(double(component) * 255);
    if (!(a >= 16)) return 0;  // also a component that is not a number
    if (a >= 256) return 255;
    return 16 * int(a / 16);
}

// Render bounds are finite and small enough for 64 bits by the drawing limits; anything else counts as 0.
std::int64_t roundedBound(double value) {
    if (!(std::fabs(value) < 9.2e18)) return 0;
    return std::llround(value);
}

class KeyBytes {
public:
    void feed(std::int64_t value) {
        auto bits = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) bytes_[size_++] = char((bits >> (8 * i)) & 0xFF);
    }
    std::string_view view() const { return {bytes_, size_}; }

private:
    char bytes_[64];
    std::size_t size_ = 0;
};

std::string lowerHex(std::uint64_t value) {
    char text[16];
    auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    return std::string(text, end);
}

}  // namespace

StrokeColorComponents strokeColorComponents(const platform::ink::Color& color) {
    return {quantisedComponent(color.red), quantisedComponent(color.green), quantisedComponent(color.blue)};
}

std::string strokeKey(const Stroke& stroke) {
    const Rect& bounds = stroke.renderBounds();
    bool hasBounds = !bounds.isNull();
    auto colour = strokeColorComponents(stroke.ink().color);
    KeyBytes bytes;
    bytes.feed(hasBounds ? roundedBound(bounds.origin.x) : 0);
    bytes.feed(hasBounds ? roundedBound(bounds.origin.y) : 0);
    bytes.feed(hasBounds ? roundedBound(bounds.width()) : 0);
    bytes.feed(hasBounds ? roundedBound(bounds.height()) : 0);
    bytes.feed(std::int64_t(stroke.path().size()));
    bytes.feed(colour.red);
    bytes.feed(colour.green);
    bytes.feed(colour.blue);
    return lowerHex(fnv1a64(bytes.view()));
}

std::vector<std::string> strokeKeys(const Drawing& drawing) {
    std::vector<std::string> keys;
    keys.reserve(drawing.strokes().size());
    for (const auto& stroke : drawing.strokes()) keys.push_back(strokeKey(stroke));
    return keys;
}

bool containsAllStrokeKeys(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    std::unordered_map<std::string_view, std::size_t> counts;
    for (const auto& key : first) ++counts[key];
    for (const auto& key : second) {
        auto found = counts.find(key);
        if (found == counts.end() || found->second == 0) return false;
        --found->second;
    }
    return true;
}

Drawing bakeStrokeTransforms(const Drawing& drawing) {
    const auto& strokes = drawing.strokes();
    auto hasIdentity = [](const Stroke& s) { return s.transform().isIdentity(); };
    if (std::all_of(strokes.begin(), strokes.end(), hasIdentity)) return drawing;
    std::vector<Stroke> baked;
    baked.reserve(strokes.size());
    for (const auto& stroke : strokes) baked.push_back(bakeStrokeTransform(stroke));
    return Drawing(std::move(baked));
}

Stroke bakeStrokeTransform(const Stroke& stroke) {
    const Affine& t = stroke.transform();
    if (t.isIdentity()) return stroke;
    double angle = std::atan2(t.b, t.a);
    std::vector<StrokePoint> points;
    points.reserve(stroke.path().size());
    for (StrokePoint p : stroke.path().points()) {
        p.location = t.apply(p.location);
        p.azimuth = float(double(p.azimuth) + angle);
        points.push_back(p);
    }
    try {
        std::optional<BezierPath> mask;
        if (stroke.mask()) mask = stroke.mask()->transformed(t);
        return Stroke(stroke.ink(), StrokePath(std::move(points), stroke.path().creationDate()), Affine::identity(),
                      std::move(mask));
    } catch (const std::invalid_argument&) {
        // Baked values beyond the drawing limits: the stroke keeps its transform, which draws it the same.
        return stroke;
    }
}

bool regionPrecedes(std::size_t i, std::size_t j, std::span<const Rect> regions) {
    double topI = regions[i].maxY(), topJ = regions[j].maxY();
    if (topI != topJ) return topI > topJ;
    double leftI = regions[i].minX(), leftJ = regions[j].minX();
    if (leftI != leftJ) return leftI > leftJ;
    return i > j;
}

}  // namespace quillar
