// Why opening a library paper failed, and the failed-download signal.
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/sync/webdav/WebDAVError.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

std::string QuillarAnalytics::rawValue(LinkedFileVia via) {
    static const char* const names[] = {"relative", "learned", "suffix", "manual"};
    return names[static_cast<int>(via)];
}

std::string QuillarAnalytics::rawValue(OpenFailureReason reason) {
    static const char* const names[] = {"not_configured", "unsigned", "unbound", "network",   "auth",
                                        "cancelled",      "unknown",  "not_found", "unreadable"};
    return names[static_cast<int>(reason)];
}

QuillarAnalytics::FailureReason QuillarAnalytics::webDAVFailureReason(const WebDAVError& error) {
    using Kind = WebDAVError::Kind;
    switch (error.kind()) {
        case Kind::unreachable:
            return FailureReason::network;
        case Kind::tls:
            return error.tlsKind() == WebDAVError::TLSKind::cleartext ? FailureReason::notConfigured
                                                                       : FailureReason::network;
        case Kind::dirMissing:
        case Kind::notDAV:
        case Kind::parentMissing:
            return FailureReason::notConfigured;
        case Kind::auth:
            return FailureReason::auth;
        case Kind::forbidden:
        case Kind::insufficientStorage:
        case Kind::tooLarge:
            return FailureReason::rejected;
        default:
            return FailureReason::unknown;
    }
}

QuillarAnalytics::OpenFailureReason QuillarAnalytics::openReasonFromSyncReason(FailureReason reason) {
    switch (reason) {
        case FailureReason::notConfigured: return OpenFailureReason::notConfigured;
        case FailureReason::unsigned_: return OpenFailureReason::unsigned_;
        case FailureReason::unbound: return OpenFailureReason::unbound;
        case FailureReason::network: return OpenFailureReason::network;
        case FailureReason::auth: return OpenFailureReason::auth;
        case FailureReason::cancelled: return OpenFailureReason::cancelled;
        default: return OpenFailureReason::unknown;
    }
}

QuillarAnalytics::OpenFailureReason QuillarAnalytics::openFailureReason(const std::exception_ptr& error) {
    using Code = LibraryOpenError::Code;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const LibraryOpenError& open) {
        switch (open.code()) {
            case Code::webDAV:
                return openReasonFromSyncReason(webDAVFailureReason(*open.webDAVError()));
            case Code::webDAVNotVerified: {
                const auto& checkError = open.checkResult()->error;
                return checkError ? openReasonFromSyncReason(webDAVFailureReason(*checkError))
                                  : OpenFailureReason::notConfigured;
            }
            case Code::linkedFileNotFound:
            case Code::noPDF:
            case Code::fileNotInZozuduStorage:
            case Code::webDAVNotOnServer:
            case Code::webDAVFileUploading:
                return OpenFailureReason::notFound;
            case Code::linkedFileUnreadable:
            case Code::invalidLocalPDF:
                return OpenFailureReason::unreadable;
            case Code::webDAVNotConfigured:
            case Code::linkedFileNoBase:
                return OpenFailureReason::notConfigured;
            case Code::syntheticDocument:
            case Code::linkedFileNoPermission:
                return OpenFailureReason::unknown;
        }
    } catch (...) {
    }
    return openReasonFromSyncReason(syncFailureReason(error));
}

void QuillarAnalytics::trackDownloadFailed(OpenFailureReason reason, bool bulk) {
    trackSignal("Download.failed", {{"reason", rawValue(reason)}, {"bulk", bulk ? "1" : "0"}});
}

}  // namespace quillar
