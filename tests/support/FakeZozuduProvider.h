#pragma once
// A provider for model tests: answers from fields the test sets, records every call (its own and its library
// API's) in one log, and holds any call the test asks it to hold until released.
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

#include "Quillar/sync/webdav/WebDAVAccount.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "tests/support/FakeZozuduCalls.h"
#include "tests/support/FakeZozuduLibraryAPI.h"

namespace quillar::test {

class FakeZozuduProvider final : public ZozuduProvider {
public:
    FakeZozuduProvider() : log(std::make_shared<FakeZozuduCalls>()), api(std::make_shared<FakeZozuduLibraryAPI>(log)) {}

    std::shared_ptr<FakeZozuduCalls> log;
    std::shared_ptr<FakeZozuduLibraryAPI> api;
    std::string user = "u1";
    std::vector<RemoteDocument> documentsAnswer;
    std::vector<RemoteCollection> collectionsAnswer;
    std::vector<RemoteDocument> trashAnswer;
    Membership membershipAnswer;  // recorded by documents() as it returns
    std::int64_t reportedCount = -1;  // documents() reports this count first when not negative
    std::map<std::string, std::vector<RemoteFile>> attachmentsAnswer;  // by item key
    // The bytes downloadAttachmentFile writes, by attachment key; a key without bytes is not in storage.
    std::map<std::string, std::string> storedFiles;
    std::vector<double> downloadFractions;  // reported on the main queue before a download answers
    // When set, downloadAttachmentFile answers what this does (after recording the call).
    std::function<std::filesystem::path(const std::string& key, const std::string& label, DownloadProgress progress,
                                        std::stop_token stop)>
        downloader;

    std::string userID() const override { return user; }
    std::shared_ptr<ZozuduLibraryAPI> libraryAPI() const override { return api; }

    std::vector<RemoteDocument> documents(const std::optional<std::string>& groupID, const Progress& progress,
                                          std::stop_token stop) override {
        setActiveGroupID(groupID);
        if (progress && reportedCount >= 0) progress(reportedCount);
        log->enter("documents", {FakeZozuduCalls::text(groupID)}, stop);
        std::lock_guard lock(membershipMutex_);
        membership_ = membershipAnswer;
        return documentsAnswer;
    }
    std::vector<RemoteCollection> collections(const std::optional<std::string>& groupID,
                                              std::stop_token stop) override {
        log->enter("collections", {FakeZozuduCalls::text(groupID)}, stop);
        return collectionsAnswer;
    }
    std::vector<RemoteDocument> trashedDocuments(const std::optional<std::string>& groupID,
                                                 std::stop_token stop) override {
        log->enter("trashedDocuments", {FakeZozuduCalls::text(groupID)}, stop);
        return trashAnswer;
    }
    Membership lastDocumentsMembership() const override {
        std::lock_guard lock(membershipMutex_);
        return membership_;
    }
    void addToCollection(const std::string& itemKey, const std::string& collectionKey, std::stop_token stop) override {
        log->enter("addToCollection", {itemKey, collectionKey, FakeZozuduCalls::text(activeGroupID())}, stop);
    }
    void removeFromCollection(const std::string& itemKey, const std::string& collectionKey,
                              std::stop_token stop) override {
        log->enter("removeFromCollection", {itemKey, collectionKey, FakeZozuduCalls::text(activeGroupID())}, stop);
    }

    std::vector<RemoteFile> attachments(const std::optional<std::string>& itemKey,
                                        const std::optional<std::string>& groupID, std::stop_token stop) override {
        log->enter("attachments", {FakeZozuduCalls::text(itemKey), FakeZozuduCalls::text(groupID)}, stop);
        if (!itemKey) return {};
        auto found = attachmentsAnswer.find(*itemKey);
        return found == attachmentsAnswer.end() ? std::vector<RemoteFile>{} : found->second;
    }
    std::filesystem::path downloadAttachmentFile(const std::string& attachmentKey,
                                                 const std::optional<std::string>& groupID,
                                                 const std::string& notifyLabel, DownloadProgress onProgress,
                                                 std::stop_token stop) override {
        log->enter("downloadAttachmentFile", {attachmentKey, FakeZozuduCalls::text(groupID), notifyLabel}, stop);
        if (downloader) return downloader(attachmentKey, notifyLabel, onProgress, stop);
        auto found = storedFiles.find(attachmentKey);
        if (found == storedFiles.end()) throw ZozuduAPIError::notFound();
        for (double fraction : downloadFractions)
            if (onProgress) MainQueue::shared().post([onProgress, fraction] { onProgress(fraction); });
        auto file = platform::createPrivateTemporaryFile("fake-dl-");
        ::close(file.fd);
        std::ofstream(file.path, std::ios::binary) << found->second;
        return file.path;
    }

    // ---- adds: addPDF runs `addSteps` with the callbacks in order, then records the call (which may be held or
    // made to fail) and answers `addAnswer`.
    using AddStep = std::function<void(const PDFAddCallbacks&)>;
    static AddStep stage(ZozuduPDFAddStage value) {
        return [value](const PDFAddCallbacks& c) { if (c.onStage) c.onStage(value); };
    }
    static AddStep itemCreated(std::string key) {
        return [key](const PDFAddCallbacks& c) { if (c.onItemCreated) c.onItemCreated(key); };
    }
    static AddStep attachmentCreated(std::string key, std::int64_t mtime) {
        return [key, mtime](const PDFAddCallbacks& c) {
            if (c.onAttachmentCreated) c.onAttachmentCreated(key, mtime);
        };
    }
    static AddStep progress(double fraction) {
        return [fraction](const PDFAddCallbacks& c) { if (c.onProgress) c.onProgress(fraction); };
    }
    struct AddRequest {
        std::string fileName;
        ZozuduPDFAddMetadata metadata;
        std::optional<std::string> groupID;
        bool withWebDAV = false;
        std::optional<PendingAddDocumentStore::ResumePoint> resume;
    };
    std::vector<AddStep> addSteps;
    CreatedZozuduItem addAnswer;
    std::vector<AddRequest> addRequests() const {
        std::lock_guard lock(membershipMutex_);
        return addRequests_;
    }

    CreatedZozuduItem addPDF(const std::string&, const std::string& fileName, const ZozuduPDFAddMetadata& metadata,
                             const std::optional<std::string>& groupID, const std::optional<WebDAVAccount>& webDAV,
                             const std::optional<PendingAddDocumentStore::ResumePoint>& resume,
                             std::optional<TimePoint>, const PDFAddCallbacks& callbacks,
                             std::stop_token stop) override {
        {
            std::lock_guard lock(membershipMutex_);
            addRequests_.push_back({fileName, metadata, groupID, webDAV.has_value(), resume});
        }
        for (const auto& step : addSteps) step(callbacks);
        log->enter("addPDF", {fileName, FakeZozuduCalls::text(groupID)}, stop);
        return addAnswer;
    }

private:
    std::vector<AddRequest> addRequests_;
    mutable std::mutex membershipMutex_;
    Membership membership_;
};

}  // namespace quillar::test
