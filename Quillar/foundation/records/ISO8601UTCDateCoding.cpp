#include "Quillar/foundation/records/ISO8601UTCDateCoding.h"

#include <chrono>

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

// Whether the day lies where a date is representable at all (about 1678 to 2261): beyond, the conversion to the
// clock's nanoseconds would overflow into some other date.
bool isRepresentableDay(std::string_view text) {
    using namespace std::chrono;
    int yearNumber = 0;
    for (std::size_t i = 0; i < 4; ++i) yearNumber = yearNumber * 10 + (text[i] - '0');
    auto first = floor<days>(TimePoint::min()) + days(1);
    auto last = floor<days>(TimePoint::max()) - days(1);
    auto day = sys_days(year_month_day(year(yearNumber), January, std::chrono::day(1)));
    return day >= first && day + days(366) <= last;
}

}  // namespace

std::optional<TimePoint> ISO8601UTCDateCoding::parse(std::string_view text) {
    if (!hasShape(text) || !isRepresentableDay(text)) return std::nullopt;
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
