#include "Quillar/zozudu/annotations/ZozuduAnnotation.h"

#include <array>
#include <limits>
#include <utility>

#include "Quillar/zozudu/annotations/ZozuduAnnotationResponse.h"

namespace quillar {

namespace {

using Type = ZozuduAnnotation::AnnotationType;
constexpr std::array<std::pair<Type, const char*>, 7> typeNames{{{Type::highlight, "highlight"},
                                                                 {Type::underline, "underline"},
                                                                 {Type::note, "note"},
                                                                 {Type::text, "text"},
                                                                 {Type::image, "image"},
                                                                 {Type::ink, "ink"},
                                                                 {Type::unknown, "unknown"}}};

}  // namespace

std::string ZozuduAnnotation::rawValue(AnnotationType type) {
    for (const auto& [candidate, name] : typeNames)
        if (candidate == type) return name;
    return "unknown";
}

ZozuduAnnotation::AnnotationType ZozuduAnnotation::annotationTypeNamed(const std::string& text) {
    for (const auto& [type, name] : typeNames)
        if (text == name) return type;
    return Type::unknown;
}

std::vector<RemoteAnnotationDTO::Position> ZozuduAnnotationPosition::pageRects() const {
    std::vector<RemoteAnnotationDTO::Position> positions;
    // A page index with no 1-based page number stays on the last page there is.
    const std::int64_t page =
        pageIndex == std::numeric_limits<std::int64_t>::max() ? pageIndex : pageIndex + 1;
    for (const auto& rect : rects) {
        if (rect.size() < 4) continue;
        positions.push_back({{rect[0], rect[1]}, {rect[2], rect[3]}, page});
    }
    return positions;
}

std::optional<std::string> ZozuduAnnotationResponse::createdByUserID() const {
    if (!meta || !meta->createdByUser || !meta->createdByUser->id) return std::nullopt;
    return std::to_string(*meta->createdByUser->id);
}

}  // namespace quillar
