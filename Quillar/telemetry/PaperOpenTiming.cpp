#include "Quillar/telemetry/PaperOpenTiming.h"

#include <map>
#include <mutex>

#include "Quillar/foundation/concurrency/SystemUptime.h"

namespace quillar {

namespace {

struct Table {
    std::mutex lock;
    std::map<std::string, PaperOpenTiming::Start> starts;
};

Table& table() {
    static Table shared;
    return shared;
}

}  // namespace

void PaperOpenTiming::markOpenStarted(std::optional<QuillarAnalytics::ReaderVia> via, const std::string& fileId) {
    if (!via || fileId.empty()) return;
    const Start start{*via, SystemUptime::shared().seconds()};
    auto& t = table();
    std::lock_guard guard(t.lock);
    t.starts[fileId] = start;
}

std::optional<PaperOpenTiming::Start> PaperOpenTiming::openStarted(const std::string& fileId) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto found = t.starts.find(fileId);
    if (found == t.starts.end()) return std::nullopt;
    return found->second;
}

void PaperOpenTiming::resetForTesting() {
    auto& t = table();
    std::lock_guard guard(t.lock);
    t.starts.clear();
}

}  // namespace quillar
