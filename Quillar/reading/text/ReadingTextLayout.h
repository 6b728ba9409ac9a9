#pragma once
// The laid-out lines of a reading row's display text, as far as ink needs them: where each line lies and the x of
// each of its characters. Offsets and ranges are UTF-16 units of the display text; coordinates are the row's text
// coordinates (origin at the text origin, y down).
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct ReadingTextLayout {
    struct Line {
        TextRange range;             // the display text the line shows
        Rect frame;                  // the line's box
        std::vector<double> charX;   // x of each UTF-16 unit of the line, in order

        bool operator==(const Line&) const = default;
    };

    std::vector<Line> lines;

    // (x of the character, top of its line). The line whose range holds the offset, the character at
    // offset − range.location (the last one when the line has fewer); an offset past every line takes the last line
    // and its last character, and one that falls between lines the next line's first character. None without lines,
    // or when the chosen line has no character positions.
    std::optional<Point> position(std::int64_t displayOffset) const;

    bool operator==(const ReadingTextLayout&) const = default;
};

}  // namespace quillar
