#include "Quillar/app/AppUpdateChecker.h"

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/AppVersion.h"
#include "Quillar/zozudu/AccountServerBaseURL.h"

namespace quillar {

const std::string& AppUpdateChecker::defaultEndpoint() {
    static const std::string endpoint = accountServerBaseURL() + "api/app-update";
    return endpoint;
}

AppUpdateChecker AppUpdateChecker::standard() {
    return AppUpdateChecker{defaultEndpoint(), &platform::DataRequest::perform, &platform::Defaults::standard()};
}

std::string AppUpdateChecker::clientHeader() {
    return std::string(AppUpdatePolicy::platformKey) + "/" + appShortVersion() + " (" +
           std::to_string(appBuildNumber()) + ")";
}

std::optional<AppUpdateInfo> AppUpdateChecker::cachedInfo() const {
    auto body = defaults->dataForKey(bodyKey);
    if (!body) return std::nullopt;
    try {
        return AppUpdatePolicy::parse(std::string_view(reinterpret_cast<const char*>(body->bytes.data()),
                                                       body->bytes.size()));
    } catch (const AppUpdatePolicy::ParseError&) {
        return std::nullopt;
    }
}

std::optional<TimePoint> AppUpdateChecker::cachedPolicyDate() const { return defaults->dateForKey(bodyAtKey); }
std::optional<TimePoint> AppUpdateChecker::lastCheckDate() const { return defaults->dateForKey(checkedAtKey); }

AppUpdatePolicy::Decision AppUpdateChecker::decision(const std::string& version, std::int64_t build) const {
    auto info = cachedInfo();
    if (!info) return AppUpdatePolicy::Decision::none();
    using Kind = AppUpdatePolicy::Kind;
    auto target = info->latestVersion ? info->latestVersion : info->minimumVersion;
    const bool required = (info->minimumVersion && compareVersions(version, *info->minimumVersion) < 0) ||
                          (info->minimumBuild && build < *info->minimumBuild);
    const bool recommended = (info->latestVersion && compareVersions(version, *info->latestVersion) < 0) ||
                             (info->latestBuild && build < *info->latestBuild);
    if (!required && !recommended) return AppUpdatePolicy::Decision::none();
    return AppUpdatePolicy::Decision{required ? Kind::required : Kind::recommended, target, info->url};
}

void AppUpdateChecker::refreshIfDue(TimePoint now, std::stop_token stop) const {
    auto last = lastCheckDate();
    if (!last || now - *last >= checkInterval || now < *last) fetch(now, stop);
}

void AppUpdateChecker::fetch(TimePoint now, std::stop_token stop) const {
    platform::HTTPRequest request(endpoint);
    request.headers.set("Accept", "application/json");
    request.headers.set("X-Quillar-Client", clientHeader());
    defaults->setDate(checkedAtKey, now);
    platform::DataRequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maximumBodyBytes = maximumBodyBytes;
    options.allowsLoopbackHTTP = allowsLoopbackHTTP;
    platform::DataResponse response;
    try {
        response = session(request, options, stop);
    } catch (const platform::NetworkError&) {
        return;
    }
    if (response.response.statusCode != 200 || stop.stop_requested()) return;
    try {
        AppUpdatePolicy::parse(response.body);
    } catch (const AppUpdatePolicy::ParseError&) {
        return;
    }
    defaults->set(bodyKey, platform::PropertyData{{response.body.begin(), response.body.end()}});
    defaults->setDate(bodyAtKey, now);
}

}  // namespace quillar
