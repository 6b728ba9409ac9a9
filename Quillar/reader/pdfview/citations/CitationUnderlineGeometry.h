#pragma once
// The thin line under a citation mention, for a mention of a given height: thicker and lower on taller text, never
// thinner than a point nor thicker than 1.6.
#include <algorithm>

namespace quillar {

struct CitationUnderlineGeometry {
    double lineWidth = 1;
    double aboveBottom = 1;  // from the mention's bottom edge up to the line's centre

    static CitationUnderlineGeometry forHeight(double height) {
        return {std::clamp(0.12 * height, 1.0, 1.6), std::max(0.08 * height, 1.0)};
    }
};

}  // namespace quillar
