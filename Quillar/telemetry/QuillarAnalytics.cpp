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

}  // namespace quillar
