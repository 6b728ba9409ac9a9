#include "Quillar/library/panels/SidebarSignInRules.h"

#include <algorithm>

namespace quillar {

std::optional<SignInFailureNotice> signInNotice(std::optional<QuillarAnalytics::FailureReason> outcome) {
    using Reason = QuillarAnalytics::FailureReason;
    if (!outcome || *outcome == Reason::cancelled) return std::nullopt;
    return *outcome == Reason::network ? SignInFailureNotice::network : SignInFailureNotice::other;
}

bool sampleCollectionsVisible(const std::vector<RemoteCollection>& collections,
                              const std::vector<RemoteDocument>& documents) {
    if (collections.empty()) return false;
    return std::ranges::any_of(documents, [](const RemoteDocument& d) { return d.id.starts_with("sample-"); });
}

}  // namespace quillar
