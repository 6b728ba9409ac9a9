#include "Quillar/foundation/TransferTelemetry.h"

#include <mutex>

namespace quillar {

namespace {

class SilentTransferTelemetry final : public TransferTelemetry {
public:
    void transferFinished(const Parameters&) override {}
    void transferNotified(const std::string&, bool, const std::string&) override {}
    void captureWarning(const std::string&, const Parameters&) override {}
};

std::mutex telemetryMutex;
std::shared_ptr<TransferTelemetry> installed;

}  // namespace

std::shared_ptr<TransferTelemetry> TransferTelemetry::current() {
    std::lock_guard lock(telemetryMutex);
    if (!installed) installed = std::make_shared<SilentTransferTelemetry>();
    return installed;
}

void TransferTelemetry::setCurrent(std::shared_ptr<TransferTelemetry> telemetry) {
    std::lock_guard lock(telemetryMutex);
    installed = std::move(telemetry);
}

}  // namespace quillar
