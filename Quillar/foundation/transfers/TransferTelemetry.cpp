#include "Quillar/foundation/transfers/TransferTelemetry.h"

#include "Quillar/telemetry/CrashReporting.h"
#include "Quillar/telemetry/InstalledService.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

// Hands the signals to the analytics and crash-report clients, which apply consent and shared dimensions.
class ForwardingTransferTelemetry final : public TransferTelemetry {
public:
    void transferFinished(const Parameters& parameters) override { QuillarAnalytics::trackTransferFinished(parameters); }
    void transferNotified(const std::string& kind, bool succeeded, const std::string& result) override {
        QuillarAnalytics::trackTransferNotified(kind, succeeded, result);
    }
    void captureWarning(const std::string& message, const Parameters& tags) override {
        CrashReporting::captureWarning(message, tags);
    }
};

InstalledService<TransferTelemetry, ForwardingTransferTelemetry> installed;

}  // namespace

std::shared_ptr<TransferTelemetry> TransferTelemetry::current() { return installed.current(); }

void TransferTelemetry::setCurrent(std::shared_ptr<TransferTelemetry> telemetry) {
    installed.install(std::move(telemetry));
}

}  // namespace quillar
