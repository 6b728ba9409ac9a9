#include "Quillar/library/screen/OpenFailureRules.h"

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/sync/webdav/WebDAVFileSync.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"

namespace quillar {

namespace {

using Code = LibraryOpenError::Code;
using Kind = WebDAVError::Kind;

std::optional<LibraryOpenError> libraryOpenError(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const LibraryOpenError& e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

std::string description(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.localizedDescription();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

bool isBlank(const std::optional<std::string>& text) {
    return !text || trimmingWhitespaceAndNewlines(std::string_view(*text)).empty();
}

struct Actions {
    std::optional<PDFTransferAction> action;
    std::optional<PDFTransferAction> alsoAction;
};

Actions webDAVActions(const WebDAVError& error, const RemoteDocument& document) {
    switch (error.kind()) {
        case Kind::unreachable:
        case Kind::rateLimited:
        case Kind::badResponse:
        case Kind::hashMismatch:
            return {PDFTransferAction::tryAgain(document), std::nullopt};
        case Kind::tls:
        case Kind::dirMissing:
        case Kind::auth:
        case Kind::forbidden:
        case Kind::notDAV:
        case Kind::parentMissing:
            return {PDFTransferAction::openFileSyncSettings(), std::nullopt};
        case Kind::notFound:
        case Kind::insufficientStorage:
        case Kind::tooLarge:
        case Kind::invalidZip:
        case Kind::fileNotInZip:
            return {};
    }
    return {};
}

Actions followUpActions(const std::exception_ptr& error, const RemoteDocument& document) {
    const auto openError = libraryOpenError(error);
    if (!openError) return {};
    switch (openError->code()) {
        case Code::linkedFileNotFound:
            return {PDFTransferAction::locateLinkedFile(document), std::nullopt};
        case Code::linkedFileUnreadable:
        case Code::webDAVFileUploading:
            return {PDFTransferAction::tryAgain(document), std::nullopt};
        case Code::linkedFileNoBase:
        case Code::linkedFileNoPermission:
            return {PDFTransferAction::chooseLinkedFolder(document), PDFTransferAction::locateLinkedFile(document)};
        case Code::webDAVNotVerified:
        case Code::webDAVNotConfigured:
            return {PDFTransferAction::openFileSyncSettings(), std::nullopt};
        case Code::webDAV:
            return openError->webDAVError() ? webDAVActions(*openError->webDAVError(), document) : Actions{};
        default:
            return {};
    }
}

}  // namespace

std::optional<FileSyncSnapshot> fileSyncSnapshot(const WebDAVFileSync& sync) {
    if (!sync.hasSettings()) return std::nullopt;
    const auto settings = sync.settings();
    return FileSyncSnapshot{settings.mode, sync.hasCredentials(),
                            !settings.address.empty() && !settings.username.empty()};
}

std::optional<WebDAVSetupRequest::Reason> webDAVSetupReason(const std::exception_ptr& error,
                                                            const RemoteDocument& document,
                                                            const std::optional<FileSyncSnapshot>& snapshot) {
    using Reason = WebDAVSetupRequest::Reason;
    const auto openError = libraryOpenError(error);
    if (!snapshot || !openError || openError->code() != Code::fileNotInZozuduStorage) return std::nullopt;
    if (snapshot->hasCredentials || !document.fileID || !isBlank(document.groupID) || isLinkedFile(document) ||
        document.id.starts_with("sample-"))
        return std::nullopt;
    if (snapshot->mode == ZozuduFileSyncSettings::Mode::webdav)
        return snapshot->hasAddressAndUsername ? Reason::password : Reason::setUp;
    if (isStoredPersonalFile(document) && normalizedMD5Hex(document.filehash) && !document.fileInZFS.value_or(false))
        return Reason::setUp;
    return std::nullopt;
}

std::optional<PDFTransferFailure> openFailure(const std::exception_ptr& error, const RemoteDocument& document) {
    std::string message = trimmingWhitespaceAndNewlines(std::string_view(description(error)));
    if (message.empty()) return std::nullopt;
    auto [action, alsoAction] = followUpActions(error, document);
    return PDFTransferFailure{PDFTransferFailureKind::download, std::move(message), std::move(action),
                              std::move(alsoAction)};
}

std::string transferActionTitle(const PDFTransferAction& action) {
    switch (action.kind) {
        case PDFTransferAction::Kind::locateLinkedFile: return L10nCatalog::localizedText("linked.locate");
        case PDFTransferAction::Kind::chooseLinkedFolder: return L10nCatalog::localizedText("linked.base.choose");
        case PDFTransferAction::Kind::tryAgain: return L10nCatalog::localizedText("library.error.try_again");
        case PDFTransferAction::Kind::openFileSyncSettings:
            return L10nCatalog::localizedText("library.error.open_settings");
    }
    return {};
}

}  // namespace quillar
