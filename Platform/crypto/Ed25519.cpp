#include "Platform/crypto/Ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace quillar::platform {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    auto start = text.find_first_not_of(space);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(space) - start + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Ed25519PublicKey> fromHex(std::string_view text) {
    Ed25519PublicKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        int high = hexValue(text[2 * i]);
        int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        key[i] = std::uint8_t(high * 16 + low);
    }
    return key;
}

std::optional<Ed25519PublicKey> fromBase64(std::string_view text) {
    // 44 characters with one "=" decode to 33 bytes of output, the last being padding.
    if (text.back() != '=' || text[42] == '=') return std::nullopt;
    unsigned char decoded[33];
    if (EVP_DecodeBlock(decoded, reinterpret_cast<const unsigned char*>(text.data()), int(text.size())) != 33) {
        return std::nullopt;
    }
    Ed25519PublicKey key{};
    std::copy(decoded, decoded + 32, key.begin());
    return key;
}

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

std::optional<Ed25519PublicKey> parseEd25519PublicKey(std::string_view text) {
    text = trimmed(text);
    if (text.size() == 64) return fromHex(text);
    if (text.size() == 44) return fromBase64(text);
    return std::nullopt;
}

bool verifyEd25519(const Ed25519PublicKey& key, std::string_view message, std::string_view signature) {
    if (signature.size() != 64) return false;
    std::unique_ptr<EVP_PKEY, KeyDeleter> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!publicKey || !context) return false;
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace quillar::platform
