#pragma once
// Message digests of byte strings, on OpenSSL 3.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillar::platform {

using SHA256Digest = std::array<std::uint8_t, 32>;
using SHA1Digest = std::array<std::uint8_t, 20>;
using MD5Digest = std::array<std::uint8_t, 16>;

SHA256Digest sha256(std::string_view bytes);
SHA1Digest sha1(std::string_view bytes);
// MD5 only where a peer names files by it (the Zozudu file hash); never for security.
MD5Digest md5(std::string_view bytes);

// Each byte as two lower-case hexadecimal digits, in order.
std::string lowercaseHex(const std::uint8_t* bytes, std::size_t count);
// The MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);

}  // namespace quillar::platform
