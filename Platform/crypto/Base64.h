#pragma once
// Base64 text of bytes (the standard alphabet with "=" padding), and its strict reading.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar::platform {

std::string base64Encoded(const std::vector<std::uint8_t>& bytes);
// None unless the text is whole padded Base64 (a length that is a multiple of 4, only the alphabet, "=" only at the
// end); no white space is skipped.
std::optional<std::vector<std::uint8_t>> base64Decoded(std::string_view text);

}  // namespace quillar::platform
