#pragma once
// The provider the app holds while no Zozudu client is built in: every request fails with "not implemented",
// so the library screen reports it instead of pretending to be empty.
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

class UnavailableZozuduProvider final : public ZozuduProvider {
public:
    std::string userID() const override { return {}; }
    std::shared_ptr<ZozuduLibraryAPI> libraryAPI() const override;
    std::vector<RemoteDocument> documents(const std::optional<std::string>& groupID, const Progress& progress,
                                          std::stop_token stop) override;
    std::vector<RemoteCollection> collections(const std::optional<std::string>& groupID,
                                              std::stop_token stop) override;
    std::vector<RemoteDocument> trashedDocuments(const std::optional<std::string>& groupID,
                                                 std::stop_token stop) override;
    Membership lastDocumentsMembership() const override { return {}; }
    void addToCollection(const std::string& itemKey, const std::string& collectionKey, std::stop_token stop) override;
    void removeFromCollection(const std::string& itemKey, const std::string& collectionKey,
                              std::stop_token stop) override;
    std::vector<RemoteFile> attachments(const std::optional<std::string>& itemKey,
                                        const std::optional<std::string>& groupID, std::stop_token stop) override;
    std::filesystem::path downloadAttachmentFile(const std::string& attachmentKey,
                                                 const std::optional<std::string>& groupID,
                                                 const std::string& notifyLabel, DownloadProgress onProgress,
                                                 std::stop_token stop) override;
    CreatedZozuduItem addPDF(const std::string& data, const std::string& fileName,
                             const ZozuduPDFAddMetadata& metadata, const std::optional<std::string>& groupID,
                             const std::optional<WebDAVAccount>& webDAV,
                             const std::optional<PendingAddDocumentStore::ResumePoint>& resume,
                             std::optional<TimePoint> modifiedAt, const PDFAddCallbacks& callbacks,
                             std::stop_token stop) override;
};

}  // namespace quillar
