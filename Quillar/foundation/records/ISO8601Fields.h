#pragma once
// Pieces shared by the strict ISO 8601 readers: fixed-width decimal fields and the zone suffix.
#include <cstddef>
#include <optional>
#include <string_view>

namespace quillar {

// The value of `count` decimal digits at `at`, or -1 when the text is shorter or holds another character there.
int iso8601Digits(std::string_view text, std::size_t at, std::size_t count);

// The offset east of UTC a zone suffix gives, in seconds: "Z" is 0, "+hh:mm" and "-hh:mm" their signed offset;
// none for anything else.
std::optional<long> iso8601ZoneOffsetSeconds(std::string_view zone);

}  // namespace quillar
