#include "Quillar/annotations/document/RemotePullDistrust.h"

namespace quillar {

std::optional<RemotePullDistrust> RemotePullDistrust::assess(const std::set<std::string>& acknowledged,
                                                             const std::set<std::string>& pulled) {
    if (acknowledged.empty()) return std::nullopt;
    std::int64_t present = 0;
    for (const auto& key : acknowledged) present += pulled.contains(key) ? 1 : 0;
    const auto known = std::int64_t(acknowledged.size());
    const std::int64_t missing = known - present;
    if (missing == 0) return std::nullopt;
    if (pulled.empty()) return emptyPull(known);
    if (known >= 3 && double(missing) / double(known) > 0.5) return suddenDrop(known, present);
    return std::nullopt;
}

std::string RemotePullDistrust::reasonCode() const {
    if (kind == Case::emptyPull) return "empty_pull(known: " + std::to_string(known) + ")";
    return "truncated_pull(" + std::to_string(present) + "/" + std::to_string(known) + ")";
}

}  // namespace quillar
