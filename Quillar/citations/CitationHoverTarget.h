#pragma once
// The citation a pointer rests on, as a hover card needs it: a key naming the mention (the same mention of the same
// paper always gives the same key), the label the card shows, and where it lies in the view.
#include <string>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct CitationHoverTarget {
    std::string key;
    std::string label;
    Rect anchor;  // view coordinates
    bool operator==(const CitationHoverTarget&) const = default;

    // "<file id>#<page index>:<mention index>".
    static std::string makeKey(const std::string& fileId, int pageIndex, int mentionIndex) {
        return fileId + "#" + std::to_string(pageIndex) + ":" + std::to_string(mentionIndex);
    }
};

}  // namespace quillar
