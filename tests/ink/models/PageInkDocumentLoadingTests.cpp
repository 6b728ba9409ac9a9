// Loading a page ink document from a scripted store on a manual main queue: settling reads, rebinding during a
// load, failures, strokes committed while a load runs, and the steps around a load.
#include "Platform/files/AtomicFile.h"
#include "Quillar/ink/document/PageInkExchange.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "tests/ink/models/PageInkDocumentWorld.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using Variant = InkStore::Variant;

TEST_F(PageInkDocumentTest, TwoEqualReadsSettleTheLoad) {
    auto document = makeDocument("F", std::filesystem::path("/papers/F.pdf"));
    InkSidecar stored = sidecarWith({{1, one}, {4, two}});
    stored.history = {InkHistoryEntry::make(at(10), InkHistoryAction::drew, 1, "here"),
                      InkHistoryEntry::make(at(20), InkHistoryAction::erased, 4, "here")};
    store->loads = {stored};
    store->merge = stored;
    store->previousGenerations = {4};
    document->bind("F", std::filesystem::path("/papers/F.pdf"), "D");
    store->storeDocumentIdFailure = "disk full";
    document->persistDocumentId();  // leaves an error for the load to clear
    drain();
    ASSERT_EQ(document->lastPersistError(), "disk full");
    const auto revision = document->revision();
    SignalCounter errors(document.get(), &PageInkDocument::lastPersistErrorChanged);

    bool done = false;
    document->reload([&] { done = true; });
    drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(store->loadCalls, 2);
    EXPECT_EQ(store->mergeCalls, 1);
    EXPECT_EQ(document->revision(), revision + 1);
    EXPECT_FALSE(document->lastPersistError());
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(document->drawing(1), one);
    EXPECT_EQ(document->drawing(4), two);
    ASSERT_EQ(document->historyLog().entries().size(), 2u);
    EXPECT_EQ(document->historyLog().entries()[0].pageIndex, 4) << "newest first";
    EXPECT_EQ(document->historyLog().pagesWithPreviousGeneration(), (std::set<std::int64_t>{4}));
}

TEST_F(PageInkDocumentTest, AStoreThatChangesOnEveryReadGivesFourReadsAndOneRecheck) {
    auto document = makeDocument();
    for (int i = 0; i < 6; ++i) store->loads.push_back(sidecarWith({{1, i % 2 ? one : two}}, 100 + i));
    const auto revision = document->revision();
    document->reload();
    drain();
    EXPECT_EQ(store->loadCalls, 6) << "four reads, the re-check, then the install of the page it found changed";
    EXPECT_EQ(store->mergeCalls, 0) << "no PDF, no merge";
    EXPECT_EQ(document->drawing(1), one) << "the fourth read is applied";
    EXPECT_EQ(document->revision(), revision + 1);

    // The re-check names the pages in which a fresh read differs.
    std::vector<std::int64_t> changed{-1};
    store->loads = {sidecarWith({{1, one}, {3, three}}, 100)};
    document->recheckUnsettledLoad(sidecarWith({{1, one}}, 100), "F", [&](auto pages) { changed = pages; });
    drain();
    EXPECT_EQ(changed, (std::vector<std::int64_t>{3}));
    document->recheckUnsettledLoad(sidecarWith({{1, one}}, 100), "G", [&](auto pages) { changed = pages; });
    EXPECT_TRUE(changed.empty()) << "another paper: nothing";
}

TEST_F(PageInkDocumentTest, RebindingDuringTheFirstReadLeavesTheDocumentAlone) {
    auto document = makeDocument();
    store->loads = {sidecarWith({{1, one}})};
    bool done = false;
    document->reload([&] { done = true; });
    document->bind("G", std::nullopt, "E");
    const auto revision = document->revision();
    drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(store->loadCalls, 1) << "the load stopped at its first check";
    EXPECT_EQ(document->revision(), revision);
    EXPECT_TRUE(document->drawing(1).empty());
    EXPECT_TRUE(document->historyLog().entries().empty());
}

