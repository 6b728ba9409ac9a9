#pragma once
// Where the transfer session sends its usage signals and crash-reporter messages. By default they go to the
// analytics and crash-report clients (QuillarAnalytics, CrashReporting), which apply the consent gates and shared
// dimensions; tests install their own.
#include <map>
#include <memory>
#include <string>

namespace quillar {

class TransferTelemetry {
public:
    using Parameters = std::map<std::string, std::string>;
    virtual ~TransferTelemetry() = default;
    // "Transfer.finished" with kind, outcome, process and state.
    virtual void transferFinished(const Parameters& parameters) = 0;
    // "Transfer.notified" with kind, succeeded and result.
    virtual void transferNotified(const std::string& kind, bool succeeded, const std::string& result) = 0;
    // A crash-reporter message at warning level; each tag is sent as "quillar." + key.
    virtual void captureWarning(const std::string& message, const Parameters& tags) = 0;

    static std::shared_ptr<TransferTelemetry> current();
    static void setCurrent(std::shared_ptr<TransferTelemetry> telemetry);
};

}  // namespace quillar
