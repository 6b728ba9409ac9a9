#include "Quillar/ink/placement/InkNeutralStroke.h"

#include <algorithm>
#include <cmath>

#include "Quillar/foundation/records/DataPrecedes.h"
#include "Quillar/ink/neutral/InkNeutralRecordFields.h"
#include "Quillar/ink/placement/RGBAHexString.h"

namespace quillar {

namespace {

// Far beyond any page or row, and small enough that a hundredfold value still fits a 64-bit integer exactly.
constexpr double keyableLimit = 1e10;
constexpr double scaledLimit = 1e12;

// round(value × 100), halves away from zero, the scaled value held within ±1e12 first.
long long hundredths(double value) {
    double scaled = value * 100.0;
    if (std::isnan(scaled)) scaled = 0;
    scaled = std::clamp(scaled, -scaledLimit, scaledLimit);
    return static_cast<long long>(std::round(scaled));
}

bool keyable(double value) { return std::isfinite(value) && std::fabs(value) <= keyableLimit; }

}  // namespace

std::string_view rawValue(InkNeutralStroke::Tool tool) {
    switch (tool) {
        case InkNeutralStroke::Tool::pen: return "pen";
        case InkNeutralStroke::Tool::marker: return "marker";
        case InkNeutralStroke::Tool::pencil: return "pencil";
    }
    return "pen";
}

std::optional<InkNeutralStroke::Tool> enumFromRawValue(std::type_identity<InkNeutralStroke::Tool>,
                                                       std::string_view text) {
    for (auto tool : {InkNeutralStroke::Tool::pen, InkNeutralStroke::Tool::marker, InkNeutralStroke::Tool::pencil})
        if (rawValue(tool) == text) return tool;
    return std::nullopt;
}

bool operator==(const InkNeutralPoint& a, const InkNeutralPoint& b) { return recordsEqual(a, b); }
bool operator==(const InkNeutralStroke& a, const InkNeutralStroke& b) { return recordsEqual(a, b); }

std::string InkNeutralStroke::contentKey() const {
    std::string key = std::string(rawValue(tool)) + "|" + color + "|" + std::to_string(hundredths(width)) + "|";
    for (const auto& point : points)
        key += std::to_string(hundredths(point.x)) + "," + std::to_string(hundredths(point.y)) + ";";
    return key;
}

bool InkNeutralStroke::hasKeyableValues() const {
    return keyable(width) &&
           std::all_of(points.begin(), points.end(), [](const Point& p) { return keyable(p.x) && keyable(p.y); });
}

InkNeutralStroke InkNeutralStroke::of(const platform::ink::Stroke& stroke) {
    using platform::ink::InkType;
    InkNeutralStroke neutral;
    const InkType type = stroke.ink().type;
    neutral.tool = type == InkType::pencil ? Tool::pencil : type == InkType::marker ? Tool::marker : Tool::pen;
    neutral.color = rgbaHexString(stroke.ink().color);
    const auto& points = stroke.path().points();
    neutral.width = points.empty() ? 2.0 : double(points.front().size.width);
    neutral.points.reserve(points.size());
    for (const auto& point : points) {
        const double force = point.force > 0 ? std::min(double(point.force), 1.0) : 0.0;
        neutral.points.push_back({point.location.x, point.location.y, point.timeOffset, force,
                                  double(point.azimuth), double(point.altitude)});
    }
    return neutral;
}

InkNeutralStroke InkNeutralStroke::preferred(const InkNeutralStroke& a, const InkNeutralStroke& b) {
    if (a == b) return a;
    if (a.zozuduKey.has_value() != b.zozuduKey.has_value()) return a.zozuduKey ? a : b;
    if (a.points.size() != b.points.size()) return a.points.size() > b.points.size() ? a : b;
    auto bytes = [](const InkNeutralStroke& stroke) {
        try {
            return inkNeutralBytes(stroke);
        } catch (const RecordCodingError&) {
            return std::string();
        }
    };
    return dataPrecedes(bytes(a), bytes(b)) ? a : b;
}

}  // namespace quillar