TEST_F(PageInkDocumentTest, ASidecarWithoutAnIdIsShownWithTheDocumentsIdAndSettles) {
    auto document = makeDocument("F", std::nullopt, "D");
    store->loads = {sidecarWith({{2, one}}, 100, std::nullopt)};
    document->reload();
    drain();
    EXPECT_EQ(store->loadCalls, 2) << "the reads agree once both carry the document's id";
    EXPECT_EQ(document->drawing(2), one);
    EXPECT_EQ(store->documentIdWrites, 0) << "the load itself writes nothing";
}

TEST_F(PageInkDocumentTest, AFailingFirstReadEmptiesTheDocumentAndShowsTheError) {
    auto document = makeDocument();
    store->loads = {sidecarWith({{1, one}})};
    document->reload();
    drain();
    ASSERT_EQ(document->drawing(1), one);
    const auto revision = document->revision();
    const auto entries = document->historyLog().entries();

    store->loads = {std::string("the package is unreadable")};
    document->reload();
    drain();
    EXPECT_TRUE(document->drawing(1).empty());
    EXPECT_EQ(document->revision(), revision + 1);
    EXPECT_EQ(document->lastPersistError(), "the package is unreadable");
    EXPECT_EQ(document->lastPersistErrorText(), QString("the package is unreadable"));
    EXPECT_EQ(store->loadCalls, 3) << "no re-read, no re-check";
}

TEST_F(PageInkDocumentTest, AFailingMergeShowsTheFirstReadWithTheError) {
    auto document = makeDocument("F", std::filesystem::path("/papers/F.pdf"));
    store->loads = {sidecarWith({{1, one}})};
    store->merge = std::string("merge failed");
    const auto revision = document->revision();
    document->reload();
    drain();
    EXPECT_EQ(document->drawing(1), one);
    EXPECT_EQ(document->lastPersistError(), "merge failed");
    EXPECT_EQ(document->revision(), revision + 1);
    EXPECT_EQ(store->loadCalls, 2) << "the first read and the re-check";
}

TEST_F(PageInkDocumentTest, AFailingRereadAppliesTheLastGoodReadAndRechecks) {
    auto document = makeDocument();
    store->loads = {sidecarWith({{1, one}}), std::string("gone"), std::string("gone")};
    document->reload();
    drain();
    EXPECT_EQ(document->drawing(1), one);
    EXPECT_FALSE(document->lastPersistError());
    EXPECT_EQ(store->loadCalls, 3);
}

TEST_F(PageInkDocumentTest, AStrokeCommittedDuringALoadSurvivesItAndIsSaved) {
    const auto pdf = PDFFileStore::filesFolder() / "F.pdf";
    platform::writeFileAtomically(pdf, "%PDF");
    auto document = makeDocument("F", pdf);  // the real store beneath
    store->savePage({.fileId = "F", .pdfURL = pdf, .page = 1, .drawing = one});
    store->savePage({.fileId = "F", .pdfURL = pdf, .page = 2, .drawing = one});
    document->reload();
    drain();
    ASSERT_EQ(document->drawing(1), one);

    // Two loads start; then the canvas commits a stroke on page 1 (the first half of a commit: drawing, epoch,
    // content version under the lock), and another device's change of page 2 reaches the store.
    document->reload();
    document->reload();
    const auto committedEpoch = document->caches()->withLock([&](PageInkCaches::Locked& s) {
        s.drawingCache[1] = two;
        s.renewContentVersion(1);
        return s.advanceWriteEpoch(1);
    });
    const auto committedVersion = document->contentVersion(1);
    store->savePage({.fileId = "F", .pdfURL = pdf, .page = 2, .drawing = three});
    drain();

    EXPECT_EQ(document->drawing(1), two) << "both loads left the committed page as it was";
    EXPECT_EQ(document->writeEpoch(1), committedEpoch) << "so the commit is not stale";
    EXPECT_EQ(document->contentVersion(1), committedVersion);
    EXPECT_EQ(document->drawing(2), three) << "other pages follow the store";

    // The commit's second half goes through, and the stroke is in the package.
    ASSERT_EQ(document->writeEpoch(1), committedEpoch);
    store->savePage({.fileId = "F", .pdfURL = pdf, .page = 1, .drawing = document->drawing(1)});
    InkStore fresh(Variant::pdf);
    EXPECT_EQ(decodedPageDrawings(fresh.load("F", pdf)).at(1), two);

    // A later load has nothing to keep: page 1 follows the store again.
    store->savePage({.fileId = "F", .pdfURL = pdf, .page = 1, .drawing = three});
    document->reload();
    drain();
    EXPECT_EQ(document->drawing(1), three);
}

