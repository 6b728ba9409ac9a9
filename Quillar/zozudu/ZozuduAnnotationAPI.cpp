#include "Quillar/zozudu/ZozuduAnnotationAPI.h"

#include <algorithm>
#include <cmath>

namespace quillar {

namespace {

std::string asciiLowercased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace

AnnotationKind ZozuduAnnotationAPI::kindForRemoteType(const std::optional<std::string>& type,
                                                      const std::vector<RemoteAnnotationDTO::Position>& positions) {
    if (type) {
        const std::string lowered = asciiLowercased(*type);
        if (lowered == "underline") return AnnotationKind::underline;
        if (lowered == "note" || lowered == "sticky_note") return AnnotationKind::stickyNote;
        if (lowered == "text") return AnnotationKind::freeText;
        if (lowered == "image") return AnnotationKind::image;
        if (lowered == "highlight") return AnnotationKind::highlight;
    }
    const bool allPoints = std::all_of(positions.begin(), positions.end(), [](const auto& p) {
        return std::abs(p.bottomRight.x - p.topLeft.x) <= 1 && std::abs(p.bottomRight.y - p.topLeft.y) <= 1;
    });
    return allPoints ? AnnotationKind::stickyNote : AnnotationKind::highlight;
}

std::vector<RemoteAnnotationDTO::Position> ZozuduAnnotationAPI::pointRects(
    const std::vector<AnnotationPosition>& positions) {
    std::vector<RemoteAnnotationDTO::Position> sent;
    sent.reserve(positions.size());
    for (const auto& position : positions) {
        const Rect rect = position.rect();
        if (rect.width() < 1 || rect.height() < 1) {
            const double half = pointBoxSide / 2;
            const double cx = rect.midX(), cy = rect.midY();
            sent.push_back({{cx - half, cy + half}, {cx + half, cy - half}, position.page});
        } else {
            sent.push_back({position.topLeft, position.bottomRight, position.page});
        }
    }
    return sent;
}

std::vector<RemoteAnnotationDTO::Position> ZozuduAnnotationAPI::pointRects(
    const std::vector<RemoteAnnotationDTO::Position>& positions) {
    std::vector<AnnotationPosition> local;
    local.reserve(positions.size());
    for (const auto& p : positions) local.push_back(AnnotationPosition{p.topLeft, p.bottomRight, p.page});
    return pointRects(local);
}

}  // namespace quillar
