#include "Platform/desktop/SystemLog.h"

#include <syslog.h>

#include <mutex>

namespace quillar::platform {

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

SystemLog::Sink& replacement() {
    static SystemLog::Sink sink;
    return sink;
}

}  // namespace

void SystemLog::write(const std::string& line) {
    SystemLog::Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = replacement();
    }
    if (sink) {
        sink(line);
        return;
    }
    syslog(LOG_USER | LOG_INFO, "%s", line.c_str());
}

void SystemLog::setSinkForTesting(Sink sink) {
    std::lock_guard lock(sinkMutex());
    replacement() = std::move(sink);
}

}  // namespace quillar::platform
