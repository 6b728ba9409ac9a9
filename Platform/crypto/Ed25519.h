#pragma once
// Ed25519 signatures (detached): checking a signature against a public key.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillar::platform {

using Ed25519PublicKey = std::array<std::uint8_t, 32>;

// A key written as base64 (44 characters) or hexadecimal (64 digits), white space around it ignored; none for
// anything that is not exactly 32 bytes.
std::optional<Ed25519PublicKey> parseEd25519PublicKey(std::string_view text);

// True only when signature (64 bytes) is a valid signature of message under key.
bool verifyEd25519(const Ed25519PublicKey& key, std::string_view message, std::string_view signature);

}  // namespace quillar::platform
