#include "Quillar/library/panels/SidebarSignInRules.h"

#include <algorithm>

namespace quillar {

std::optional<SignInFailureNotice> signInNotice(std::optional<QuillarAnalytics::FailureReason> outcome) {
    using Reason = QuillarAnalytics::FailureReason;
    if (!outcome || *outcome == Reason::cancelled) return std::nullopt;
    if (*outcome == Reason::network) return SignInFailureNotice::network;
    if (*outcome == Reason::notConfigured) return SignInFailureNotice::unavailable;
    return SignInFailureNotice::other;
}

const char* signInNoticeKey(SignInFailureNotice notice) {
    switch (notice) {
        case SignInFailureNotice::network: return "library.sign_in.failed.network";
        case SignInFailureNotice::unavailable: return "library.sign_in.unavailable";
        case SignInFailureNotice::other: break;
    }
    return "library.sign_in.failed";
}

bool sampleCollectionsVisible(const std::vector<RemoteCollection>& collections,
                              const std::vector<RemoteDocument>& documents) {
    if (collections.empty()) return false;
    return std::ranges::any_of(documents, [](const RemoteDocument& d) { return d.id.starts_with("sample-"); });
}

}  // namespace quillar
