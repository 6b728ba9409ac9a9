#include "Quillar/reader/ReaderScreenHost.h"

#include <mutex>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

namespace {

std::mutex sharedLock;

std::shared_ptr<ReaderScreenHost>& sharedHost() {
    static std::shared_ptr<ReaderScreenHost> host = std::make_shared<ReaderScreenHost>();
    return host;
}

}  // namespace

void ReaderScreenHost::routeAppended(int depth) {
    DiagnosticsLog::append("nav", "reader screen unavailable · route appended (depth=" + std::to_string(depth) + ")");
}

std::shared_ptr<ReaderScreenHost> ReaderScreenHost::shared() {
    std::lock_guard guard(sharedLock);
    return sharedHost();
}

void ReaderScreenHost::setShared(std::shared_ptr<ReaderScreenHost> host) {
    std::lock_guard guard(sharedLock);
    sharedHost() = host ? std::move(host) : std::make_shared<ReaderScreenHost>();
}

}  // namespace quillar
