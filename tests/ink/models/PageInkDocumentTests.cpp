// The page ink document's state and lifecycle: document ids, binding, the placement reset, the install gate,
// persists in flight, and its drawing access and edit hooks.
#include "tests/ink/models/PageInkDocumentWorld.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using Variant = InkStore::Variant;

TEST_F(PageInkDocumentTest, DocumentIdsFollowTheVariant) {
    struct Case {
        std::optional<std::string> given;
        Variant variant;
        std::optional<std::string> created;
        std::string ensured;
    } cases[] = {
        {"X", Variant::reading, "X#reading3", "X#reading3"},
        {"X#reading3", Variant::reading, "X#reading3", "X#reading3"},
        {"", Variant::reading, "", "local-F#reading3"},
        {"  \n", Variant::reading, "  \n#reading3", "local-F#reading3"},
        {std::nullopt, Variant::reading, std::nullopt, "local-F#reading3"},
        {"X", Variant::pdf, "X", "X"},
        {std::nullopt, Variant::pdf, std::nullopt, "local-F"},
    };
    for (const auto& c : cases) {
        auto document = makeDocument("F", std::nullopt, c.given, c.variant);
        EXPECT_EQ(document->documentId(), c.created) << c.given.value_or("nil");
        document->ensureDocumentId();
        EXPECT_EQ(document->documentId(), c.ensured) << c.given.value_or("nil");
    }
    // Blanks count as no id, whatever suffix they carry.
    auto blank = makeDocument("F", std::nullopt, "  ", Variant::pdf);
    blank->ensureDocumentId();
    EXPECT_EQ(blank->documentId(), "local-F");
}

TEST_F(PageInkDocumentTest, BindingEmptiesTheDocumentAndStalesEveryPreparedChange) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    document->rebuildCaches(sidecarWith({{3, one}}));
    document->caches()->withLock([](PageInkCaches::Locked& s) {
        s.writeEpochByPage[3] = 3;
        s.lastKnownAttributes[3].anchorWidth = 40;
        s.openContentSha1Cache = "abc";
    });
    const auto versionBefore = document->contentVersion(3);
    auto pull = std::make_shared<CancellableTask>();
    document->setCloudPullTask(pull);
    document->setHistoryStacksForTesting({InkEdit{}}, {InkEdit{}});
    const auto placed = std::make_shared<const InkPlacementResolver::Document>();
    document->setPlacementDocument(PageInkDocument::PlacementDocument{placed, {}, "F", {"text"}});
    SignalCounter revisions(document.get(), &PageInkDocument::revisionChanged);
    SignalCounter undoFlags(document.get(), &PageInkDocument::canUndoChanged);

    // The same paper again: emptied, but the placement document stays.
    document->bind("F", std::nullopt, "D");
    EXPECT_TRUE(pull->isCancelled());
    EXPECT_TRUE(document->undoStack().empty());
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->canRedo());
    EXPECT_EQ(undoFlags.count(), 1);
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_EQ(document->revision(), 1u);
    ASSERT_TRUE(document->placementDocument());
    EXPECT_EQ(document->placementDocument()->document, placed);
    EXPECT_TRUE(document->drawing(3).empty());

    // Another paper: the page that had epoch 3 has 4 and a new content version, with no drawing left.
    document->rebuildCaches(sidecarWith({{3, one}}));
    document->caches()->withLock([](PageInkCaches::Locked& s) { s.writeEpochByPage[3] = 3; });
    document->bind("G", "/papers/G.pdf", "E");
    EXPECT_EQ(document->writeEpoch(3), 4u);
    EXPECT_GT(document->contentVersion(3), versionBefore);
    EXPECT_FALSE(document->placementDocument());
    EXPECT_EQ(document->fileId(), "G");
    EXPECT_EQ(document->pdfURL(), std::filesystem::path("/papers/G.pdf"));
    EXPECT_EQ(document->documentId(), "E#reading3");
    document->caches()->withLock([](PageInkCaches::Locked& s) {
        EXPECT_TRUE(s.drawingCache.empty());
        EXPECT_EQ(s.pageCountCache, 0);
        EXPECT_TRUE(s.lastKnownAttributes.empty()) << "binding forgets the buckets' attributes";
        EXPECT_FALSE(s.openContentSha1Cache);
    });
}

TEST_F(PageInkDocumentTest, ThePlacementResetNotifiesOnlyWhenATableGoes) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    SignalCounter placements(document.get(), &PageInkDocument::placementRevisionChanged);
    const auto serial = document->placementSerial();

    document->resetPlacement(false, true);
    EXPECT_EQ(document->placementRevision(), 0u);
    EXPECT_EQ(placements.count(), 0);
    EXPECT_EQ(document->placementSerial(), serial + 1);

    document->caches()->withLock([](PageInkCaches::Locked& s) {
        s.placementTable = std::make_shared<const ReadingInkPlacementTable>();
        s.sessionNativeBuckets = {4};
    });
    document->resetPlacement(false, true);
    EXPECT_EQ(document->placementRevision(), 1u);
    document->caches()->withLock([](PageInkCaches::Locked& s) {
        EXPECT_FALSE(s.placementTable);
        EXPECT_EQ(s.sessionNativeBuckets, (std::set<std::int64_t>{4})) << "kept unless asked";
    });
    document->resetPlacement(true, true);
    document->caches()->withLock([](PageInkCaches::Locked& s) { EXPECT_TRUE(s.sessionNativeBuckets.empty()); });
    EXPECT_EQ(placements.count(), 1);
}

