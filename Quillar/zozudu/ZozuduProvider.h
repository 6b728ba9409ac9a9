#pragma once
// The library facade of the signed-in Zozudu user. It works in the library named by activeGroupID (none: the
// user's own), which listings move; writes that must land in a given library set it first.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "Quillar/library/catalog/sync/CatalogSyncSource.h"
#include "Quillar/library/catalog/records/LibraryCensusSource.h"
#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"
#include "Quillar/library/catalog/records/RemoteFile.h"
#include "Quillar/sync/PendingAddDocumentStore.h"
#include "Quillar/sync/ZozuduPDFAddMetadata.h"
#include "Quillar/sync/ZozuduPDFAddStage.h"
#include "Quillar/zozudu/CreatedZozuduItem.h"

namespace quillar {

struct WebDAVAccount;
class ZozuduCensusTransport;
class ZozuduAnnotationAPI;
struct ZozuduAnnotationPatch;

class ZozuduProvider : public CatalogSyncSource, public LibraryCensusSource {
public:
    std::optional<std::string> activeGroupID() const {
        std::lock_guard lock(groupMutex_);
        return activeGroupID_;
    }
    void setActiveGroupID(std::optional<std::string> groupID) {
        std::lock_guard lock(groupMutex_);
        activeGroupID_ = std::move(groupID);
    }

    // Files the item into the collection unless it is there already (library of activeGroupID).
    virtual void addToCollection(const std::string& itemKey, const std::string& collectionKey,
                                 std::stop_token stop) = 0;
    // Takes the item out of the collection (library of activeGroupID); written even when it was not there.
    virtual void removeFromCollection(const std::string& itemKey, const std::string& collectionKey,
                                      std::stop_token stop) = 0;

    // ---- PDF transfers
    // Receives the part of a download done, from 0 to 1, on the main queue.
    using DownloadProgress = std::function<void(double)>;
    // The item's PDF attachments in listing order, in the library of `groupID`; an absent key gives none without a
    // request.
    virtual std::vector<RemoteFile> attachments(const std::optional<std::string>& itemKey,
                                                const std::optional<std::string>& groupID, std::stop_token stop) = 0;
    // Downloads the attachment's file from Zozudu storage of the library of `groupID` into a private temporary file
    // and answers its path (the caller owns it). ZozuduAPIError::notFound when storage holds no file for the key.
    virtual std::filesystem::path downloadAttachmentFile(const std::string& attachmentKey,
                                                         const std::optional<std::string>& groupID,
                                                         const std::string& notifyLabel, DownloadProgress onProgress,
                                                         std::stop_token stop) = 0;

    // ---- adding PDFs
    // What an add reports while it works. Every callback is called on the adding thread, in order, and must not
    // block: onItemCreated once the parent item exists, onAttachmentCreated once a WebDAV-stored attachment item
    // exists (with its modification time in milliseconds), onProgress with the upload's part done (1 at the end),
    // onStage as each stage begins.
    struct PDFAddCallbacks {
        std::function<void(const std::string& itemKey)> onItemCreated;
        std::function<void(const std::string& attachmentKey, std::int64_t mtime)> onAttachmentCreated;
        std::function<void(double fraction)> onProgress;
        std::function<void(ZozuduPDFAddStage stage)> onStage;
    };
    // Makes a parent item from the metadata with the PDF as its stored attachment, in the library of `groupID`
    // (the user's own when none): the file goes to `webDAV` when given for the personal library, else to Zozudu
    // storage. With `resume` it continues an interrupted WebDAV add of that item instead of making a new one.
    // Blocks; throws the requests' errors (CancellationError once `stop` is requested).
    virtual CreatedZozuduItem addPDF(const std::string& data, const std::string& fileName,
                                     const ZozuduPDFAddMetadata& metadata, const std::optional<std::string>& groupID,
                                     const std::optional<WebDAVAccount>& webDAV,
                                     const std::optional<PendingAddDocumentStore::ResumePoint>& resume,
                                     std::optional<TimePoint> modifiedAt, const PDFAddCallbacks& callbacks,
                                     std::stop_token stop) = 0;

    // ---- census: counts the library through censusTransport(); without one it fails as not available.
    LibraryCensus fetchCensus(const std::optional<std::string>& groupID, std::stop_token stop) override;
    virtual std::shared_ptr<ZozuduCensusTransport> censusTransport() const { return nullptr; }

    // ---- annotations (ZozuduProvider+Annotations.cpp), in the library of activeGroupID; without an annotation API
    // each fails with notImplemented("annotation sync") and sends nothing.
    virtual std::shared_ptr<const ZozuduAnnotationAPI> annotationAPI() const { return nullptr; }
    // The attachment's annotations as records, in listing order (ink and unknown types left out). The keys in
    // `protectedKeys` are those the caller is about to write; the others may have their sort index repaired.
    std::vector<RemoteAnnotationDTO> fetchAnnotations(const std::string& attachmentKey,
                                                      const std::set<std::string>& protectedKeys,
                                                      std::stop_token stop = {});
    // The same listing, never repaired.
    std::vector<RemoteAnnotationDTO> listAnnotations(const std::string& attachmentKey, std::stop_token stop = {});
    // Creates the record as a new annotation of its attachment (`documentID`), even when it carries a remote key,
    // and answers it as read back (or, when that gives no record, the given one with the new key and now as its
    // modification time). No parent: httpError 400 "Annotation is missing parent attachment key".
    RemoteAnnotationDTO pushAnnotation(const RemoteAnnotationDTO& record, std::stop_token stop = {});
    // The patch with its sort index computed from its position and the page height of the attachment's PDF; the
    // patch unchanged when it has no position or the index cannot be computed.
    ZozuduAnnotationPatch annotationSortIndex(const ZozuduAnnotationPatch& patch, const std::string& attachmentKey);

private:
    std::shared_ptr<const ZozuduAnnotationAPI> requireAnnotationAPI() const;

    mutable std::mutex groupMutex_;
    std::optional<std::string> activeGroupID_;
};

}  // namespace quillar
