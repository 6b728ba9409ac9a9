#pragma once
// The two in-app link forms of reading text, made and read without any toolkit so that the reading model stays
// free of one: "quillar-figure://block?id=…[&at=N]" (a reading block, and a character offset in it when above 0)
// and "quillar-citation://marker?label=…" (a reference entry by its citation label). Query values are
// percent-encoded from UTF-8, every byte outside the unreserved set; schemes are compared exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillar::ReadingLinkURL {

inline constexpr std::string_view figureScheme = "quillar-figure";
inline constexpr std::string_view citationScheme = "quillar-citation";

std::string figureURL(std::string_view blockID, std::int64_t characterIndex);
// The first "id" item of a figure URL; none for another scheme, a URL that does not parse, or no such item.
std::optional<std::string> figureBlockID(std::string_view url);
// The first "at" item of a figure URL as a decimal integer with an optional sign; 0 when absent, not a number,
// out of range or not above 0.
std::int64_t figureCharacterIndex(std::string_view url);

std::string citationURL(std::string_view label);
// The first "label" item of a citation URL; none otherwise.
std::optional<std::string> citationLabel(std::string_view url);

// Every byte of the UTF-8 text outside A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%XX".
std::string percentEncoded(std::string_view text);
// None when a "%" is not followed by two hexadecimal digits.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace quillar::ReadingLinkURL
