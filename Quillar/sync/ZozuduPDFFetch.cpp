#include "Quillar/sync/ZozuduPDFFetch.h"

#include <algorithm>
#include <mutex>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/sync/webdav/WebDAVError.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"

namespace quillar {

namespace {

std::mutex installedMutex;
ZozuduPDFFetch::FetchFunction installedFetch;

void logTransfer(const std::string& message) { DiagnosticsLog::append("transfer", message); }

void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

bool isNotFound(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ZozuduAPIError& zozudu) {
        return zozudu.code() == ZozuduAPIError::Code::notFound;
    } catch (...) {
        return false;
    }
}

bool isWebDAVAuth(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const WebDAVError& webDAV) {
        return webDAV.kind() == WebDAVError::Kind::auth;
    } catch (...) {
        return false;
    }
}

// The state one fetch keeps across its sources.
struct Attempts {
    std::exception_ptr firstError;
    bool zipMissing = false;

    void record(std::exception_ptr error) {
        if (!firstError) firstError = std::move(error);
    }
};

}  // namespace

std::string ZozuduPDFFetch::rawValue(Source source) {
    static const char* const names[] = {"zfs", "webdav", "linked"};
    return names[static_cast<int>(source)];
}

std::optional<ZozuduPDFFetch::Source> ZozuduPDFFetch::source(const std::string& raw) {
    for (auto candidate : {Source::zfs, Source::webdav, Source::linked})
        if (rawValue(candidate) == raw) return candidate;
    return std::nullopt;
}

std::vector<ZozuduPDFFetch::Source> ZozuduPDFFetch::sourceOrder(ZozuduFileSyncSettings::Mode mode,
                                                               bool hasWebDAVAccount,
                                                               std::optional<Source> preferred) {
    std::vector<Source> order;
    if (!hasWebDAVAccount)
        order = {Source::zfs};
    else if (mode == ZozuduFileSyncSettings::Mode::webdav)
        order = {Source::webdav, Source::zfs};
    else
        order = {Source::zfs, Source::webdav};
    if (preferred) {
        auto found = std::find(order.begin(), order.end(), *preferred);
        if (found != order.end()) std::rotate(order.begin(), found, found + 1);
    }
    return order;
}

std::filesystem::path ZozuduPDFFetch::temporaryFileURL() const {
    return workDirectory / ("quillar-fetch-" + makeUUIDString() + ".pdf");
}

void ZozuduPDFFetch::installFetch(FetchFunction fetch) {
    std::lock_guard lock(installedMutex);
    installedFetch = std::move(fetch);
}

ZozuduPDFFetch::Fetched ZozuduPDFFetch::fetch(const RemoteDocument& document, std::optional<Source> preferring,
                                              std::stop_token stop) const {
    FetchFunction installed;
    {
        std::lock_guard lock(installedMutex);
        installed = installedFetch;
    }
    if (installed) return installed(*this, document, preferring, stop);
    return fetchFromSources(document, preferring, stop);
}

ZozuduPDFFetch::Fetched ZozuduPDFFetch::fetchFromSources(const RemoteDocument& document,
                                                         std::optional<Source> preferring,
                                                         std::stop_token stop) const {
    // The key names the work file and the stored copy: one that could leave its folder has no PDF here.
    if (!document.fileID || !isSafePathComponent(*document.fileID)) throw LibraryOpenError::noPDF();
    const auto& key = *document.fileID;

    if (isLinkedFile(document)) {
        if (!linked) throw LibraryOpenError::linkedFileNoBase();
        const auto workFile = temporaryFileURL();
        try {
            auto copy = linked->copy(key, document.filePath, workFile);
            return Fetched{workFile, Source::linked, std::nullopt, copy.mtime, copy};
        } catch (...) {
            removeQuietly(workFile);
            throw;
        }
    }

    const auto mode = webdav ? webdav->settings.mode : ZozuduFileSyncSettings::Mode::zozuduStorage;
    Attempts attempts;
    for (auto source : sourceOrder(mode, webdav.has_value(), preferring)) {
        if (stop.stop_requested()) throw CancellationError();
        if (source == Source::zfs) {
            try {
                auto file = zfs(key, stop);
                return Fetched{file, Source::zfs, document.filehash, document.fileMtime, std::nullopt};
            } catch (...) {
                auto error = std::current_exception();
                if (isCancellationError(error)) throw CancellationError();
                if (isNotFound(error))
                    logTransfer("download · not in Zozudu storage file=" + key);
                else
                    attempts.record(error);
            }
        } else if (source == Source::webdav) {
            const auto workFile = temporaryFileURL();
            try {
                if (webdav->verifyBeforeTransfer) webdav->verifyBeforeTransfer(stop);
                logTransfer("download · start from WebDAV (" + logLabel(webdav->server.kind) + ") file=" + key);
                const auto result = webdav->download(key, document.fileName.value_or(""), document.filehash, workFile,
                                                     maxTotalWait, stop);
                if (result.outcome == WebDAVDownloadResult::Outcome::stored) {
                    logTransfer("download · saved from WebDAV (" + result.match + ") file=" + key);
                    auto md5 = normalizedMD5Hex(document.filehash);
                    return Fetched{workFile, Source::webdav, md5 ? md5 : result.md5,
                                   result.mtime ? result.mtime : document.fileMtime, std::nullopt};
                }
                const bool zipMissing = result.outcome == WebDAVDownloadResult::Outcome::zipMissing;
                attempts.zipMissing = attempts.zipMissing || zipMissing;
                logTransfer(std::string("download · not on the WebDAV server (") +
                            (zipMissing ? "zipMissing" : "notOnServer") + ") file=" + key);
            } catch (...) {
                auto error = std::current_exception();
                removeQuietly(workFile);
                if (isCancellationError(error)) throw CancellationError();
                if (isWebDAVAuth(error)) {
                    if (webdav->onChange) webdav->onChange(webdav->userID);
                    DiagnosticsLog::append("webdav", "password refused · verify again before the next transfer · " +
                                                         logLabel(webdav->server.kind));
                }
                attempts.record(error);
            }
        }
    }

    if (attempts.firstError)
        std::rethrow_exception(
            LibraryOpenError::wrapping(attempts.firstError, webdav ? std::optional(webdav->server) : std::nullopt));
    if (attempts.zipMissing) throw LibraryOpenError::webDAVFileUploading();
    if (webdav && webdav->settings.mode == ZozuduFileSyncSettings::Mode::webdav)
        throw LibraryOpenError::webDAVNotOnServer();
    throw LibraryOpenError::fileNotInZozuduStorage();
}

}  // namespace quillar
