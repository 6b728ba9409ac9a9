#include "Quillar/foundation/records/ISO8601DateCoding.h"

#include "Quillar/foundation/records/ISO8601Fields.h"

#include <chrono>
#include <ctime>

namespace quillar {

namespace {

bool hasAt(std::string_view text, std::size_t at, char c) { return at < text.size() && text[at] == c; }

}  // namespace

std::string ISO8601DateCoding::format(TimePoint value) {
    auto seconds = std::chrono::floor<std::chrono::seconds>(value);
    std::time_t t = std::time_t(seconds.time_since_epoch().count());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

std::optional<TimePoint> ISO8601DateCoding::parse(std::string_view text) {
    // yyyy-mm-ddThh:mm:ss then Z or ±hh:mm
    int year = iso8601Digits(text, 0, 4), month = iso8601Digits(text, 5, 2), day = iso8601Digits(text, 8, 2);
    int hour = iso8601Digits(text, 11, 2), minute = iso8601Digits(text, 14, 2);
    int second = iso8601Digits(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    if (!hasAt(text, 4, '-') || !hasAt(text, 7, '-') || !hasAt(text, 10, 'T') || !hasAt(text, 13, ':') ||
        !hasAt(text, 16, ':'))
        return std::nullopt;
    const std::string_view zone = text.substr(std::min<std::size_t>(19, text.size()));
    const std::optional<long> zoneOffset = iso8601ZoneOffsetSeconds(zone);
    if (!zoneOffset) return std::nullopt;
    const long offsetSeconds = *zoneOffset;
    std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                     std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;
    auto seconds = std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(hour) +
                   std::chrono::minutes(minute) + std::chrono::seconds(second) - std::chrono::seconds(offsetSeconds);
    // A date the clock cannot hold (about 1678 to 2261) would wrap into some other date.
    if (seconds <= std::chrono::duration_cast<std::chrono::seconds>(TimePoint::min().time_since_epoch()) ||
        seconds >= std::chrono::duration_cast<std::chrono::seconds>(TimePoint::max().time_since_epoch()))
        return std::nullopt;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(seconds));
}

OrderedJSON ISO8601DateCoding::encode(TimePoint value, const CodingPath&) { return OrderedJSON(format(value)); }

void ISO8601DateCoding::decode(const JSON& json, TimePoint& value, const CodingPath& path) {
    if (!json.is_string()) throwCodingError(RecordCodingError::Code::wrongType, path);
    auto parsed = parse(json.get_ref<const std::string&>());
    if (!parsed) throwCodingError(RecordCodingError::Code::wrongType, path);
    value = *parsed;
}

}  // namespace quillar
