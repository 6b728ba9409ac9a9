#include "Quillar/ink/storage/InkSidecar.h"

#include <charconv>
#include <limits>

namespace quillar {

InkSidecar::InkSidecar(std::string fileId, std::optional<std::string> documentId, TimePoint now)
    : fileId(std::move(fileId)), updatedAt(now), documentId(std::move(documentId)) {}

std::string InkSidecar::pageKey(std::int64_t page) { return std::to_string(page); }

std::optional<std::int64_t> InkSidecar::pageNumber(std::string_view key) {
    std::string_view digits = key;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    constexpr std::uint64_t largest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > largest + 1) return std::nullopt;
        return magnitude == largest + 1 ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
    }
    if (magnitude > largest) return std::nullopt;
    return std::int64_t(magnitude);
}

}  // namespace quillar
