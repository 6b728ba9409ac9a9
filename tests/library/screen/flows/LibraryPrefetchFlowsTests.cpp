// Prefetching the library and downloading the selection through the screen's flows: each runs as the model's one
// PDF transfer with the session's provider, replaces a transfer in flight, and reports its end; the bulk download
// empties the selection afterwards and leaves selection mode on.
#include <gtest/gtest.h>

#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "tests/library/screen/flows/OpeningRecordingFlows.h"
#include "tests/support/FakeZozuduProvider.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

RemoteDocument fetchable(const std::string& id) {
    auto d = document(id, "F-" + id);
    d.filehash = "0123456789abcdef0123456789abcdef";
    return d;
}

struct PrefetchFlowsWorld : OpeningFlowsWorld {
    struct Attempt {
        std::string id;
        std::stop_token stop;
        std::function<void(std::exception_ptr)> answer;
    };
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::vector<Attempt> attempts;
    bool finished = false;

    PrefetchFlowsWorld() {
        ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        ZozuduSession::shared().setProvider(provider);
        makeScreen();
        model().setBulkDownloadForTesting([this](const RemoteDocument& d, std::shared_ptr<ZozuduProvider> used,
                                                 std::stop_token stop, std::function<void(std::exception_ptr)> done) {
            EXPECT_EQ(used, provider);  // the session's
            attempts.push_back({d.id, stop, std::move(done)});
        });
    }
    ~PrefetchFlowsWorld() { ZozuduSession::shared().setProvider(nullptr); }
    LibraryScreenFlows::Done finish() {
        return [this] { finished = true; };
    }
    // Answers the latest attempt and lets the run's pause pass.
    void answer(std::exception_ptr failure = nullptr) {
        attempts.back().answer(failure);
        queue->runPending();
        queue->advance(1s);
    }
    std::vector<std::string> attemptIDs() const {
        std::vector<std::string> ids;
        for (const auto& a : attempts) ids.push_back(a.id);
        return ids;
    }
};

TEST(LibraryPrefetchFlows, DownloadsRunAsTheTransferAndFinishWhenTheRunEnds) {
    PrefetchFlowsWorld world;
    world.flows->downloadDocuments({fetchable("A"), fetchable("B")}, world.finish());
    EXPECT_TRUE(world.attempts.empty());  // the transfer starts on the main queue
    world.queue->runPending();
    EXPECT_TRUE(world.model().isPrefetching());
    EXPECT_EQ(world.attemptIDs(), std::vector<std::string>{"A"});
    world.answer();
    EXPECT_EQ(world.attemptIDs(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(world.finished);
    world.answer();
    EXPECT_TRUE(world.finished);
    EXPECT_FALSE(world.model().isPrefetching());
}

TEST(LibraryPrefetchFlows, TheLibraryPrefetchTakesThePrefetchableDocumentsAndAReplacementStopsIt) {
    PrefetchFlowsWorld world;
    world.model().setDocuments({fetchable("A"), document("no-hash", "F-x"), fetchable("sample-1"), fetchable("B")});
    world.flows->prefetchLibrary(world.finish());
    world.queue->runPending();
    world.answer();
    EXPECT_EQ(world.attemptIDs(), (std::vector<std::string>{"A", "B"}));

    // Another transfer replaces the run: its download is stopped, and the prefetch still reports its end.
    bool replaced = false;
    world.model().runTransfer([&](std::stop_token) {
        replaced = true;
        return TaskCompletion::succeeded();
    });
    EXPECT_TRUE(world.attempts.back().stop.stop_requested());
    world.answer(std::make_exception_ptr(CancellationError()));
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(world.finished);
    EXPECT_FALSE(world.model().isPrefetching());
}

TEST(LibraryPrefetchFlows, APrefetchThatReplacesARunningOneFetchesItsOwnDocumentsOnceTheOldOneHasStopped) {
    PrefetchFlowsWorld world;
    world.model().setDocuments({fetchable("A"), fetchable("B")});
    world.flows->prefetchLibrary(world.finish());
    world.queue->runPending();
    ASSERT_EQ(world.attemptIDs(), std::vector<std::string>{"A"});

    bool replacementFinished = false;
    world.flows->downloadDocuments({fetchable("C"), fetchable("D")}, [&] { replacementFinished = true; });
    world.queue->runPending();
    EXPECT_TRUE(world.attempts.back().stop.stop_requested());
    EXPECT_EQ(world.attemptIDs(), std::vector<std::string>{"A"});  // the old download still gives up first
    world.answer(std::make_exception_ptr(CancellationError()));
    EXPECT_TRUE(world.finished);
    EXPECT_EQ(world.attemptIDs(), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(world.attempts.back().stop.stop_requested());
    EXPECT_TRUE(world.model().isPrefetching());
    EXPECT_EQ(world.model().prefetchTotal(), 2);

    world.answer();
    world.answer();
    EXPECT_EQ(world.attemptIDs(), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_TRUE(replacementFinished);
    EXPECT_FALSE(world.model().isPrefetching());
}

TEST(LibraryPrefetchFlows, TheBulkDownloadEmptiesTheSelectionAfterwardsAndSelectingGoesOn) {
    PrefetchFlowsWorld world;
    auto& s = *world.screen;
    world.model().setDocuments({fetchable("A"), document("no-file"), fetchable("B")});
    s.beginSelecting();
    world.model().setSelectedDocumentIDs({"A", "no-file"});
    ASSERT_TRUE(s.perform("downloadSelected"));
    world.queue->runPending();
    EXPECT_EQ(world.attemptIDs(), std::vector<std::string>{"A"});
    EXPECT_EQ(world.model().selectedDocumentIDs().size(), 2u);  // kept while the download runs
    world.answer();
    EXPECT_TRUE(world.model().selectedDocumentIDs().empty());
    EXPECT_TRUE(s.isSelecting());
}

}  // namespace
}  // namespace quillar::test
