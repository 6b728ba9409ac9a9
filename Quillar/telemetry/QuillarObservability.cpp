#include "Quillar/telemetry/QuillarObservability.h"

#include <atomic>

namespace quillar {

namespace {

std::atomic<bool> started{false};

}  // namespace

void QuillarObservability::start() { started.store(true); }

bool QuillarObservability::hasStarted() { return started.load(); }

}  // namespace quillar
