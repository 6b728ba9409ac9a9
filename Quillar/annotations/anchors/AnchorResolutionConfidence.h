#pragma once
// How an anchor found its block again, best first. Orders by the raw value (exactBlock highest).
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillar {

enum class AnchorResolutionConfidence : std::int64_t {
    quoteInDocument = 1,
    quoteInSection = 2,
    fingerprint = 3,
    exactBlock = 4,
};

constexpr std::int64_t rawValue(AnchorResolutionConfidence confidence) {
    return static_cast<std::int64_t>(confidence);
}
// 1 to 4; nothing otherwise.
std::optional<AnchorResolutionConfidence> anchorResolutionConfidence(std::int64_t raw);
// "exactBlock", "fingerprint", "quoteInSection", "quoteInDocument".
std::string_view name(AnchorResolutionConfidence confidence);

}  // namespace quillar
