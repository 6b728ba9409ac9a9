#include "Platform/crypto/Digest.h"

#include <openssl/evp.h>

#include <memory>
#include <new>

namespace quillar::platform {

namespace {

// The one-shot EVP call; it fails only when the library cannot allocate, which is treated like any allocation
// failure.
template <std::size_t N>
std::array<std::uint8_t, N> digest(const EVP_MD* type, std::string_view bytes) {
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, type, nullptr) != 1 || length != N)
        throw std::bad_alloc();
    return out;
}

}  // namespace

SHA256Digest sha256(std::string_view bytes) { return digest<32>(EVP_sha256(), bytes); }

SHA1Digest sha1(std::string_view bytes) { return digest<20>(EVP_sha1(), bytes); }

MD5Digest md5(std::string_view bytes) { return digest<16>(EVP_md5(), bytes); }

std::string lowercaseHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

std::string md5Hex(std::string_view bytes) {
    const auto sum = md5(bytes);
    return lowercaseHex(sum.data(), sum.size());
}

}  // namespace quillar::platform
