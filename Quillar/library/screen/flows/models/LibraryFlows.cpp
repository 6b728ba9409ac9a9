// The flows' set-up and the operations that belong to no group of their own yet.
#include "Quillar/library/screen/flows/models/LibraryFlows.h"

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/import/linked/LinkedFiles.h"
#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/import/models/WatchFolderStore.h"
#include "Quillar/papers/CrossPaperModel.h"
#include "Quillar/papers/PaperRenameServiceAPI.h"
#include "Quillar/reader/models/CopyNotice.h"
#include "Quillar/sync/webdav/WebDAVFileSync.h"

namespace quillar {

LibraryFlows::LibraryFlows(LibraryScreenModel& screen) : LibraryFlows(screen, Services()) {}

LibraryFlows::LibraryFlows(LibraryScreenModel& screen, Services services)
    : screen_(&screen), services_(std::move(services)), observedWindowKey_(screen.model()->documentWindowKey()) {
    if (!services_.citations) services_.citations = CitationCopier::shared();
    if (!services_.notesFolderChosen) services_.notesFolderChosen = [] { return false; };
    if (!services_.incomingPDFs) services_.incomingPDFs = &IncomingPDFStore::shared();
    if (!services_.watchFolder) services_.watchFolder = &WatchFolderStore::shared();
    if (!services_.renamer) services_.renamer = PaperRenameServiceAPI::shared();
    if (!services_.addPDF)
        services_.addPDF = [](LibraryModel& model, std::string data, std::string fileName,
                              QuillarAnalytics::PDFAddVia via, std::optional<TimePoint> modifiedAt,
                              std::shared_ptr<ZozuduProvider> provider, std::stop_token stop,
                              LibraryModel::PDFAddCompletion done) {
            model.addPDFToZozudu(std::move(data), std::move(fileName), via, modifiedAt, std::move(provider), stop,
                                 std::move(done));
        };
    if (!services_.confirmAddedItem)
        services_.confirmAddedItem = [](LibraryModel& model, CreatedZozuduItem created, std::string title,
                                        std::vector<std::string> authors, std::optional<std::int64_t> year,
                                        std::shared_ptr<ZozuduProvider> provider) {
            return model.completePDFAdd(std::move(created), std::move(title), std::move(authors), year,
                                        std::move(provider));
        };
    if (!services_.discardAddedItem)
        services_.discardAddedItem = [](LibraryModel& model, std::string itemID, std::optional<std::string> groupID,
                                        std::shared_ptr<ZozuduProvider> provider) {
            return model.discardPDFAdd(std::move(itemID), std::move(groupID), std::move(provider));
        };
    // Every change of the handed-over queue is a chance to take the next file.
    incomingConnection_ = QObject::connect(services_.incomingPDFs, &IncomingPDFStore::queueChanged, &screen,
                                           [life = lifetime(), this] {
                                               if (!life.expired()) processIncomingPDFs();
                                           });
}

LibraryFlows::~LibraryFlows() {
    QObject::disconnect(incomingConnection_);
    if (nextWatchItem_) nextWatchItem_->cancel();
}

IncomingPDFStore& LibraryFlows::incomingPDFs() const { return *services_.incomingPDFs; }

WatchFolderStore& LibraryFlows::watchFolder() const { return *services_.watchFolder; }

WebDAVFileSync& LibraryFlows::fileSync() const {
    return services_.fileSync ? *services_.fileSync : *WebDAVFileSync::shared();
}

LinkedFiles& LibraryFlows::linkedFiles() const {
    return services_.linkedFiles ? *services_.linkedFiles : *LinkedFiles::shared();
}

const CrossPaperModel& LibraryFlows::crossPaper() const {
    return services_.crossPaper ? *services_.crossPaper : *CrossPaperModel::shared();
}

LocalPDFShelf& LibraryFlows::shelf() const { return services_.shelf ? *services_.shelf : LocalPDFShelf::shared(); }

CopyNotice& LibraryFlows::notice() const { return services_.notice ? *services_.notice : CopyNotice::shared(); }

HintCenter& LibraryFlows::hints() const { return services_.hints ? *services_.hints : HintCenter::shared(); }

std::optional<RemoteDocument> LibraryFlows::storedDocument(const std::string& fileID,
                                                           const std::optional<std::string>& itemID) const {
    return services_.storedDocument ? services_.storedDocument(fileID, itemID)
                                    : LibraryCatalogSnapshot::storedDocument(fileID, itemID);
}

}  // namespace quillar
