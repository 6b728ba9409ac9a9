#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/zozudu/ZozuduAnnotationAPI.h"

namespace quillar {

namespace {

// Rounded to 3 decimals, halves away from zero.
double rounded3(double value) { return std::round(value * 1000) / 1000; }

std::string lowered(const std::optional<std::string>& text) {
    std::string out = text.value_or("");
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

std::array<double, 4> ZozuduAnnotationAPI::rectNumbers(const RemoteAnnotationDTO::Position& p) {
    return {rounded3(std::min(p.topLeft.x, p.bottomRight.x)), rounded3(std::min(p.topLeft.y, p.bottomRight.y)),
            rounded3(std::max(p.topLeft.x, p.bottomRight.x)), rounded3(std::max(p.topLeft.y, p.bottomRight.y))};
}

std::string ZozuduAnnotationAPI::positionJSON(const std::vector<RemoteAnnotationDTO::Position>& positions,
                                              std::optional<double> fontSize, std::optional<double> rotation) {
    ZozuduAnnotationPosition position;
    std::int64_t firstPage = 1;
    if (!positions.empty()) {
        firstPage = std::min_element(positions.begin(), positions.end(), [](const auto& a, const auto& b) {
                        return a.page < b.page;
                    })->page;
    }
    position.pageIndex = std::max<std::int64_t>(0, firstPage - 1);
    for (const auto& p : positions) {
        const auto numbers = rectNumbers(p);
        position.rects.emplace_back(numbers.begin(), numbers.end());
    }
    position.fontSize = fontSize;
    position.rotation = rotation;
    try {
        return position.json();
    } catch (const std::invalid_argument&) {
        return "{}";
    }
}

std::optional<std::string> ZozuduAnnotationAPI::hexColor(const std::optional<RemoteAnnotationDTO::Color>& color) {
    if (!color) return std::nullopt;
    auto clamp = [](std::int64_t v) { return static_cast<unsigned>(std::clamp<std::int64_t>(v, 0, 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", clamp(color->r), clamp(color->g), clamp(color->b));
    return std::string(text);
}

std::optional<RemoteAnnotationDTO::Color> ZozuduAnnotationAPI::parseHexColor(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto first = text->find_first_not_of('#');
    if (first == std::string::npos) return std::nullopt;
    const std::string digits = text->substr(first, text->find_last_not_of('#') - first + 1);
    if (digits.size() != 6) return std::nullopt;
    std::string_view view = digits;
    bool negative = false;
    if (view.front() == '+' || view.front() == '-') {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    if (view.empty() || view.front() == '+' || view.front() == '-') return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value, 16);
    if (error != std::errc() || end != view.data() + view.size()) return std::nullopt;
    // A signed value keeps the bits of its two's complement, as the platform's 32-bit parse does.
    const std::uint32_t bits = negative ? static_cast<std::uint32_t>(0u - value) : value;
    return RemoteAnnotationDTO::Color{(bits >> 16) & 0xFF, (bits >> 8) & 0xFF, bits & 0xFF};
}

std::string ZozuduAnnotationAPI::zozuduAnnotationType(const std::optional<std::string>& type) {
    const std::string word = lowered(type);
    if (word == "sticky_note" || word == "note") return "note";
    if (word == "underline" || word == "text" || word == "ink" || word == "image") return word;
    return "highlight";
}

std::optional<RemoteAnnotationDTO> ZozuduAnnotationAPI::remoteRecord(const ZozuduAnnotation& annotation) {
    using Type = ZozuduAnnotation::AnnotationType;
    if (annotation.annotationType == Type::ink || annotation.annotationType == Type::unknown) return std::nullopt;
    auto positions = annotation.annotationPosition ? annotation.annotationPosition->pageRects()
                                                   : std::vector<RemoteAnnotationDTO::Position>{};
    if (positions.empty()) return std::nullopt;
    RemoteAnnotationDTO record;
    record.id = annotation.key;
    record.type = ZozuduAnnotation::rawValue(annotation.annotationType);
    record.color = parseHexColor(annotation.annotationColor);
    const bool isText = annotation.annotationType == Type::text;
    if (annotation.annotationType == Type::note || isText) {
        record.text = annotation.annotationComment ? annotation.annotationComment : annotation.annotationText;
    } else {
        record.text = annotation.annotationText;
        record.comment = annotation.annotationComment;
    }
    record.positions = std::move(positions);
    if (isText) {
        record.fontSize = annotation.annotationPosition->fontSize;
        record.rotation = annotation.annotationPosition->rotation;
    }
    record.privacyLevel = "private";
    record.documentID = annotation.parentItem;
    record.created = zozuduAnnotationDate(annotation.dateAdded);
    record.lastModified = zozuduAnnotationDate(annotation.dateModified);
    return record;
}

std::optional<RemoteAnnotationDTO> ZozuduAnnotationAPI::remoteRecord(const ZozuduAnnotationResponse& row) {
    auto record = remoteRecord(row.data);
    if (record) record->profileID = row.createdByUserID();
    return record;
}

std::optional<TimePoint> zozuduAnnotationDate(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return ISO8601DateCoding::parse(*text);
}

}  // namespace quillar
