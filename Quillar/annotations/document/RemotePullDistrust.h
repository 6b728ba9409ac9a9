#pragma once
// Why a pull from the remote library is not trusted to delete anything: it holds none of the remote annotations
// this paper has acknowledged, or fewer than half of them.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace quillar {

struct RemotePullDistrust {
    enum class Case { emptyPull, suddenDrop };

    Case kind = Case::emptyPull;
    std::int64_t known = 0;    // acknowledged remote keys
    std::int64_t present = 0;  // suddenDrop: how many of them the pull still holds

    static RemotePullDistrust emptyPull(std::int64_t known) { return {Case::emptyPull, known, 0}; }
    static RemotePullDistrust suddenDrop(std::int64_t known, std::int64_t present) {
        return {Case::suddenDrop, known, present};
    }

    // The trust check of a pull: none when nothing was acknowledged or nothing acknowledged is missing; an empty
    // pull while keys are missing; from three acknowledged keys, more than half of them missing.
    static std::optional<RemotePullDistrust> assess(const std::set<std::string>& acknowledged,
                                                    const std::set<std::string>& pulled);

    // "empty_pull(known: <n>)" or "truncated_pull(<present>/<known>)", plain decimals.
    std::string reasonCode() const;

    bool operator==(const RemotePullDistrust&) const = default;
};

}  // namespace quillar
