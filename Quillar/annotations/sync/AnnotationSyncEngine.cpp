#include "Quillar/annotations/sync/AnnotationSyncEngine.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Quillar/zozudu/ZozuduAnnotationAPI.h"

namespace quillar {

namespace {

constexpr double minimumOverlap = 0.6;
constexpr double edgeSlack = 2;
constexpr double echoSlack = 0.01;

Rect rectOf(const Point& a, const Point& b) {
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// One bounding box per page.
template <class Position>
std::map<std::int64_t, Rect> boxesByPage(const std::vector<Position>& positions) {
    std::map<std::int64_t, Rect> boxes;
    for (const auto& position : positions) {
        const Rect rect = rectOf(position.topLeft, position.bottomRight);
        auto [found, inserted] = boxes.try_emplace(position.page, rect);
        if (!inserted) {
            Rect& box = found->second;
            const double minX = std::min(box.minX(), rect.minX()), maxX = std::max(box.maxX(), rect.maxX());
            const double minY = std::min(box.minY(), rect.minY()), maxY = std::max(box.maxY(), rect.maxY());
            box = Rect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    return boxes;
}

bool samePages(const std::map<std::int64_t, Rect>& a, const std::map<std::int64_t, Rect>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const auto& x, const auto& y) { return x.first == y.first; });
}

double area(const Rect& r) { return r.width() * r.height(); }

bool boxesMatch(const Rect& a, const Rect& b) {
    if (area(a) > 0 && area(b) > 0) {
        const double left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
        const double bottom = std::max(a.minY(), b.minY()), top = std::min(a.maxY(), b.maxY());
        const double overlap = right > left && top > bottom ? (right - left) * (top - bottom) : 0;
        const double united = area(a) + area(b) - overlap;
        return united > 0 && overlap / united >= minimumOverlap;
    }
    return std::abs(a.minX() - b.minX()) <= edgeSlack && std::abs(a.maxX() - b.maxX()) <= edgeSlack &&
           std::abs(a.minY() - b.minY()) <= edgeSlack && std::abs(a.maxY() - b.maxY()) <= edgeSlack;
}

bool within(double a, double b, double slack) { return std::abs(a - b) <= slack; }

}  // namespace

bool AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind kind, const std::optional<std::string>& type) {
    switch (kind) {
        case AnnotationKind::highlight: return !type || *type == "highlight";
        case AnnotationKind::stickyNote: return type && (*type == "note" || *type == "sticky_note");
        case AnnotationKind::underline: return type && *type == "underline";
        case AnnotationKind::freeText: return type && *type == "text";
        case AnnotationKind::image: return type && *type == "image";
    }
    return false;
}

bool AnnotationSyncEngine::boxesOverlap(const std::vector<AnnotationPosition>& local,
                                        const std::vector<RemoteAnnotationDTO::Position>& remote) {
    if (local.empty() || remote.empty()) return false;
    const auto mine = boxesByPage(local);
    const auto theirs = boxesByPage(remote);
    if (!samePages(mine, theirs)) return false;
    for (const auto& [page, box] : mine)
        if (!boxesMatch(box, theirs.at(page))) return false;
    return true;
}

bool AnnotationSyncEngine::centresClose(const std::vector<AnnotationPosition>& local,
                                        const std::vector<RemoteAnnotationDTO::Position>& remote) {
    if (local.empty()) return false;
    const auto mine = boxesByPage(local);
    const auto theirs = boxesByPage(remote);
    if (!samePages(mine, theirs)) return false;
    for (const auto& [page, box] : mine) {
        const Rect& other = theirs.at(page);
        if (!within(box.midX(), other.midX(), edgeSlack) || !within(box.midY(), other.midY(), edgeSlack))
            return false;
    }
    return true;
}

bool AnnotationSyncEngine::isStickyNoteEcho(const TextAnnotation& local, const RemoteAnnotationDTO& remote) {
    if (local.kind != AnnotationKind::stickyNote) return false;
    if (!remote.type || (*remote.type != "note" && *remote.type != "sticky_note")) return false;
    if (local.positions.empty()) return false;
    const bool pointSized = std::all_of(local.positions.begin(), local.positions.end(), [](const auto& p) {
        const Rect rect = p.rect();
        return rect.width() < 1 || rect.height() < 1;
    });
    if (!pointSized) return false;
    const auto sent = ZozuduAnnotationAPI::pointRects(local.positions);
    if (sent.size() != remote.positions.size()) return false;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const Rect a = rectOf(sent[i].topLeft, sent[i].bottomRight);
        const Rect b = rectOf(remote.positions[i].topLeft, remote.positions[i].bottomRight);
        if (sent[i].page != remote.positions[i].page || !within(a.minX(), b.minX(), echoSlack) ||
            !within(a.maxX(), b.maxX(), echoSlack) || !within(a.minY(), b.minY(), echoSlack) ||
            !within(a.maxY(), b.maxY(), echoSlack))
            return false;
    }
    if (remote.text.value_or("") != local.text.value_or("")) return false;
    return remote.color && remote.color->r == local.color.r && remote.color->g == local.color.g &&
           remote.color->b == local.color.b;
}

}  // namespace quillar
