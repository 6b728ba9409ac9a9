#include "Quillar/library/catalog/sync/LibraryOpenError.h"

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/sync/webdav/WebDAVNotConfigured.h"
#include "Quillar/sync/webdav/WebDAVNotVerified.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar {

namespace {

std::string text(const char* key) { return L10nCatalog::localizedText(key); }

std::string linkedText(const char* key, const std::optional<std::string>& name) {
    return L10nCatalog::formattedText(key, {name.value_or("")});
}

}  // namespace

LibraryOpenError LibraryOpenError::webDAV(WebDAVError error, std::optional<WebDAVServerURL> server) {
    LibraryOpenError e(Code::webDAV, error.userText(server));
    e.webDAVError_ = std::move(error);
    e.server_ = std::move(server);
    return e;
}

LibraryOpenError LibraryOpenError::webDAVNotVerified(WebDAVServerCheck::Result result,
                                                     std::optional<WebDAVServerURL> server) {
    LibraryOpenError e(Code::webDAVNotVerified, result.userText(server));
    e.checkResult_ = std::move(result);
    e.server_ = std::move(server);
    return e;
}

LibraryOpenError LibraryOpenError::linkedFileNotFound(std::optional<std::string> name) {
    LibraryOpenError e(Code::linkedFileNotFound, linkedText("linked.error.not_found", name));
    e.name_ = std::move(name);
    return e;
}

LibraryOpenError LibraryOpenError::linkedFileUnreadable(std::optional<std::string> name) {
    LibraryOpenError e(Code::linkedFileUnreadable, linkedText("linked.error.unreadable", name));
    e.name_ = std::move(name);
    return e;
}

LibraryOpenError LibraryOpenError::noPDF() { return {Code::noPDF, text("library.error.no_pdf")}; }
LibraryOpenError LibraryOpenError::invalidLocalPDF() {
    return {Code::invalidLocalPDF, text("library.error.invalid_local_pdf")};
}
LibraryOpenError LibraryOpenError::syntheticDocument() {
    return {Code::syntheticDocument, text("library.error.synthetic")};
}
LibraryOpenError LibraryOpenError::fileNotInZozuduStorage() {
    return {Code::fileNotInZozuduStorage, text("library.error.file_not_in_zozudu_storage")};
}
LibraryOpenError LibraryOpenError::webDAVNotConfigured() {
    return {Code::webDAVNotConfigured, text("webdav.error.not_configured")};
}
LibraryOpenError LibraryOpenError::webDAVNotOnServer() {
    return {Code::webDAVNotOnServer, text("webdav.error.not_on_server")};
}
LibraryOpenError LibraryOpenError::webDAVFileUploading() {
    return {Code::webDAVFileUploading, text("webdav.error.zip_missing")};
}
LibraryOpenError LibraryOpenError::linkedFileNoBase() { return {Code::linkedFileNoBase, text("linked.error.no_base")}; }
LibraryOpenError LibraryOpenError::linkedFileNoPermission() {
    return {Code::linkedFileNoPermission, text("linked.error.permission")};
}

std::exception_ptr LibraryOpenError::wrapping(const std::exception_ptr& error,
                                              const std::optional<WebDAVServerURL>& server) {
    if (!error) return error;
    try {
        std::rethrow_exception(error);
    } catch (const WebDAVError& webDAVError) {
        return std::make_exception_ptr(webDAV(webDAVError, server));
    } catch (const WebDAVNotVerified& notVerified) {
        return std::make_exception_ptr(webDAVNotVerified(notVerified.result(), server));
    } catch (const WebDAVNotConfigured&) {
        return std::make_exception_ptr(webDAVNotConfigured());
    } catch (...) {
        return error;
    }
}

bool LibraryOpenError::operator==(const LibraryOpenError& other) const {
    return code_ == other.code_ && webDAVError_ == other.webDAVError_ && checkResult_ == other.checkResult_ &&
           server_ == other.server_ && name_ == other.name_;
}

bool isCancellationError(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (const platform::NetworkError& network) {
        return network.code() == platform::NetworkError::cancelled;
    } catch (const ZozuduAPIError& zozudu) {
        return zozudu.code() == ZozuduAPIError::Code::networkError && isCancellationError(zozudu.underlying());
    } catch (...) {
        return false;
    }
}

}  // namespace quillar
