// Finishing a PDF add the user confirmed: the item is corrected in Zozudu when the confirmation changed it, enters
// the catalogue in sort order and opens.
#include <algorithm>
#include <functional>

#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/transfers/models/WorkerTask.h"
#include "Quillar/sync/PendingAddDocumentStore.h"
#include "Quillar/zozudu/ZozuduCreatorWrite.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

namespace {

struct FetchedItem {
    ZozuduItemResponse item;
    std::vector<ZozuduItemResponse> attachments;
};

bool confirmationChangedNothing(const CreatedZozuduItem& created, const std::string& title,
                                const std::vector<std::string>& authors, const std::optional<std::int64_t>& year) {
    return title == created.title && authors == created.authors && year == created.year;
}

ZozuduItemPatch confirmationPatch(const CreatedZozuduItem& created, const std::string& title,
                                  const std::vector<std::string>& authors, const std::optional<std::int64_t>& year) {
    ZozuduItemPatch patch;
    patch.title = title.empty() ? created.title : title;
    patch.creators = ZozuduCreatorWrite::authors(authors.empty() ? created.authors : authors);
    if (year && *year > 0) patch.date = std::to_string(*year);
    return patch;
}

CreatedZozuduItem rebuiltItem(const CreatedZozuduItem& created, const FetchedItem& fetched, const std::string& title,
                              const std::optional<std::int64_t>& year) {
    const auto& data = fetched.item.data;
    CreatedZozuduItem item;
    item.id = fetched.item.key;
    if (data.title && !data.title->empty())
        item.title = *data.title;
    else
        item.title = title.empty() ? created.title : title;
    item.authors = data.authorNames();
    if (auto itemYear = data.year())
        item.year = *itemYear;
    else
        item.year = year;
    item.doi = data.doiWithoutResolver();
    item.arxiv = data.arxivID();
    if (!fetched.attachments.empty()) {
        item.fileID = fetched.attachments.front().key;
        item.filehash = fetched.attachments.front().data.md5;
    }
    item.groupID = created.groupID;
    return item;
}

// Clears the stored pending add only when it is the add of `itemID`: another add may have stored its own since.
void clearPendingAdd(const std::string& itemID) {
    if (auto pending = PendingAddDocumentStore::load(); pending && pending->id == itemID)
        PendingAddDocumentStore::save(std::nullopt);
}

}  // namespace

QCoro::Task<OpenPaper> LibraryModel::completePDFAdd(CreatedZozuduItem created, std::string title,
                                                    std::vector<std::string> authors,
                                                    std::optional<std::int64_t> year,
                                                    std::shared_ptr<ZozuduProvider> provider, std::stop_token stop) {
    QPointer<LibraryModel> self(this);
    if (errorMessage_) setErrorMessage(std::nullopt);
    CreatedZozuduItem item = created;
    if (!confirmationChangedNothing(created, title, authors, year)) {
        auto patch = confirmationPatch(created, title, authors, year);
        // Named, not temporaries: the compiler destroys temporaries of a co_await expression twice.
        std::function<FetchedItem()> work = [provider, created, patch, stop] {
            auto api = provider->libraryAPI();
            const auto user = provider->userID();
            api->patchItem(user, created.id, created.groupID, patch, stop);
            FetchedItem fetched;
            fetched.item = api->fetchItemResponse(user, created.id, created.groupID, stop);
            fetched.attachments = api->fetchChildAttachments(user, created.id, created.groupID, stop);
            return fetched;
        };
        auto request = onWorkerThread<FetchedItem>(std::move(work));
        auto fetched = co_await request;
        if (!self) throw CancellationError();
        item = rebuiltItem(created, fetched, title, year);
    }
    clearPendingAdd(created.id);
    auto document = item.remoteDocument(Clock::shared().now());
    insertAddedDocument(document);
    auto opening = openCatalogDocument(std::move(document), std::move(provider), stop);
    co_return co_await opening;
}

void LibraryModel::insertAddedDocument(RemoteDocument document) {
    auto documents = state_.documents;
    auto same = std::find_if(documents.begin(), documents.end(), [&](const auto& d) { return d.id == document.id; });
    if (same != documents.end())
        *same = std::move(document);
    else
        documents.push_back(std::move(document));
    setDocuments(std::move(documents));
    setDocuments(sortDocuments(state_.documents, state_.sortOrder));
    catalogDidChange();
}

}  // namespace quillar
