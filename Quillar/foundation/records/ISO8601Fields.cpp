#include "Quillar/foundation/records/ISO8601Fields.h"

namespace quillar {

int iso8601Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at > text.size() || count > text.size() - at) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<long> iso8601ZoneOffsetSeconds(std::string_view zone) {
    if (zone == "Z") return 0L;
    const int hours = iso8601Digits(zone, 1, 2), minutes = iso8601Digits(zone, 4, 2);
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || hours < 0 || hours > 23 ||
        minutes < 0 || minutes > 59)
        return std::nullopt;
    return (hours * 3600L + minutes * 60L) * (zone[0] == '-' ? -1 : 1);
}

}  // namespace quillar
