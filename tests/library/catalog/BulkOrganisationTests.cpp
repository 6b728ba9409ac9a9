// Bulk runs over the selection on the recording provider: guards, progress, failures, the closing steps.
#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

struct BulkWorld {
    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::unique_ptr<LibraryModel> model;
    std::vector<int> completed;

    BulkWorld() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        model = std::make_unique<LibraryModel>(
            LibraryModel::Dependencies{nullptr, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        QObject::connect(model.get(), &LibraryModel::bulkCompletedChanged,
                         [this] { completed.push_back(model->bulkCompleted()); });
        model->setDocuments({document("a", {}, "Alpha"), document("b", {}, "Beta"), document("c", {}, "Gamma")});
        model->setTrashedDocuments({document("y", {}, "Yak"), document("x", {}, "Xylophone")});
        model->setCollections({{"C1", "One", std::nullopt, std::nullopt}});
        model->setDocumentIDsByCollection({{"C1", {"a"}}});
    }
    ~BulkWorld() {
        model.reset();
        LibraryCatalogSnapshot::resetCachesForTesting();
        L10nCatalog::setSharedForTesting(nullptr);
    }
    void settle() { ASSERT_TRUE(queue->runUntil([&] { return !model->isBulkWorking(); })); }
};

std::vector<std::string> ids(const std::vector<RemoteDocument>& documents) {
    std::vector<std::string> result;
    for (auto& d : documents) result.push_back(d.id);
    return result;
}

TEST(BulkOrganisation, GuardsSendNothing) {
    BulkWorld world;
    world.model->moveSelectionToTrash(world.provider);  // nothing selected
    EXPECT_FALSE(world.model->isBulkWorking());
    world.model->setSelectedDocumentIDs({"a"});
    world.model->removeSelectionFromCurrentCollection(world.provider);  // filter is `all`
    world.provider->log->hold("patchItem");
    world.model->moveSelectionToTrash(world.provider);
    world.model->restoreSelection(world.provider);  // a run is under way
    world.provider->log->release("patchItem");
    world.settle();
    EXPECT_EQ(world.provider->log->calls().size(), 1u);
}

TEST(BulkOrganisation, ARunGoesPastAFailureAndClosesOnce) {
    BulkWorld world;
    world.model->setSelectedDocumentIDs({"a", "b", "c"});
    const auto error = ZozuduAPIError::httpError(412, std::nullopt);
    world.provider->log->failFor("patchItem", "b", std::make_exception_ptr(error));
    world.model->moveSelectionToTrash(world.provider);
    EXPECT_TRUE(world.model->isBulkWorking());
    EXPECT_EQ(world.model->bulkTotal(), 3);
    world.settle();

    EXPECT_EQ(world.completed, (std::vector<int>{0, 1, 2, 3, 0}));  // begin, each document, end
    EXPECT_EQ(world.model->errorMessage(), error.localizedDescription());
    EXPECT_EQ(world.model->statusMessage(), "2 papers moved to Trash");
    EXPECT_TRUE(world.model->selectedDocumentIDs().empty());
    EXPECT_EQ(world.model->bulkTotal(), 0);
    EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"b"}));
    EXPECT_EQ(ids(world.model->trashedDocuments()), (std::vector<std::string>{"a", "c", "x", "y"}));
}

TEST(BulkOrganisation, AddingAddsEveryIDOnceAtTheEndAndRestoringSorts) {
    BulkWorld world;
    world.provider->setActiveGroupID("G");
    world.model->setSelectedDocumentIDs({"a", "b"});
    world.model->addSelectionToCollection("C1", world.provider);
    world.settle();
    EXPECT_EQ(world.model->documentIDsByCollection().at("C1"), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(world.provider->log->calls("addToCollection")[0].arguments,
              (std::vector<std::string>{"a", "C1", "-"}));  // the scope's library, not the last listing's

    world.model->setCollectionFilter(LibraryCollectionFilter::Kind::trash);
    world.model->setSelectedDocumentIDs({"y", "x"});
    world.model->restoreSelection(world.provider);
    world.settle();
    EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"a", "b", "c", "x", "y"}));
    EXPECT_TRUE(world.model->trashedDocuments().empty());
}

}  // namespace
}  // namespace quillar::test
