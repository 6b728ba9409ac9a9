#pragma once
// Where the translated units of a page sit, and which unit a point on the page falls in.
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct TranslationPageOverlayLayout {
    struct UnitRegion {
        std::string unitID;
        Rect rect;  // page space, y upwards
        bool operator==(const UnitRegion&) const = default;
    };

    // The smallest region (first on a tie) whose rectangle grown by 3 pt contains the point; failing that and
    // `fromHere`, the region wholly below the point whose horizontal extent spans it, with the highest top edge.
    static std::optional<std::string> unitAt(const std::vector<UnitRegion>& regions, bool fromHere, Point point);
};

}  // namespace quillar
