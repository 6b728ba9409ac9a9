// The model's duplicate groups and smart-view counts after the catalogue settles, and select-all over the visible
// list.
#include <gtest/gtest.h>

#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/catalog/LibraryListTestSupport.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

// A model whose background work waits in a list until the test runs it.
struct CachesWorld {
    CatalogWorld world;
    ListFixture fixture;
    std::vector<std::function<void()>> background;
    LibraryModel model{LibraryModel::Dependencies{
        nullptr, nullptr, fixture.sources(), [this](std::function<void()> work) { background.push_back(work); }}};

    void runBackground() {
        auto jobs = std::move(background);
        background.clear();
        for (auto& job : jobs) job();
        world.queue->runPending();
    }
};

std::vector<RemoteDocument> withDuplicate(int variant) {
    ListFixture fixture;
    auto documents = fixture.state.documents;
    documents[0].doi = "10.1/x";
    documents[1].doi = "10.1/x";
    documents[2].title = "variant " + std::to_string(variant);
    return documents;
}

TEST(LibraryModelCaches, DocumentChangesWithinTheQuietTimeGiveOneDuplicateRun) {
    CachesWorld w;
    for (int i = 0; i < 10; ++i) {
        w.model.setDocuments(withDuplicate(i));
        w.world.queue->advance(150ms);
    }
    EXPECT_TRUE(w.background.empty());
    w.world.queue->advance(50ms);
    ASSERT_EQ(w.background.size(), 2u) << "one duplicate run and one count run";
    w.runBackground();
    ASSERT_EQ(w.model.duplicateGroupsCache().size(), 1u);
    EXPECT_EQ(w.model.duplicateGroupsCache()[0].size(), 2u);

    // The duplicate groups changed, so the counts follow; an equal catalogue starts no duplicate run.
    w.world.queue->advance(200ms);
    w.runBackground();
    EXPECT_EQ(w.model.filterCount(LibraryCollectionFilter::Kind::duplicates), 2);
    w.model.setDocuments(withDuplicate(9));
    w.world.queue->advance(200ms);
    EXPECT_EQ(w.background.size(), 1u) << "only the counts run again";
}

TEST(LibraryModelCaches, AReadingStateNotificationRecountsAfterTheLast) {
    CachesWorld w;
    w.model.setDocuments(w.fixture.state.documents);
    w.world.queue->advance(200ms);
    w.runBackground();
    EXPECT_EQ(w.model.filterCount(LibraryCollectionFilter::Kind::favorites), 2);

    (*w.fixture.states)["a"].starred = true;
    NotificationCenter::defaultCenter().post(ReadingStateStore::didChangeNotification);
    w.world.queue->runPending();
    w.world.queue->advance(100ms);
    NotificationCenter::defaultCenter().post(ReadingStateStore::didChangeNotification);
    w.world.queue->runPending();
    w.world.queue->advance(199ms);
    EXPECT_TRUE(w.background.empty());
    w.world.queue->advance(1ms);
    ASSERT_EQ(w.background.size(), 1u);
    w.runBackground();
    EXPECT_EQ(w.model.filterCount(LibraryCollectionFilter::Kind::favorites), 3);
}

TEST(LibraryModelCaches, AStoppedRunWritesNothing) {
    CachesWorld w;
    w.model.setDocuments(withDuplicate(1));
    w.world.queue->advance(200ms);
    auto first = std::move(w.background);
    w.background.clear();
    w.model.setDocuments(w.fixture.state.documents);  // no duplicates
    w.world.queue->advance(200ms);
    for (auto& job : first) job();  // the stopped runs finish late
    w.world.queue->runPending();
    EXPECT_TRUE(w.model.duplicateGroupsCache().empty());
    EXPECT_TRUE(w.model.smartViewCountsCache().empty());
    w.runBackground();
    EXPECT_EQ(w.model.filterCount(LibraryCollectionFilter::Kind::all), 15);
}

TEST(LibraryModelCaches, SelectAllTakesTheVisibleDocumentsOrKeepsTheSelection) {
    CachesWorld w;
    w.model.setDocuments(w.fixture.state.documents);
    w.model.setDocumentIDsByCollection(w.fixture.state.documentIDsByCollection);
    w.model.setCollectionFilter(LibraryCollectionFilter::collection("c1"));
    w.model.selectAllVisible();
    EXPECT_EQ(w.model.selectedDocumentIDs(), (std::set<std::string>{"a", "b"}));
    w.model.setSearchQuery("zq");
    w.model.selectAllVisible();
    EXPECT_EQ(w.model.selectedDocumentIDs(), (std::set<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace quillar::test
