#pragma once
// Brings the file of one library document's PDF attachment to the local disk: from the user's linked folder for a
// linked file, otherwise from Zozudu storage and, with a WebDAV account, the WebDAV server, one source at a time in
// a fixed order. Failures become the open errors the library shows. It does not store the file: the caller owns
// the fetched file. Blocking; run on a worker.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/import/linked/LinkedFileCopier.h"
#include "Quillar/sync/webdav/WebDAVAccount.h"

namespace quillar {

struct ZozuduPDFFetch {
    enum class Source { zfs, webdav, linked };

    struct Fetched {
        std::filesystem::path file;
        Source source = Source::zfs;
        std::optional<std::string> md5;
        std::optional<std::int64_t> mtime;
        std::optional<LinkedFileCopy> linked;
    };

    // The attachment's file downloaded from Zozudu storage; ZozuduAPIError::notFound when storage has none.
    using ZFSDownload = std::function<std::filesystem::path(const std::string& attachmentKey, std::stop_token stop)>;

    ZFSDownload zfs;
    std::optional<WebDAVAccount> webdav;
    std::shared_ptr<LinkedFileCopier> linked;  // none: linked files cannot be fetched
    std::filesystem::path workDirectory;
    double maxTotalWait = 60;  // seconds, for the WebDAV download

    // "zfs", "webdav", "linked".
    static std::string rawValue(Source source);
    // Exactly those three texts; none for any other (letter case counts).
    static std::optional<Source> source(const std::string& rawValue);
    // Zozudu storage alone without an account; [zfs, webdav] in storage mode; [webdav, zfs] in WebDAV mode. A preferred
    // source in the list moves to its front.
    static std::vector<Source> sourceOrder(ZozuduFileSyncSettings::Mode mode, bool hasWebDAVAccount,
                                           std::optional<Source> preferred);

    // "quillar-fetch-<UUID>.pdf" in the work directory.
    std::filesystem::path temporaryFileURL() const;

    // Fetches through the installed fetch when one is installed, else through the sources above. Throws
    // LibraryOpenError, CancellationError, or a Zozudu storage error the wrapping leaves as it is.
    Fetched fetch(const RemoteDocument& document, std::optional<Source> preferring, std::stop_token stop) const;
    Fetched fetchFromSources(const RemoteDocument& document, std::optional<Source> preferring,
                             std::stop_token stop) const;

    // Replaces how every fetch runs (tests, and the app once further sources exist); none restores the default.
    using FetchFunction = std::function<Fetched(const ZozuduPDFFetch& fetcher, const RemoteDocument& document,
                                                std::optional<Source> preferring, std::stop_token stop)>;
    static void installFetch(FetchFunction fetch);
};

}  // namespace quillar
