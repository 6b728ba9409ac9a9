// The single transfer lane on a manual main queue: queueing, the order and log lines of queued starts, replacing a
// chain, who clears the transfer in flight, and the return to the unfetched state.
#include <gtest/gtest.h>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/sync/PendingAddDocumentStore.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

// Operations the test ends by hand; each records that it started and with which stop token.
struct Operations {
    std::vector<std::string> started;
    std::map<std::string, std::shared_ptr<TaskCompletion>> running;
    std::map<std::string, std::stop_token> tokens;

    LibraryModel::TransferOperation make(const std::string& name) {
        return [this, name](std::stop_token stop) {
            started.push_back(name);
            tokens[name] = stop;
            return running[name] = TaskCompletion::make();
        };
    }
    void end(const std::string& name) { running.at(name)->finish(); }
};

struct LaneWorld : CatalogWorld {
    LibraryModel model;
    Operations ops;
    LaneWorld() { DiagnosticsLog::resetForTesting(); }
    ~LaneWorld() { DiagnosticsLog::resetForTesting(); }
    std::vector<std::string> queued() const { return model.queuedDocumentIDs(); }
};

TEST(TransferLane, QueueingOnAnIdleLaneRunsAtOnce) {
    LaneWorld world;
    auto task = world.model.queueTransfer("A", world.ops.make("A"));
    world.queue->runPending();
    EXPECT_EQ(world.ops.started, std::vector<std::string>{"A"});
    EXPECT_TRUE(world.queued().empty());
    ASSERT_TRUE(world.model.pdfTransferTask);
    world.ops.end("A");
    EXPECT_FALSE(world.model.pdfTransferTask);
    EXPECT_TRUE(task.completion->isFinished());
}

TEST(TransferLane, QueuedTransfersStartInOrderOneAfterAnother) {
    LaneWorld world;
    world.model.runTransfer(world.ops.make("R"));
    world.queue->runPending();
    for (const char* id : {"A", "B", "C"}) world.model.queueTransfer(id, world.ops.make(id));
    EXPECT_EQ(world.queued(), (std::vector<std::string>{"A", "B", "C"}));
    world.queue->runPending();
    EXPECT_EQ(world.ops.started, std::vector<std::string>{"R"});

    world.ops.end("R");
    world.queue->runPending();
    EXPECT_EQ(world.ops.started, (std::vector<std::string>{"R", "A"}));
    EXPECT_EQ(world.queued(), (std::vector<std::string>{"A", "B", "C"}));  // A leaves when it ends
    world.ops.end("A");
    world.queue->runPending();
    EXPECT_EQ(world.queued(), (std::vector<std::string>{"B", "C"}));
    world.ops.end("B");
    world.queue->runPending();
    world.ops.end("C");
    world.queue->runPending();
    EXPECT_EQ(world.ops.started, (std::vector<std::string>{"R", "A", "B", "C"}));
    EXPECT_TRUE(world.queued().empty());
    EXPECT_FALSE(world.model.pdfTransferTask);
    EXPECT_EQ(TransferWorld::transferLines(),
              (std::vector<std::string>{"queue · behind transfer in flight, queued=1",
                                        "queue · behind transfer in flight, queued=2",
                                        "queue · behind transfer in flight, queued=3", "queue · start (remaining=3)",
                                        "queue · start (remaining=2)", "queue · start (remaining=1)"}));
}

TEST(TransferLane, RunningAnotherTransferCancelsTheWholeChain) {
    LaneWorld world;
    world.model.runTransfer(world.ops.make("R"));
    world.queue->runPending();
    world.model.queueTransfer("A", world.ops.make("A"));
    world.model.queueTransfer("B", world.ops.make("B"));

    const auto replacing = world.model.runTransfer(world.ops.make("X"));
    EXPECT_TRUE(world.ops.tokens["R"].stop_requested());  // reached through B and A
    world.queue->runPending();
    // The cancelled operation ends in its own time; the queued ones then end without running.
    world.ops.end("R");
    world.queue->runPending();
    EXPECT_EQ(world.ops.started, (std::vector<std::string>{"R", "X"}));
    EXPECT_TRUE(world.queued().empty());
    EXPECT_EQ(TransferWorld::transferLines().back(), "run · replacing transfer in flight (queued=2)");
    // The newer transfer stays in flight until it ends itself.
    ASSERT_TRUE(world.model.pdfTransferTask);
    EXPECT_EQ(world.model.pdfTransferTask->completion, replacing.completion);
    world.ops.end("X");
    EXPECT_FALSE(world.model.pdfTransferTask);
}

TEST(TransferLane, CancellingEveryTransferEmptiesTheQueueAtOnce) {
    LaneWorld world;
    world.model.runTransfer(world.ops.make("R"));
    world.queue->runPending();
    world.model.queueTransfer("A", world.ops.make("A"));
    world.model.queueTransfer("A", world.ops.make("A2"));
    world.model.cancelTransfers();
    EXPECT_TRUE(world.ops.tokens["R"].stop_requested());
    EXPECT_TRUE(world.queued().empty());
    EXPECT_FALSE(world.model.pdfTransferTask);
    world.ops.end("R");
    world.queue->runPending();
    EXPECT_EQ(world.ops.started, std::vector<std::string>{"R"});
}

TEST(TransferLane, ResetToNotFetchedKeepsOrderAndStatusFilterAndClearsTheRest) {
    LaneWorld world;
    auto& m = world.model;
    m.setDocuments({document("d1", "f1", "One")});
    m.setSortOrder(LibrarySortOrder::yearNewest);
    m.setReadingStatusFilter(LibraryReadingStatus::unread);
    m.setSearchQuery("neural");
    m.setSelectedDocumentIDs({"d1"});
    m.setSelectedTags({"ml"});
    m.setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::favorites));
    m.setOpeningDocumentID(std::string("d1"));
    m.setErrorMessage(std::string("old"));
    PendingAddDocumentStore::save(
        PendingAddDocumentStore::Pending{"ITEM", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});

    m.resetToNotFetched();
    EXPECT_TRUE(m.documents().empty());
    EXPECT_EQ(m.sortOrder(), LibrarySortOrder::yearNewest);
    EXPECT_EQ(m.readingStatusFilter(), LibraryReadingStatus::unread);
    EXPECT_TRUE(m.searchQuery().empty());
    EXPECT_TRUE(m.selectedDocumentIDs().empty());
    EXPECT_TRUE(m.selectedTags().empty());
    EXPECT_EQ(m.collectionFilter(), LibraryCollectionFilter());
    EXPECT_FALSE(m.openingDocumentID());
    EXPECT_FALSE(m.errorMessage());
    EXPECT_EQ(m.statusMessage(), L10nCatalog::localizedText("library.model.not_fetched"));
    EXPECT_EQ(PendingAddDocumentStore::load(), std::nullopt);
}

}  // namespace
}  // namespace quillar::test
