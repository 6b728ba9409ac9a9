// Signals sent at most once per paper and run, and the WebDAV hint's answer.
#include <mutex>
#include <set>

#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

struct OnceRegistry {
    std::mutex lock;
    std::set<std::string> claimed;
};

OnceRegistry& onceRegistry() {
    static OnceRegistry registry;
    return registry;
}

}  // namespace

bool QuillarAnalytics::claimOnce(const std::string& key) {
    OnceRegistry& registry = onceRegistry();
    std::lock_guard guard(registry.lock);
    return registry.claimed.insert(key).second;
}

void QuillarAnalytics::trackOpenFailed(OpenFailureReason reason, std::optional<ReaderVia> via) {
    AnalyticsParameters parameters{{"reason", rawValue(reason)}};
    if (via) parameters["via"] = rawValue(*via);
    trackSignal("Paper.openFailed", std::move(parameters));
}

void QuillarAnalytics::reportOpenFailureOnce(const std::string& fileId, OpenFailureReason reason,
                                             std::optional<ReaderVia> via) {
    if (!claimOnce("Paper.openFailed." + fileId)) return;
    trackOpenFailed(reason, via);
}

void QuillarAnalytics::trackWebDAVHinted(bool tapped, bool banner) {
    AnalyticsParameters parameters{{"tapped", tapped ? "1" : "0"}};
    if (banner) parameters["from"] = "banner";
    trackSignal("WebDAV.hinted", std::move(parameters));
}

}  // namespace quillar
