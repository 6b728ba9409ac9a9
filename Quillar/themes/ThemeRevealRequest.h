#pragma once
// A request to show a theme's passage in the PDF: a new token per request and the passage's target.
#include <cstdint>

#include "Quillar/notes/NoteSource.h"

namespace quillar {

struct ThemeRevealRequest {
    std::uint64_t token = 0;
    NoteSource::Target target;
    bool operator==(const ThemeRevealRequest&) const = default;
};

}  // namespace quillar
