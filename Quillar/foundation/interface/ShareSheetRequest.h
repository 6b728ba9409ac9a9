#pragma once
// A request to show the share card for some files; a screen holds an optional one and the card shows while it is set.
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct ShareSheetRequest {
    std::string id;                 // a new UUID for every request
    std::vector<std::string> urls;  // file URLs

    static ShareSheetRequest make(std::vector<std::string> urls);
};

// The share card's size for a window: 980 × 720 points at layout scale 1, scaled with the window like every card.
platform::Size shareSheetPreferredSize(platform::Size windowSize);

}  // namespace quillar
