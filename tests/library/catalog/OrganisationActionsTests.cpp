// The organisation actions on the recording provider: what each one sends, and how success and failure leave
// the catalogue, the selection and the messages; the read mark.
#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

using Call = FakeZozuduCalls::Call;

struct OrganisationWorld {
    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::unique_ptr<LibraryModel> model;
    int outcomes = 0;

    OrganisationWorld() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
        LibraryCatalogSnapshot::resetCachesForTesting();
        ReadingStateStore::resetForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        model = std::make_unique<LibraryModel>(
            LibraryModel::Dependencies{nullptr, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        QObject::connect(model.get(), &LibraryModel::statusMessageChanged, [this] { ++outcomes; });
        QObject::connect(model.get(), &LibraryModel::errorMessageChanged, [this] { ++outcomes; });
        model->setDocuments({document("b", {}, "Beta"), document("a", {}, "Alpha")});
        model->setTrashedDocuments({document("z", {}, "Zeta")});
        model->setCollections({{"C1", "One", std::nullopt, std::nullopt}});
        model->setDocumentIDsByCollection({{"C1", {"a", "b"}}});
        model->setSelectedDocumentIDs({"a", "b"});
    }
    ~OrganisationWorld() {
        model.reset();
        ReadingStateStore::resetForTesting();
        LibraryCatalogSnapshot::resetCachesForTesting();
        L10nCatalog::setSharedForTesting(nullptr);
    }
    void settle(int before) { ASSERT_TRUE(queue->runUntil([&] { return outcomes > before; })); }
};

std::vector<std::string> ids(const std::vector<RemoteDocument>& documents) {
    std::vector<std::string> result;
    for (auto& d : documents) result.push_back(d.id);
    return result;
}

TEST(OrganisationActions, EachActionWritesThenChangesTheCatalogue) {
    using Act = std::function<void(LibraryModel&, std::shared_ptr<ZozuduProvider>)>;
    const struct {
        const char* what;
        Act act;
        Call call;
        const char* status;
        std::vector<std::string> documents, trash, selection, membersOfC1;
    } cases[] = {
        {"trash", [](auto& m, auto p) { m.moveToTrash(document("a", {}, "Alpha"), p); },
         {"patchItem", {"u1", "a", "-"}}, "library.org.done_trash", {"b"}, {"a", "z"}, {"b"}, {"b"}},
        {"restore", [](auto& m, auto p) { m.restoreFromTrash(document("z", {}, "Zeta"), p); },
         {"patchItem", {"u1", "z", "-"}}, "library.org.done_restore", {"a", "b", "z"}, {}, {"a", "b"}, {"a", "b"}},
        {"add", [](auto& m, auto p) { m.addToCollection(document("z"), "C1", p); },
         {"addToCollection", {"z", "C1", "-"}}, "library.org.done_add_collection", {"b", "a"}, {"z"}, {"a", "b"},
         {"a", "b", "z"}},
        {"remove", [](auto& m, auto p) {
             m.setCollectionFilter(LibraryCollectionFilter::collection("C1"));
             m.removeFromCurrentCollection(document("a"), p);
         },
         {"removeFromCollection", {"a", "C1", "-"}}, "library.org.done_remove_collection", {"b", "a"}, {"z"}, {"b"},
         {"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrganisationWorld world;
        const int before = world.outcomes;
        c.act(*world.model, world.provider);
        world.settle(before);
        EXPECT_EQ(world.provider->log->calls(), (std::vector<Call>{c.call}));
        EXPECT_EQ(world.model->statusMessage(), L10nCatalog::localizedText(c.status));
        EXPECT_FALSE(world.model->errorMessage().has_value());
        EXPECT_EQ(ids(world.model->documents()), c.documents);
        EXPECT_EQ(ids(world.model->trashedDocuments()), c.trash);
        EXPECT_EQ(world.model->selectedDocumentIDs(), std::set<std::string>(c.selection.begin(), c.selection.end()));
        EXPECT_EQ(world.model->documentIDsByCollection().at("C1"),
                  std::set<std::string>(c.membersOfC1.begin(), c.membersOfC1.end()));
    }
}

TEST(OrganisationActions, WritesGoToTheLibraryOfTheScopeNotTheProvidersLast) {
    OrganisationWorld world;
    world.provider->setActiveGroupID("G");  // moved by a listing elsewhere
    int before = world.outcomes;
    world.model->moveToTrash(document("a"), world.provider);
    world.settle(before);
    before = world.outcomes;
    world.model->addToCollection(document("b"), "C1", world.provider);
    world.settle(before);
    EXPECT_EQ(world.provider->log->calls(), (std::vector<Call>{{"patchItem", {"u1", "a", "-"}},
                                                               {"addToCollection", {"b", "C1", "-"}}}));
}

TEST(OrganisationActions, AFailedWriteChangesNothingButTheError) {
    OrganisationWorld world;
    world.provider->log->fail("patchItem", std::make_exception_ptr(ZozuduAPIError::httpError(412, std::nullopt)));
    world.model->setStatusMessage("before");
    const int before = world.outcomes;
    world.model->moveToTrash(document("a"), world.provider);
    world.settle(before);
    EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(world.model->errorMessage(), ZozuduAPIError::httpError(412, std::nullopt).localizedDescription());
    EXPECT_EQ(world.model->statusMessage(), "before");
}

TEST(OrganisationActions, TrashingTwiceOrAMissingDocumentKeepsOneEntryInTitleOrder) {
    OrganisationWorld world;
    for (int round = 0; round < 2; ++round) {
        const int before = world.outcomes;
        world.model->moveToTrash(document("m", {}, "Alpha missing"), world.provider);
        world.settle(before);
    }
    EXPECT_EQ(ids(world.model->trashedDocuments()), (std::vector<std::string>{"m", "z"}));
    EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"b", "a"}));
}