TEST_F(PageInkDocumentTest, InstallsTakeTheSlotInArrivalOrder) {
    auto document = makeDocument();
    std::vector<std::string> ran;
    document->beginInstall([&] { ran.push_back("first"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"first"})) << "a free slot is taken at once";
    document->beginInstall([&] { ran.push_back("second"); });
    document->beginInstall([&] { ran.push_back("third"); });
    queue->runPending();
    EXPECT_EQ(ran.size(), 1u);

    document->finishInstall();
    queue->runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(document->isInstalling()) << "the slot passed straight on";
    document->finishInstall();
    queue->runPending();
    EXPECT_EQ(ran.back(), "third");
    document->finishInstall();
    EXPECT_FALSE(document->isInstalling());
}

TEST_F(PageInkDocumentTest, PersistWaitersGoOnWhenTheLastPersistEnds) {
    auto document = makeDocument();
    int immediate = 0;
    document->awaitPendingPersists([&] { ++immediate; });
    EXPECT_EQ(immediate, 1) << "nothing in flight: no wait";

    document->beginPersist();
    document->beginPersist();
    std::vector<int> resumed;
    document->awaitPendingPersists([&] { resumed.push_back(1); });
    document->awaitPendingPersists([&] { resumed.push_back(2); });
    document->persistDidFinish();
    queue->runPending();
    EXPECT_TRUE(resumed.empty()) << "one persist still runs";
    document->persistDidFinish();
    queue->runPending();
    EXPECT_EQ(resumed, (std::vector<int>{1, 2}));

    document->persistDidFinish();
    EXPECT_EQ(document->inFlightPersistCount(), 0) << "never below 0";

    // A waiter left behind by a document that went away is not run.
    document->beginPersist();
    document->awaitPendingPersists([&] { resumed.push_back(3); });
    document->persistDidFinish();
    document.reset();
    queue->runPending();
    EXPECT_EQ(resumed.size(), 2u);
}

TEST_F(PageInkDocumentTest, PageReadsAnswerZeroAndEmptyForUnknownPages) {
    auto document = makeDocument();
    EXPECT_TRUE(document->drawing(9).empty());
    EXPECT_EQ(document->contentVersion(9), 0u);
    EXPECT_EQ(document->writeEpoch(9), 0u);
    EXPECT_TRUE(document->inkedPageData().empty());

    document->rebuildCaches(sidecarWith({{7, one}, {2, two}, {5, three}}));
    document->caches()->withLock([](PageInkCaches::Locked& s) { s.drawingCache[8] = Drawing(); });
    auto data = document->inkedPageData();
    ASSERT_EQ(data.size(), 3u) << "an empty drawing has no data";
    EXPECT_EQ(data[0], std::make_pair(std::int64_t(2), two.encode()));
    EXPECT_EQ(data[1].first, 5);
    EXPECT_EQ(data[2].first, 7);
}

TEST_F(PageInkDocumentTest, DrawingsGoToEveryLiveCanvasButTheOneThatDrewThem) {
    auto document = makeDocument();
    std::vector<std::string> calls;
    auto sink = [&](std::string name, std::shared_ptr<int> owner) {
        return CanvasSink{owner, [&calls, name](std::int64_t page, const Drawing& drawing) {
                              calls.push_back(name + ":" + std::to_string(page) + ":" +
                                              std::to_string(drawing.strokes().size()));
                          }};
    };
    auto left = std::make_shared<int>(0), right = std::make_shared<int>(0), closed = std::make_shared<int>(0);
    document->addCanvasSink(sink("left", left));
    document->addCanvasSink(sink("right", right));
    document->addCanvasSink(sink("closed", closed));
    closed.reset();

    document->pushDrawingToCanvases(two, 4, left.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"right:4:2"}));
    EXPECT_EQ(document->canvasSinks().size(), 2u) << "the closed canvas is dropped for good";
    calls.clear();
    document->pushDrawingToCanvases(one, 1);
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"left:1:1", "right:1:1"}));
}

TEST_F(PageInkDocumentTest, AReaderEditIsToldToInkSyncWithItsTime) {
    auto document = makeDocument("F");
    const TimePoint editedAt = at(5000);
    document->noteReaderEdit(editedAt);
    EXPECT_EQ(document->lastEditAt(), editedAt);
    ASSERT_EQ(pushPending->edits.size(), 1u);
    EXPECT_EQ(pushPending->edits[0], std::make_pair(std::string("F"), editedAt));

    std::vector<TimePoint> told;
    document->setOnReaderEdit([&](const std::string&, TimePoint at) { told.push_back(at); });
    document->noteReaderEdit(at(6000));
    EXPECT_EQ(told, (std::vector<TimePoint>{at(6000)}));
    EXPECT_EQ(pushPending->edits.size(), 1u);
}

TEST_F(PageInkDocumentTest, HistoryFlagsNotifyOnlyWhenTheyChange) {
    auto document = makeDocument();
    int told = 0;
    document->setOnHistoryFlagsChanged([&] { ++told; });
    SignalCounter undo(document.get(), &PageInkDocument::canUndoChanged);
    SignalCounter redo(document.get(), &PageInkDocument::canRedoChanged);
    document->refreshHistoryFlags();
    EXPECT_EQ(told, 0);
    document->setHistoryStacksForTesting({InkEdit{}}, {});
    EXPECT_TRUE(document->canUndo());
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(redo.count(), 0);
    EXPECT_EQ(told, 1);
    document->setHistoryStacksForTesting({InkEdit{}, InkEdit{}}, {});
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace quillar::test
