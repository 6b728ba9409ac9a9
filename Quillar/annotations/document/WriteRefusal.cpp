#include "Quillar/annotations/document/WriteRefusal.h"

namespace quillar {

std::optional<WriteRefusal> WriteRefusal::assess(const std::optional<std::pair<std::int64_t, std::int64_t>>& stored,
                                                 std::int64_t newTotal) {
    if (!stored) return unreadable();  // fail closed: what cannot be read may still be recovered
    const auto [storedTotal, storedLive] = *stored;
    if (newTotal == 0 && storedTotal >= 1) return emptyOverwrite(storedLive);
    const std::int64_t drop = storedTotal - newTotal;
    if (storedTotal >= 4 && drop >= 1 && double(drop) / double(storedTotal) > 0.5)
        return suddenDrop(storedTotal, newTotal);
    return std::nullopt;
}

std::string WriteRefusal::reasonCode() const {
    switch (kind) {
        case Case::emptyOverwrite: return "empty_overwrite";
        case Case::suddenDrop: return "sudden_drop";
        case Case::unreadable: return "unreadable";
    }
    return "unreadable";
}

}  // namespace quillar
