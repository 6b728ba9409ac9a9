#pragma once
// Every failure of a WebDAV operation. Three faces: a short code for logs, signals and comparisons; a description
// with details for the diagnostics log; and a text for the user, which may name the server's host or folder but
// never a user name or password. The error's own message is the user text without a server.
#include <optional>
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/sync/webdav/WebDAVServerURL.h"

namespace quillar {

class WebDAVError : public Error {
public:
    enum class Kind {
        unreachable, tls, dirMissing, rateLimited, badResponse, auth, forbidden, notFound, notDAV, parentMissing,
        insufficientStorage, tooLarge, invalidZip, fileNotInZip, hashMismatch
    };
    enum class UnreachableReason { noHost, refused, timeout, dropped };
    enum class TLSKind { untrusted, expired, hostname, handshake, cleartext };

    static WebDAVError unreachable(UnreachableReason reason);
    static WebDAVError tls(TLSKind kind);
    static WebDAVError dirMissing(bool canCreate);
    static WebDAVError rateLimited(std::optional<double> retryAfter);
    static WebDAVError badResponse(int status);
    static WebDAVError auth();
    static WebDAVError forbidden();
    static WebDAVError notFound();
    static WebDAVError notDAV();
    static WebDAVError parentMissing();
    static WebDAVError insufficientStorage();
    static WebDAVError tooLarge();
    static WebDAVError invalidZip();
    static WebDAVError fileNotInZip();
    static WebDAVError hashMismatch();

    Kind kind() const { return details_.kind; }
    UnreachableReason unreachableReason() const { return details_.reason; }
    TLSKind tlsKind() const { return details_.tlsKind; }
    bool canCreate() const { return details_.canCreate; }
    const std::optional<double>& retryAfter() const { return details_.retryAfter; }
    int status() const { return details_.status; }

    // "unreachable", "tls", "dir_missing", … without details.
    std::string code() const;
    // The code with its details: "unreachable (refused)", "rate_limited (2000 ms)", "bad_response (HTTP 503)".
    std::string description() const;
    // The text shown to the user, in the interface language.
    std::string userText(const std::optional<WebDAVServerURL>& server) const;

    static std::string rawValue(UnreachableReason reason);
    static std::string rawValue(TLSKind kind);
    static std::optional<UnreachableReason> unreachableReason(const std::string& rawValue);
    static std::optional<TLSKind> tlsKind(const std::string& rawValue);

    // Same case and payload (two absent retry-after values are equal).
    bool operator==(const WebDAVError& other) const;

private:
    struct Details {
        Kind kind;
        UnreachableReason reason = UnreachableReason::dropped;
        TLSKind tlsKind = TLSKind::handshake;
        bool canCreate = false;
        std::optional<double> retryAfter;
        int status = 0;
    };
    explicit WebDAVError(Details details);
    static std::string userText(const Details& details, const std::optional<WebDAVServerURL>& server);

    Details details_;
};

}  // namespace quillar
