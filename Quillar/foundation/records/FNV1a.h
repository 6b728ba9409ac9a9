#pragma once
// The 64-bit FNV-1a hash of a text's UTF-8 bytes. Unlike `Hasher`, which is seeded per process, its values are
// the same in every run and on every machine, so sets of them may be compared across runs and block fingerprints
// may be stored.
#include <cstdint>
#include <string_view>

namespace quillar {

inline constexpr std::uint64_t fnv1a64OffsetBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t fnv1a64Prime = 0x100000001b3ull;

constexpr std::uint64_t fnv1a64(std::string_view utf8) {
    std::uint64_t hash = fnv1a64OffsetBasis;
    for (char byte : utf8) {
        hash ^= std::uint64_t(static_cast<unsigned char>(byte));
        hash *= fnv1a64Prime;
    }
    return hash;
}

// The same hash of a UTF-16 text, taken over its UTF-8 form without building it; an unpaired surrogate counts as
// U+FFFD, as the UTF-8 conversion writes it.
constexpr std::uint64_t fnv1a64(std::u16string_view utf16) {
    std::uint64_t hash = fnv1a64OffsetBasis;
    auto feed = [&hash](std::uint32_t byte) {
        hash ^= byte;
        hash *= fnv1a64Prime;
    };
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        std::uint32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (std::uint32_t(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            feed(c);
        } else if (c < 0x800) {
            feed(0xC0 | (c >> 6));
            feed(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            feed(0xE0 | (c >> 12));
            feed(0x80 | ((c >> 6) & 0x3F));
            feed(0x80 | (c & 0x3F));
        } else {
            feed(0xF0 | (c >> 18));
            feed(0x80 | ((c >> 12) & 0x3F));
            feed(0x80 | ((c >> 6) & 0x3F));
            feed(0x80 | (c & 0x3F));
        }
    }
    return hash;
}

}  // namespace quillar
