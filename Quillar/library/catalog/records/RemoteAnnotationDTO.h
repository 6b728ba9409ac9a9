#pragma once
// One annotation as exchanged with the remote library: built by the Zozudu annotation code and merged into a paper's
// annotation document. A plain value without a stored form of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct RemoteAnnotationDTO {
    struct Color {
        std::int64_t r = 0, g = 0, b = 0;  // 0 to 255
    };
    // A rectangle the annotation covers; `page` counts from 1.
    struct Position {
        Point topLeft;
        Point bottomRight;
        std::int64_t page = 1;
    };

    std::optional<std::string> id;
    std::optional<std::string> type;  // "highlight", "underline", "note", "text", "image"
    std::optional<Color> color;
    std::optional<std::string> text;
    std::optional<std::string> comment;
    std::vector<Position> positions;
    std::optional<double> fontSize;
    std::optional<double> rotation;
    std::string privacyLevel = "private";
    std::optional<std::string> filehash;
    std::optional<std::string> documentID;
    std::optional<std::string> profileID;
    std::optional<TimePoint> created;
    std::optional<TimePoint> lastModified;
};

bool operator==(const RemoteAnnotationDTO::Color& a, const RemoteAnnotationDTO::Color& b);
bool operator==(const RemoteAnnotationDTO::Position& a, const RemoteAnnotationDTO::Position& b);
bool operator==(const RemoteAnnotationDTO& a, const RemoteAnnotationDTO& b);
std::size_t hashValue(const RemoteAnnotationDTO::Color& color);
std::size_t hashValue(const RemoteAnnotationDTO::Position& position);
std::size_t hashValue(const RemoteAnnotationDTO& annotation);

constexpr auto recordFields(std::type_identity<RemoteAnnotationDTO::Color>) {
    using R = RemoteAnnotationDTO::Color;
    return std::tuple{recordField("r", &R::r), recordField("g", &R::g), recordField("b", &R::b)};
}

constexpr auto recordFields(std::type_identity<RemoteAnnotationDTO::Position>) {
    using R = RemoteAnnotationDTO::Position;
    return std::tuple{recordField("topLeft", &R::topLeft), recordField("bottomRight", &R::bottomRight),
                      recordField("page", &R::page)};
}

constexpr auto recordFields(std::type_identity<RemoteAnnotationDTO>) {
    using R = RemoteAnnotationDTO;
    return std::tuple{recordField("id", &R::id),
                      recordField("type", &R::type),
                      recordField("color", &R::color),
                      recordField("text", &R::text),
                      recordField("comment", &R::comment),
                      recordField("positions", &R::positions),
                      recordField("fontSize", &R::fontSize),
                      recordField("rotation", &R::rotation),
                      recordField("privacyLevel", &R::privacyLevel),
                      recordField("filehash", &R::filehash),
                      recordField("documentID", &R::documentID),
                      recordField("profileID", &R::profileID),
                      recordField("created", &R::created),
                      recordField("lastModified", &R::lastModified)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::RemoteAnnotationDTO::Color)
QUILLAR_RECORD_STD_HASH(quillar::RemoteAnnotationDTO::Position)
QUILLAR_RECORD_STD_HASH(quillar::RemoteAnnotationDTO)