TEST(OrganisationActions, SilentCasesAndCreateInAGroup) {
    OrganisationWorld world;
    world.model->removeFromCurrentCollection(document("a"), world.provider);  // filter is `all`
    world.model->setIsSyntheticFixture(true);
    world.model->moveToTrash(document("a"), world.provider);
    world.model->createCollection("New", world.provider);
    world.queue->runPending();
    EXPECT_TRUE(world.provider->log->calls().empty());
    world.model->setIsSyntheticFixture(false);

    world.model->setScope(LibraryScope::group("G"));
    world.provider->log->fail("createCollection", std::make_exception_ptr(ZozuduAPIError::forbidden(std::nullopt)));
    int before = world.outcomes;
    world.model->createCollection("New", world.provider);
    world.settle(before);
    EXPECT_EQ(world.provider->activeGroupID(), "G");
    EXPECT_TRUE(world.model->errorMessage().has_value());

    world.provider->log->fail("createCollection", nullptr);
    before = world.outcomes;
    world.model->createCollection("Aardvark", world.provider);
    world.settle(before);
    EXPECT_EQ(world.provider->log->calls("createCollection").back().arguments,
              (std::vector<std::string>{"u1", "Aardvark", "-", "G"}));
    EXPECT_EQ(world.model->collections()[0].id, "NEWCOLL1");
    EXPECT_TRUE(world.model->documentIDsByCollection().at("NEWCOLL1").empty());
}

TEST(OrganisationActions, ToggleReadMark) {
    OrganisationWorld world;
    world.model->toggleReadMark(document("a"));
    ASSERT_TRUE(ReadingStateStore::state("a").has_value());
    EXPECT_EQ(ReadingStateStore::state("a")->status(), LibraryReadingStatus::read);

    DocumentReadingState visited;
    visited.pageCount = 10;
    for (int page = 0; page < 9; ++page) visited.visitedPages.insert(page);
    ReadingStateStore::saveAll({{"b", visited}});
    ASSERT_EQ(ReadingStateStore::state("b")->status(), LibraryReadingStatus::read);
    world.model->toggleReadMark(document("b"));
    EXPECT_NE(ReadingStateStore::state("b")->status(), LibraryReadingStatus::read);
}

}  // namespace
}  // namespace quillar::test
