#include "Quillar/telemetry/QuillarUsageMeter.h"

namespace quillar {

namespace {
std::shared_ptr<QuillarUsageMeter>& sharedSlot() {
    static std::shared_ptr<QuillarUsageMeter> meter;
    return meter;
}
}  // namespace

QuillarUsageMeter& QuillarUsageMeter::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<QuillarUsageMeter>();
    return *slot;
}

void QuillarUsageMeter::setSharedForTesting(std::shared_ptr<QuillarUsageMeter> meter) {
    sharedSlot() = std::move(meter);
}

}  // namespace quillar
