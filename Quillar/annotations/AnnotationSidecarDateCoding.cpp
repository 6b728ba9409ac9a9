#include "Quillar/annotations/AnnotationSidecarDateCoding.h"

#include "Quillar/foundation/records/ISO8601Fields.h"

#include <chrono>
#include <cstdio>

namespace quillar {

namespace {

using std::chrono::milliseconds;

// Nine digits say more than a clock tick; anything longer is not a date this system wrote or reads.
constexpr std::size_t longestFraction = 9;

}  // namespace

std::string AnnotationSidecarDateCoding::format(TimePoint value) {
    const auto ms = std::chrono::floor<milliseconds>(value);
    const auto days = std::chrono::floor<std::chrono::days>(ms);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss<milliseconds> time(ms - days);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()), int(time.subseconds().count()));
    return text;
}

std::optional<TimePoint> AnnotationSidecarDateCoding::parse(std::string_view text) {
    // yyyy-mm-ddThh:mm:ss[.f…] then Z or ±hh:mm
    if (text.size() < 20) return std::nullopt;
    const int year = iso8601Digits(text, 0, 4), month = iso8601Digits(text, 5, 2), day = iso8601Digits(text, 8, 2);
    const int hour = iso8601Digits(text, 11, 2), minute = iso8601Digits(text, 14, 2);
    const int second = iso8601Digits(text, 17, 2);
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    std::size_t at = 19;
    long long fractionMilliseconds = 0;
    if (text[at] == '.') {
        std::size_t end = at + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const std::size_t count = end - at - 1;
        if (count == 0 || count > longestFraction) return std::nullopt;
        for (std::size_t i = 0; i < 3; ++i)
            fractionMilliseconds = fractionMilliseconds * 10 + (i < count ? text[at + 1 + i] - '0' : 0);
        at = end;
    }
    const std::string_view zone = text.substr(at);
    const std::optional<long> zoneOffset = iso8601ZoneOffsetSeconds(zone);
    if (!zoneOffset) return std::nullopt;
    const long offsetSeconds = *zoneOffset;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;
    const auto sinceEpoch = std::chrono::duration_cast<milliseconds>(
        std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(hour) + std::chrono::minutes(minute) +
        std::chrono::seconds(second) - std::chrono::seconds(offsetSeconds)) + milliseconds(fractionMilliseconds);
    // The clock holds about 1678 to 2261; a date beyond would wrap into another.
    constexpr auto earliest = std::chrono::duration_cast<milliseconds>(TimePoint::min().time_since_epoch());
    constexpr auto latest = std::chrono::duration_cast<milliseconds>(TimePoint::max().time_since_epoch());
    if (sinceEpoch <= earliest || sinceEpoch >= latest) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<Duration>(sinceEpoch));
}

OrderedJSON AnnotationSidecarDateCoding::encode(TimePoint value, const CodingPath&) { return OrderedJSON(format(value)); }

void AnnotationSidecarDateCoding::decode(const JSON& json, TimePoint& value, const CodingPath& path) {
    if (!json.is_string()) throwCodingError(RecordCodingError::Code::wrongType, path);
    const std::string& text = json.get_ref<const std::string&>();
    auto parsed = parse(text);
    if (!parsed) throw AnnotationSidecarDateError(text);
    value = *parsed;
}

}  // namespace quillar
