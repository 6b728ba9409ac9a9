#include "Quillar/telemetry/QuillarAnalytics.h"

#include "Quillar/telemetry/InstalledService.h"

namespace quillar {

namespace {

InstalledService<AnalyticsService, InactiveAnalyticsService> installed;

std::shared_ptr<AnalyticsService> current() { return installed.current(); }

void sendIfEnabled(const std::string& signal, AnalyticsParameters parameters) {
    auto service = current();
    if (!service->isStarted() || !service->isSendingAllowed()) return;
    service->send(signal, QuillarAnalytics::addSharedDimensions(signal, std::move(parameters)));
}

}  // namespace

void AnalyticsService::install(std::shared_ptr<AnalyticsService> service) { installed.install(std::move(service)); }

void QuillarAnalytics::trackSettingChanged(const std::string& setting, const std::string& value) {
    sendIfEnabled("Settings.changed", {{"key", setting}, {"value", value}});
}

bool QuillarAnalytics::isSendingAllowed() { return current()->isSendingAllowed(); }

bool QuillarAnalytics::isEnabled() {
    auto service = current();
    return service->isStarted() && service->isSendingAllowed();
}

AnalyticsParameters QuillarAnalytics::addSharedDimensions(const std::string&, AnalyticsParameters parameters) {
    for (auto& [name, value] : current()->sharedDimensions()) parameters.emplace(name, value);
    return parameters;
}

void QuillarAnalytics::trackTransferFinished(const AnalyticsParameters& parameters) {
    sendIfEnabled("Transfer.finished", parameters);
}

void QuillarAnalytics::trackTransferNotified(const std::string& kind, bool succeeded, const std::string& result) {
    sendIfEnabled("Transfer.notified", {{"kind", kind}, {"succeeded", succeeded ? "yes" : "no"}, {"result", result}});
}

void QuillarAnalytics::trackValue(const std::string& signal, const AnalyticsParameters& parameters, double value) {
    auto service = current();
    if (!service->isStarted() || !service->isSendingAllowed()) return;
    service->send(signal, QuillarAnalytics::addSharedDimensions(signal, parameters), value);
}

void QuillarAnalytics::trackSignal(const std::string& signal, AnalyticsParameters parameters) {
    sendIfEnabled(signal, std::move(parameters));
}

std::string QuillarAnalytics::smallCountBucket(std::int64_t count) {
    if (count <= 0) return "0";
    if (count <= 5) return "1-5";
    if (count <= 10) return "6-10";
    if (count <= 20) return "11-20";
    return "21+";
}

std::string QuillarAnalytics::durationBucket(std::int64_t milliseconds) {
    if (milliseconds < 500) return "<0.5s";
    if (milliseconds < 1000) return "0.5-1s";
    if (milliseconds < 2000) return "1-2s";
    if (milliseconds < 5000) return "2-5s";
    if (milliseconds < 10000) return "5-10s";
    return "10s+";
}

}  // namespace quillar
