#pragma once
// Version texts: comparing them, and the running application's version and build.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

// -1 when a is lower, 0 when equal, 1 when a is higher. Both texts are trimmed of white space (tab and space
// separators) and split at "."; empty parts are dropped; a part that is not a whole decimal integer with an
// optional sign, or that does not fit 64 bits, counts as 0; a missing position counts as 0.
int compareVersions(std::string_view a, std::string_view b);

// A whole decimal integer with an optional sign that fits 64 bits; none for anything else.
std::optional<std::int64_t> parseWholeInteger(std::string_view text);

// The application's version, or "0" when the build gives none.
std::string appShortVersion();
// The application's build number; 0 when it is missing, empty or not a whole integer within 64 bits.
std::int64_t appBuildNumber();
// The rules behind the two, for given configured texts.
std::string shortVersionFrom(const char* configured);
std::int64_t buildNumberFrom(const char* configured);

}  // namespace quillar
