// The sync signals and how a failed round's error becomes their reason and status.
#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/papers/RequestErrorClassification.h"
#include "Quillar/sync/webdav/WebDAVError.h"
#include "Quillar/sync/webdav/WebDAVNotConfigured.h"
#include "Quillar/sync/webdav/WebDAVNotVerified.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar {

namespace {

using Reason = QuillarAnalytics::FailureReason;
using Status = QuillarAnalytics::SyncFailureStatus;

Reason zozuduReason(const ZozuduAPIError& error) {
    using Code = ZozuduAPIError::Code;
    switch (error.code()) {
        case Code::httpError:
            return error.statusCode() == 401 || error.statusCode() == 403 ? Reason::auth : Reason::unknown;
        case Code::forbidden:
        case Code::storageQuotaExceeded:
            return Reason::rejected;
        case Code::networkError:
            return classifyRequestError(error.underlying()) == RequestErrorClass::cancelled ? Reason::cancelled
                                                                                            : Reason::network;
        case Code::authRequired:
            return Reason::auth;
        case Code::keychainLocked:
            return Reason::network;
        default:
            return Reason::unknown;
    }
}

Reason networkReason(int code) {
    if (code == -1013 || code == -1012) return Reason::auth;
    if (code == platform::NetworkError::cancelled) return Reason::cancelled;
    return Reason::network;
}

// The lower-cased name of the type being handled, for errors of no known kind.
std::string currentErrorTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return {};
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type->name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

Reason foreignReason() {
    const auto name = currentErrorTypeName();
    for (const char* word : {"auth", "unauthorized", "token"})
        if (name.find(word) != std::string::npos) return Reason::auth;
    return Reason::unknown;
}

std::optional<Status> statusOfNetworkCode(int code) {
    switch (code) {
        case -1009: case -1018: case -1020: return Status::offline;
        case -1001: return Status::timeout;
        case -999: return std::nullopt;
        default: return Status::connection;
    }
}

std::optional<Status> statusOfHTTP(int status) {
    if (status == 409 || status == 412) return Status::conflict;
    if (status == 429) return Status::rateLimited;
    if (status == 503) return Status::unavailable;
    if (status >= 500 && status <= 599) return Status::server;
    if (status >= 400 && status <= 499) return Status::refused;
    return std::nullopt;
}

std::optional<Status> zozuduStatus(const ZozuduAPIError& error) {
    using Code = ZozuduAPIError::Code;
    switch (error.code()) {
        case Code::httpError: return statusOfHTTP(error.statusCode());
        case Code::decodingError: return Status::decode;
        case Code::forbidden:
        case Code::storageQuotaExceeded:
        case Code::authRequired:
        case Code::notFound: return Status::refused;
        case Code::rateLimited: return Status::rateLimited;
        case Code::serviceUnavailable: return Status::unavailable;
        case Code::networkError: return QuillarAnalytics::urlFailureStatus(error.underlying());
        case Code::keychainLocked: return Status::locked;
        default: return std::nullopt;
    }
}

}  // namespace

std::string QuillarAnalytics::rawValue(FailureReason reason) {
    static const char* const names[] = {"not_configured", "unsigned", "unbound", "network",
                                        "auth",           "cancelled", "rejected", "unknown"};
    return names[static_cast<int>(reason)];
}

std::string QuillarAnalytics::rawValue(SyncFailureStatus status) {
    static const char* const names[] = {"offline", "timeout", "connection", "rate_limited", "unavailable", "server",
                                        "conflict", "refused", "decode",     "locked",       "partial"};
    return names[static_cast<int>(status)];
}

std::string QuillarAnalytics::rawValue(SyncTrigger trigger) {
    static const char* const names[] = {"open", "manual", "background", "leave", "retry", "edit"};
    return names[static_cast<int>(trigger)];
}

std::string QuillarAnalytics::rawValue(SyncScope scope) {
    static const char* const names[] = {"annotations", "library", "ink"};
    return names[static_cast<int>(scope)];
}

QuillarAnalytics::FailureReason QuillarAnalytics::syncFailureReason(const std::exception_ptr& error) {
    if (!error) return Reason::unknown;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return Reason::cancelled;
    } catch (const WebDAVError& webDAV) {
        return webDAVFailureReason(webDAV);
    } catch (const WebDAVNotVerified& notVerified) {
        const auto& checkError = notVerified.result().error;
        return checkError ? webDAVFailureReason(*checkError) : Reason::notConfigured;
    } catch (const WebDAVNotConfigured&) {
        return Reason::notConfigured;
    } catch (const ZozuduAPIError& zozudu) {
        return zozuduReason(zozudu);
    } catch (const platform::NetworkError& network) {
        return networkReason(network.code());
    } catch (...) {
        return foreignReason();
    }
}

std::optional<QuillarAnalytics::SyncFailureStatus> QuillarAnalytics::syncFailureStatus(
    const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ZozuduAPIError& zozudu) {
        return zozuduStatus(zozudu);
    } catch (const platform::NetworkError& network) {
        return statusOfNetworkCode(network.code());
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QuillarAnalytics::SyncFailureStatus> QuillarAnalytics::urlFailureStatus(const std::exception_ptr& error) {
    if (!error) return Status::connection;
    try {
        std::rethrow_exception(error);
    } catch (const platform::NetworkError& network) {
        return statusOfNetworkCode(network.code());
    } catch (...) {
        return Status::connection;
    }
}

std::string QuillarAnalytics::countBucket(std::int64_t count) {
    if (count <= 0) return "0";
    if (count <= 5) return "1-5";
    if (count <= 20) return "6-20";
    if (count <= 100) return "21-100";
    return "100+";
}

void QuillarAnalytics::trackSyncSucceeded(SyncScope scope, std::optional<SyncTrigger> trigger, std::int64_t pulled,
                                          std::int64_t pushed, std::int64_t conflicts, std::int64_t pending) {
    AnalyticsParameters parameters{{"scope", rawValue(scope)},
                                   {"pulled", countBucket(pulled)},
                                   {"pushed", countBucket(pushed)},
                                   {"conflicts", countBucket(conflicts)},
                                   {"pending", countBucket(pending)}};
    if (trigger) parameters.emplace("trigger", rawValue(*trigger));
    trackSignal("Sync.succeeded", std::move(parameters));
}

void QuillarAnalytics::trackSyncFailed(FailureReason reason, SyncScope scope, std::optional<SyncTrigger> trigger,
                                       std::optional<SyncFailureStatus> status) {
    AnalyticsParameters parameters{{"reason", rawValue(reason)}, {"scope", rawValue(scope)}};
    if (trigger) parameters.emplace("trigger", rawValue(*trigger));
    if (status) parameters.emplace("status", rawValue(*status));
    trackSignal("Sync.failed", std::move(parameters));
}

}  // namespace quillar
