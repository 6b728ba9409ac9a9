#include "Quillar/zozudu/UnavailableZozuduProvider.h"

#include "Quillar/sync/webdav/WebDAVAccount.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"

namespace quillar {

namespace {

[[noreturn]] void unavailable() { throw ZozuduAPIError::notImplemented("Zozudu library access"); }

class UnavailableLibraryAPI final : public ZozuduLibraryAPI {
public:
    std::int64_t fetchTopItemVersions(const std::string&, const std::optional<std::string>&,
                                      std::stop_token) override {
        unavailable();
    }
    std::vector<RemoteGroup> fetchGroups(const std::string&, std::stop_token) override { unavailable(); }
    void patchItem(const std::string&, const std::string&, const std::optional<std::string>&, ZozuduItemPatch,
                   std::stop_token) override {
        unavailable();
    }
    RemoteCollection createCollection(const std::string&, const std::string&, const std::optional<std::string>&,
                                      const std::optional<std::string>&, std::stop_token) override {
        unavailable();
    }
    ZozuduItemResponse fetchItemResponse(const std::string&, const std::string&, const std::optional<std::string>&,
                                         std::stop_token) override {
        unavailable();
    }
    std::vector<ZozuduItemResponse> fetchChildAttachments(const std::string&, const std::string&,
                                                          const std::optional<std::string>&,
                                                          std::stop_token) override {
        unavailable();
    }
    void deleteItem(const std::string&, const std::string&, const std::optional<std::string>&,
                    std::stop_token) override {
        unavailable();
    }
};

}  // namespace

std::shared_ptr<ZozuduLibraryAPI> UnavailableZozuduProvider::libraryAPI() const {
    static const auto api = std::make_shared<UnavailableLibraryAPI>();
    return api;
}

std::vector<RemoteDocument> UnavailableZozuduProvider::documents(const std::optional<std::string>& groupID,
                                                                 const Progress&, std::stop_token) {
    setActiveGroupID(groupID);
    unavailable();
}

std::vector<RemoteCollection> UnavailableZozuduProvider::collections(const std::optional<std::string>&,
                                                                     std::stop_token) {
    unavailable();
}

std::vector<RemoteDocument> UnavailableZozuduProvider::trashedDocuments(const std::optional<std::string>&,
                                                                        std::stop_token) {
    unavailable();
}

void UnavailableZozuduProvider::addToCollection(const std::string&, const std::string&, std::stop_token) {
    unavailable();
}

void UnavailableZozuduProvider::removeFromCollection(const std::string&, const std::string&, std::stop_token) {
    unavailable();
}

std::vector<RemoteFile> UnavailableZozuduProvider::attachments(const std::optional<std::string>&,
                                                               const std::optional<std::string>&, std::stop_token) {
    unavailable();
}

std::filesystem::path UnavailableZozuduProvider::downloadAttachmentFile(const std::string&,
                                                                       const std::optional<std::string>&,
                                                                       const std::string&, DownloadProgress,
                                                                       std::stop_token) {
    unavailable();
}

CreatedZozuduItem UnavailableZozuduProvider::addPDF(const std::string&, const std::string&, const ZozuduPDFAddMetadata&,
                                                  const std::optional<std::string>&,
                                                  const std::optional<WebDAVAccount>&,
                                                  const std::optional<PendingAddDocumentStore::ResumePoint>&,
                                                  std::optional<TimePoint>, const PDFAddCallbacks&, std::stop_token) {
    unavailable();
}

}  // namespace quillar
