#include "Quillar/sync/webdav/WebDAVError.h"

#include <cmath>
#include <limits>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

WebDAVError::WebDAVError(Details details) : Error(userText(details, std::nullopt)), details_(std::move(details)) {}

WebDAVError WebDAVError::unreachable(UnreachableReason reason) {
    return WebDAVError(Details{Kind::unreachable, reason});
}
WebDAVError WebDAVError::tls(TLSKind kind) {
    Details details{Kind::tls};
    details.tlsKind = kind;
    return WebDAVError(details);
}
WebDAVError WebDAVError::dirMissing(bool canCreate) {
    Details details{Kind::dirMissing};
    details.canCreate = canCreate;
    return WebDAVError(details);
}
WebDAVError WebDAVError::rateLimited(std::optional<double> retryAfter) {
    Details details{Kind::rateLimited};
    details.retryAfter = retryAfter;
    return WebDAVError(details);
}
WebDAVError WebDAVError::badResponse(int status) {
    Details details{Kind::badResponse};
    details.status = status;
    return WebDAVError(details);
}
WebDAVError WebDAVError::auth() { return WebDAVError(Details{Kind::auth}); }
WebDAVError WebDAVError::forbidden() { return WebDAVError(Details{Kind::forbidden}); }
WebDAVError WebDAVError::notFound() { return WebDAVError(Details{Kind::notFound}); }
WebDAVError WebDAVError::notDAV() { return WebDAVError(Details{Kind::notDAV}); }
WebDAVError WebDAVError::parentMissing() { return WebDAVError(Details{Kind::parentMissing}); }
WebDAVError WebDAVError::insufficientStorage() { return WebDAVError(Details{Kind::insufficientStorage}); }
WebDAVError WebDAVError::tooLarge() { return WebDAVError(Details{Kind::tooLarge}); }
WebDAVError WebDAVError::invalidZip() { return WebDAVError(Details{Kind::invalidZip}); }
WebDAVError WebDAVError::fileNotInZip() { return WebDAVError(Details{Kind::fileNotInZip}); }
WebDAVError WebDAVError::hashMismatch() { return WebDAVError(Details{Kind::hashMismatch}); }

std::string WebDAVError::code() const {
    static const char* const codes[] = {"unreachable",   "tls",       "dir_missing",          "rate_limited",
                                        "bad_response",  "auth",      "forbidden",            "not_found",
                                        "not_dav",       "parent_missing", "insufficient_storage", "too_large",
                                        "invalid_zip",   "file_not_in_zip", "hash_mismatch"};
    return codes[static_cast<int>(details_.kind)];
}

std::string WebDAVError::description() const {
    switch (details_.kind) {
        case Kind::unreachable:
            return code() + " (" + rawValue(details_.reason) + ")";
        case Kind::tls:
            return code() + " (" + rawValue(details_.tlsKind) + ")";
        case Kind::rateLimited: {
            if (!details_.retryAfter) return code();
            // A value too large for whole milliseconds is shown in seconds instead.
            const double ms = *details_.retryAfter * 1000;
            if (!std::isfinite(ms) || ms >= 9.2e18) return code() + " (" + std::to_string(*details_.retryAfter) + " s)";
            return code() + " (" + std::to_string(static_cast<std::int64_t>(ms)) + " ms)";
        }
        case Kind::badResponse:
            return code() + " (HTTP " + std::to_string(details_.status) + ")";
        default:
            return code();
    }
}

std::string WebDAVError::userText(const std::optional<WebDAVServerURL>& server) const {
    return userText(details_, server);
}

std::string WebDAVError::userText(const Details& details, const std::optional<WebDAVServerURL>& server) {
    const auto text = [](const char* key) { return L10nCatalog::localizedText(key); };
    const auto formatted = [](const char* key, std::string argument) {
        return L10nCatalog::formattedText(key, {std::move(argument)});
    };
    switch (details.kind) {
        case Kind::unreachable:
            return formatted("webdav.error.unreachable", server ? server->host : "");
        case Kind::tls:
            return text(details.tlsKind == TLSKind::cleartext ? "webdav.error.cleartext" : "webdav.error.tls");
        case Kind::dirMissing:
            return text("webdav.error.dir_missing");
        case Kind::rateLimited:
            return text("webdav.error.rate_limited");
        case Kind::badResponse:
            return text("webdav.error.bad_response");
        case Kind::auth:
            switch (server ? server->kind : WebDAVServerKind::other) {
                case WebDAVServerKind::nextcloud: return text("webdav.error.auth.nextcloud");
                case WebDAVServerKind::infinicloud: return text("webdav.error.auth.infinicloud");
                case WebDAVServerKind::jianguoyun: return text("webdav.error.auth.jianguoyun");
                default: return text("webdav.error.auth");
            }
        case Kind::forbidden:
            return formatted("webdav.error.forbidden",
                             server ? percentDecodedForDisplay(server->resolvedURL("zozudu/")) : "zozudu/");
        case Kind::notFound:
            return text("webdav.error.not_on_server");
        case Kind::notDAV:
            return formatted("webdav.error.not_dav", server ? percentDecodedForDisplay(server->baseURL) : "");
        case Kind::parentMissing:
            return text("webdav.error.parent_missing");
        case Kind::insufficientStorage:
            return text("webdav.error.insufficient_storage");
        case Kind::tooLarge:
            return text("webdav.error.too_large");
        case Kind::invalidZip:
        case Kind::fileNotInZip:
            return text("webdav.error.invalid_zip");
        case Kind::hashMismatch:
            return text("webdav.error.hash_mismatch");
    }
    return text("webdav.error.bad_response");
}

std::string WebDAVError::rawValue(UnreachableReason reason) {
    static const char* const values[] = {"no_host", "refused", "timeout", "dropped"};
    return values[static_cast<int>(reason)];
}

std::string WebDAVError::rawValue(TLSKind kind) {
    static const char* const values[] = {"untrusted", "expired", "hostname", "handshake", "cleartext"};
    return values[static_cast<int>(kind)];
}

std::optional<WebDAVError::UnreachableReason> WebDAVError::unreachableReason(const std::string& raw) {
    for (auto reason : {UnreachableReason::noHost, UnreachableReason::refused, UnreachableReason::timeout,
                        UnreachableReason::dropped})
        if (rawValue(reason) == raw) return reason;
    return std::nullopt;
}

std::optional<WebDAVError::TLSKind> WebDAVError::tlsKind(const std::string& raw) {
    for (auto kind : {TLSKind::untrusted, TLSKind::expired, TLSKind::hostname, TLSKind::handshake, TLSKind::cleartext})
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

bool WebDAVError::operator==(const WebDAVError& other) const {
    const auto& a = details_;
    const auto& b = other.details_;
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::unreachable: return a.reason == b.reason;
        case Kind::tls: return a.tlsKind == b.tlsKind;
        case Kind::dirMissing: return a.canCreate == b.canCreate;
        case Kind::rateLimited: return a.retryAfter == b.retryAfter;
        case Kind::badResponse: return a.status == b.status;
        default: return true;
    }
}

}  // namespace quillar
