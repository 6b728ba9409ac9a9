#pragma once
// One request to show the pencil tool palette: where it was made (window points; none when the gesture carries no
// place) and a token new for every request, so that a new request replaces the palette of an earlier one and an
// earlier palette's dismissal can tell it is no longer the one shown.
#include <optional>
#include <string>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct PencilPaletteRequest {
    std::optional<platform::Point> location;
    std::string token;

    // A request with a new random token.
    static PencilPaletteRequest make(std::optional<platform::Point> location);

    bool operator==(const PencilPaletteRequest&) const = default;
};

}  // namespace quillar
