#include <atomic>

#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

std::atomic<bool> coldStartSent{false};

}  // namespace

void QuillarAnalytics::trackFeatureUsed(const std::string& feature, const std::optional<std::string>& via,
                                        const std::optional<std::string>& surface) {
    AnalyticsParameters parameters{{"feature", feature}};
    if (via) parameters["via"] = *via;
    if (surface) parameters["surface"] = *surface;
    trackSignal("Feature.used", std::move(parameters));
}

void QuillarAnalytics::trackColdStart(std::int64_t milliseconds) {
    if (coldStartSent.exchange(true)) return;
    trackSignal("Perf.coldStart", {{"duration", durationBucket(milliseconds)}});
}

void QuillarAnalytics::resetColdStartForTesting() { coldStartSent.store(false); }

}  // namespace quillar
