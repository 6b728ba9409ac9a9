#pragma once
// Fetches the update policy at most every six hours, keeps the last body that parsed in the user defaults, and
// draws the update decision for the running application from that cache.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "Platform/net/DataRequest.h"
#include "Quillar/app/AppUpdatePolicy.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

namespace platform {
class Defaults;
}

struct AppUpdateChecker {
    static constexpr const char* bodyKey = "lexomir.appUpdate.body";
    static constexpr const char* bodyAtKey = "lexomir.appUpdate.bodyAt";
    static constexpr const char* checkedAtKey = "lexomir.appUpdate.checkedAt";
    static constexpr double timeoutSeconds = 15;
    static constexpr std::size_t maximumBodyBytes = 1 << 20;
    static constexpr std::chrono::seconds checkInterval{21600};

    // Sends a request and waits for its answer; throws NetworkError. The default is DataRequest.
    using Session = std::function<platform::DataResponse(const platform::HTTPRequest&,
                                                         const platform::DataRequestOptions&, std::stop_token)>;

    std::string endpoint;
    Session session;
    platform::Defaults* defaults = nullptr;
    // Tests talk to a server on 127.0.0.1 over plain http; everything else is https only.
    bool allowsLoopbackHTTP = false;

    // The account server's "api/app-update".
    static const std::string& defaultEndpoint();
    // Over the default endpoint, the shared request and the standard defaults.
    static AppUpdateChecker standard();

    std::optional<AppUpdateInfo> cachedInfo() const;
    std::optional<TimePoint> cachedPolicyDate() const;
    std::optional<TimePoint> lastCheckDate() const;
    AppUpdatePolicy::Decision decision(const std::string& version, std::int64_t build) const;

    // Fetches when the last check is absent, six hours or more ago, or in the future (the clock was set back).
    void refreshIfDue(TimePoint now, std::stop_token stop = {}) const;
    // Records the check, requests the policy and stores a body that parses. Never fails: a transport error, a
    // status other than 200, a body that does not parse or is too long, or a stop leaves the cache as it was.
    void fetch(TimePoint now, std::stop_token stop = {}) const;

    // "zozudu-macos/<version> (<build>)".
    static std::string clientHeader();
};

}  // namespace quillar
