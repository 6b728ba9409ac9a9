#pragma once
// A stroke in the layout-neutral ink form: its stable id, the Zozudu annotation that mirrors it, the tool, colour,
// width and points; and the text that identifies its content whatever its id (the same tool, colour, width and
// points to a hundredth of a unit give the same key; time, force and angles do not count).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/ink/Stroke.h"
#include "Quillar/ink/neutral/InkNeutralPoint.h"

namespace quillar {

struct InkNeutralStroke {
    // Written as "pen", "marker" and "pencil"; no other name is read.
    enum class Tool { pen, marker, pencil };
    using Point = InkNeutralPoint;

    std::string id;                          // ULID for strokes made here; any text from elsewhere
    std::optional<std::string> zozuduKey;    // the Zozudu ink annotation mirroring a page stroke
    Tool tool = Tool::pen;
    std::string color;                       // rgbaHexString
    double width = 0;
    std::vector<Point> points;

    // tool "|" colour "|" round(width × 100) "|" then round(x × 100) "," round(y × 100) ";" per point, halves away
    // from zero. Total for any stroke read from outside: each scaled value is held within ±1e12 (NaN counts as 0)
    // before it is rounded.
    std::string contentKey() const;
    // Whether width and coordinates all lie within ±1e10, where the content key tells strokes apart exactly.
    bool hasKeyableValues() const;

    // The neutral form of a stored stroke (id and Zozudu key left empty): "pencil" for pencil ink, "marker" for
    // marker ink, "pen" for any other; width the first point's size width, 2 without points; force clamped to 0…1.
    static InkNeutralStroke of(const platform::ink::Stroke& stroke);

    // The copy to keep of one stroke id, the same whichever comes first: `a` when identical; the one with a Zozudu
    // key when only one has it; the one with more points; else the one whose sorted-keys encoding sorts first
    // byte-wise (`b` when equal).
    static InkNeutralStroke preferred(const InkNeutralStroke& a, const InkNeutralStroke& b);
};

std::string_view rawValue(InkNeutralStroke::Tool tool);
std::optional<InkNeutralStroke::Tool> enumFromRawValue(std::type_identity<InkNeutralStroke::Tool>,
                                                       std::string_view text);

bool operator==(const InkNeutralStroke& a, const InkNeutralStroke& b);

}  // namespace quillar