TEST_F(PageInkDocumentTest, AReadingLoadTakesTheOpenedContentHash) {
    PDFFileStore::Meta meta;
    meta.fileId = "F";
    meta.contentSha1 = "  abc123\n";
    PDFFileStore::writeMeta(meta);
    EXPECT_EQ(PageInkDocument::openContentSha1("F"), "abc123");
    EXPECT_EQ(PageInkDocument::openContentSha1("missing"), std::nullopt);
    EXPECT_EQ(PageInkDocument::openContentSha1("../F"), std::nullopt);
    meta.fileId = "E";
    meta.contentSha1 = " \n";
    PDFFileStore::writeMeta(meta);
    EXPECT_EQ(PageInkDocument::openContentSha1("E"), std::nullopt);

    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    InkSidecar stored = sidecarWith({{7, one}}, 100, "D#reading3");
    ReadingInkBasis written = basis("written", at(1));
    written.region = std::vector<double>{1, 2, 3, 4};
    written.contentSha1 = "other";
    stored.readingBases["7"] = written;
    store->loads = {stored};
    document->reload();
    drain();
    document->caches()->withLock([](PageInkCaches::Locked& s) { EXPECT_EQ(s.openContentSha1Cache, "abc123"); });
    EXPECT_EQ(document->readingBasis(7), written);
    EXPECT_EQ(document->currentReadingBasis(7), written.matchingContent("abc123"));
    EXPECT_NE(document->currentReadingBasis(7), written) << "measured on other content";
}

TEST_F(PageInkDocumentTest, PlacementRefreshesRunOnlyForReadingInkWithAPlacementDocument) {
    int runs = 0;
    PageInkDocument::setPlacementRefresh([&](PageInkDocument&, const std::shared_ptr<ScheduledWork>&) { ++runs; });
    auto pdfDocument = makeDocument();
    pdfDocument->setPlacementDocument(PageInkDocument::PlacementDocument{});
    pdfDocument->schedulePlacementRefresh();
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    document->schedulePlacementRefresh();
    queue->runPending();
    EXPECT_EQ(runs, 0);

    document->setPlacementDocument(PageInkDocument::PlacementDocument{});
    document->schedulePlacementRefresh();
    document->schedulePlacementRefresh();
    queue->runPending();
    EXPECT_EQ(runs, 1) << "the second replaced the first";

    document->schedulePlacementRefresh();
    document->resetPlacement(true, true);
    queue->runPending();
    EXPECT_EQ(runs, 1) << "a reset cancels the refresh";
}

TEST_F(PageInkDocumentTest, TheDocumentIdIsWrittenOnceNoPersistIsInFlight) {
    const auto pdf = PDFFileStore::filesFolder() / "F.pdf";
    platform::writeFileAtomically(pdf, "%PDF");
    auto document = makeDocument("F", pdf, std::nullopt, Variant::reading);
    store->savePage({.fileId = "F", .pdfURL = pdf, .page = 3, .drawing = one});

    document->beginPersist();
    bool done = false;
    document->persistDocumentId([&] { done = true; });
    drain();
    EXPECT_FALSE(done);
    EXPECT_EQ(store->documentIdWrites, 0);
    document->persistDidFinish();
    drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(document->documentId(), "local-F#reading3");
    EXPECT_EQ(store->documentIdWrites, 1);
    EXPECT_EQ(InkStore(Variant::reading).load("F", pdf).documentId, "local-F#reading3");
    EXPECT_EQ(decodedPageDrawings(InkStore(Variant::reading).load("F", pdf)).at(3), one);

    document->persistDocumentId();
    drain();
    EXPECT_EQ(store->documentIdWrites, 1) << "the stored id is the document's: nothing written";
    EXPECT_FALSE(document->lastPersistError());
}

}  // namespace
}  // namespace quillar::test
