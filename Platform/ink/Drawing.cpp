#include "Platform/ink/Drawing.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Platform/ink/DrawingLimits.h"

namespace quillar::platform::ink {

Drawing::Drawing(std::vector<Stroke> strokes) {
    if (strokes.size() > DrawingLimits::strokes)
        throw std::invalid_argument("drawing of " + std::to_string(strokes.size()) + " strokes");
    std::size_t points = 0;
    for (const auto& stroke : strokes) points += stroke.path().size();
    if (points > DrawingLimits::pointsPerDrawing)
        throw std::invalid_argument("drawing of " + std::to_string(points) + " points");
    if (!strokes.empty()) strokes_ = std::make_shared<const std::vector<Stroke>>(std::move(strokes));
}

const std::vector<Stroke>& Drawing::strokes() const {
    static const std::vector<Stroke> none;
    return strokes_ ? *strokes_ : none;
}

bool Drawing::operator==(const Drawing& other) const {
    return strokes_ == other.strokes_ || strokes() == other.strokes();
}

}  // namespace quillar::platform::ink
