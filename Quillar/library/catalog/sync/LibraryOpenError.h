#pragma once
// Why a library PDF cannot be opened, with the text the user sees. Fetch failures of the WebDAV client are wrapped
// into it for display; a cancellation is never one of these.
#include <exception>
#include <optional>
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/sync/webdav/WebDAVError.h"
#include "Quillar/sync/webdav/WebDAVServerCheck.h"
#include "Quillar/sync/webdav/WebDAVServerURL.h"

namespace quillar {

class LibraryOpenError : public Error {
public:
    enum class Code {
        webDAV,
        webDAVNotVerified,
        linkedFileNotFound,
        linkedFileUnreadable,
        noPDF,
        invalidLocalPDF,
        syntheticDocument,
        fileNotInZozuduStorage,
        webDAVNotConfigured,
        webDAVNotOnServer,
        webDAVFileUploading,
        linkedFileNoBase,
        linkedFileNoPermission,
    };

    static LibraryOpenError webDAV(WebDAVError error, std::optional<WebDAVServerURL> server);
    static LibraryOpenError webDAVNotVerified(WebDAVServerCheck::Result result, std::optional<WebDAVServerURL> server);
    static LibraryOpenError linkedFileNotFound(std::optional<std::string> name);
    static LibraryOpenError linkedFileUnreadable(std::optional<std::string> name);
    static LibraryOpenError noPDF();
    static LibraryOpenError invalidLocalPDF();
    static LibraryOpenError syntheticDocument();
    static LibraryOpenError fileNotInZozuduStorage();
    static LibraryOpenError webDAVNotConfigured();
    static LibraryOpenError webDAVNotOnServer();
    static LibraryOpenError webDAVFileUploading();
    static LibraryOpenError linkedFileNoBase();
    static LibraryOpenError linkedFileNoPermission();

    Code code() const { return code_; }
    // The WebDAV error of `webDAV`.
    const std::optional<WebDAVError>& webDAVError() const { return webDAVError_; }
    // The failed check of `webDAVNotVerified`.
    const std::optional<WebDAVServerCheck::Result>& checkResult() const { return checkResult_; }
    const std::optional<WebDAVServerURL>& server() const { return server_; }
    // The linked file's name of `linkedFileNotFound` and `linkedFileUnreadable`.
    const std::optional<std::string>& name() const { return name_; }
    // The text shown for the error (also its message).
    const std::string& errorDescription() const { return localizedDescription(); }

    // A PDF-fetch failure in the form the user sees: a WebDAVError becomes `webDAV`, a WebDAVNotVerified becomes
    // `webDAVNotVerified` with its result, a WebDAVNotConfigured becomes `webDAVNotConfigured`; anything else is
    // returned unchanged.
    static std::exception_ptr wrapping(const std::exception_ptr& error, const std::optional<WebDAVServerURL>& server);

    bool operator==(const LibraryOpenError& other) const;

private:
    LibraryOpenError(Code code, std::string text) : Error(std::move(text)), code_(code) {}

    Code code_;
    std::optional<WebDAVError> webDAVError_;
    std::optional<WebDAVServerCheck::Result> checkResult_;
    std::optional<WebDAVServerURL> server_;
    std::optional<std::string> name_;
};

// True when the failure is only a cancellation: a CancellationError, a transport error with the cancelled code, or a
// Zozudu network error whose underlying error is itself a cancellation by this test.
bool isCancellationError(const std::exception_ptr& error);

}  // namespace quillar
