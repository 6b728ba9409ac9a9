#include "Quillar/foundation/records/ISO8601UTCDateCoding.h"

#include "Quillar/foundation/records/ISO8601DateCoding.h"

namespace quillar {

namespace {

constexpr std::string_view shape = "0000-00-00T00:00:00Z";

bool hasShape(std::string_view text) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        bool isDigit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '0' ? !isDigit : text[i] != shape[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<TimePoint> ISO8601UTCDateCoding::parse(std::string_view text) {
    if (!hasShape(text)) return std::nullopt;
    auto parsed = ISO8601DateCoding::parse(text);
    // A leap second has no place in a stored date; it would not read back as written.
    if (!parsed || text.substr(17, 2) == "60") return std::nullopt;
    return parsed;
}

OrderedJSON ISO8601UTCDateCoding::encode(TimePoint value, const CodingPath& path) {
    return ISO8601DateCoding::encode(value, path);
}

void ISO8601UTCDateCoding::decode(const JSON& json, TimePoint& value, const CodingPath& path) {
    if (!json.is_string()) throwCodingError(RecordCodingError::Code::wrongType, path);
    auto parsed = parse(json.get_ref<const std::string&>());
    if (!parsed) throwCodingError(RecordCodingError::Code::wrongType, path);
    value = *parsed;
}

}  // namespace quillar
