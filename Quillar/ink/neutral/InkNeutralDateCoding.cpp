#include "Quillar/ink/neutral/InkNeutralDateCoding.h"

#include <chrono>

#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/foundation/records/ISO8601Fields.h"

namespace quillar {

namespace {

bool hasAt(std::string_view text, std::size_t at, char c) { return at < text.size() && text[at] == c; }

constexpr const char* distantPastText = "0001-01-01T00:00:00Z";

}  // namespace

TimePoint InkNeutralDateCoding::distantPast() {
    return TimePoint(std::chrono::ceil<std::chrono::seconds>(TimePoint::min()).time_since_epoch());
}

TimePoint InkNeutralDateCoding::distantFuture() {
    return TimePoint(std::chrono::floor<std::chrono::seconds>(TimePoint::max()).time_since_epoch());
}

std::string InkNeutralDateCoding::format(TimePoint value) {
    if (value <= distantPast()) return distantPastText;
    return ISO8601DateCoding::format(std::min(value, distantFuture()));
}

std::optional<TimePoint> InkNeutralDateCoding::parse(std::string_view text) {
    // yyyy-mm-ddThh:mm:ss then Z or ±hh:mm; a fraction leaves a zone that does not parse.
    const int year = iso8601Digits(text, 0, 4), month = iso8601Digits(text, 5, 2), day = iso8601Digits(text, 8, 2);
    const int hour = iso8601Digits(text, 11, 2), minute = iso8601Digits(text, 14, 2);
    const int second = iso8601Digits(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    if (!hasAt(text, 4, '-') || !hasAt(text, 7, '-') || !hasAt(text, 10, 'T') || !hasAt(text, 13, ':') ||
        !hasAt(text, 16, ':'))
        return std::nullopt;
    const std::optional<long> offset = iso8601ZoneOffsetSeconds(text.substr(std::min<std::size_t>(19, text.size())));
    if (!offset) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;
    // Years 0…9999 in seconds fit 64 bits easily; only then is the clock's range applied.
    const std::int64_t seconds = std::int64_t(std::chrono::sys_days(date).time_since_epoch().count()) * 86400 +
                                 hour * 3600 + minute * 60 + second - *offset;
    const auto earliest = std::chrono::duration_cast<std::chrono::seconds>(distantPast().time_since_epoch()).count();
    const auto latest = std::chrono::duration_cast<std::chrono::seconds>(distantFuture().time_since_epoch()).count();
    if (seconds <= earliest) return distantPast();
    if (seconds >= latest) return distantFuture();
    return TimePoint(std::chrono::seconds(seconds));
}

OrderedJSON InkNeutralDateCoding::encode(TimePoint value, const CodingPath&) { return OrderedJSON(format(value)); }

void InkNeutralDateCoding::decode(const JSON& json, TimePoint& value, const CodingPath& path) {
    if (!json.is_string()) throwCodingError(RecordCodingError::Code::wrongType, path);
    auto parsed = parse(json.get_ref<const std::string&>());
    if (!parsed) throwCodingError(RecordCodingError::Code::wrongType, path);
    value = *parsed;
}

}  // namespace quillar
