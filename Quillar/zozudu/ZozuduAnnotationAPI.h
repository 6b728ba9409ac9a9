#pragma once
// The remote library's annotation form as far as the annotation model needs it: which local kind a remote type
// names, and how positions look once sent (a point-sized rectangle becomes a box the web reader can show).
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"

namespace quillar {

class ZozuduAnnotationAPI {
public:
    // The side of the box that stands for a point-sized rectangle.
    static constexpr double pointBoxSide = 22;

    // The type lower-cased: "underline", "note" or "sticky_note", "text", "image", "highlight" name their kinds; any
    // other type, or none, is a sticky note when every position is at most 1 point wide and high (also for no
    // positions), else a highlight.
    static AnnotationKind kindForRemoteType(const std::optional<std::string>& type,
                                            const std::vector<RemoteAnnotationDTO::Position>& positions);
    // The positions as sent: one narrower than 1 point in either direction becomes a 22 by 22 point box around its
    // centre; the others stay as they are; the page travels with each.
    static std::vector<RemoteAnnotationDTO::Position> pointRects(const std::vector<AnnotationPosition>& positions);
};

}  // namespace quillar
