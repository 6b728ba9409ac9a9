// The library model's state: defaults, announcements and memos, progress setters, WebDAV readiness, the reading
// epoch, selection and cancel, and the stored catalogue with its owner and refresh plan.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

void fillUnkeyedMemos(LibraryModel& model) {
    auto& state = const_cast<LibraryCatalogState&>(model.state());
    state.scopedDocumentsMemo = std::make_shared<const std::vector<RemoteDocument>>();
    state.filteredDocumentsMemo = std::make_shared<const std::vector<RemoteDocument>>();
    state.selectedDocumentsMemo.emplace();
    state.prefetchableCountMemo = 3;
}

bool unkeyedMemosEmpty(const LibraryModel& model) {
    const auto& s = model.state();
    return !s.scopedDocumentsMemo && !s.filteredDocumentsMemo && !s.selectedDocumentsMemo && !s.prefetchableCountMemo;
}

TEST(LibraryModel, ANewModelShowsTheUnfetchedPersonalLibrary) {
    CatalogWorld world;
    LibraryModel model;
    EXPECT_EQ(model.statusMessage(), L10nCatalog::localizedText("library.model.not_fetched"));
    EXPECT_NE(model.statusMessage(), "library.model.not_fetched");
    EXPECT_EQ(model.collectionFilter(), LibraryCollectionFilter());
    EXPECT_EQ(model.sortOrder(), LibrarySortOrder::title);
    EXPECT_EQ(model.scope(), LibraryScope::personal());
    EXPECT_FALSE(model.readingStatusFilter());
    EXPECT_TRUE(model.selectedDocumentIDs().empty());
    EXPECT_EQ(model.pdfUploadPhase(), PDFUploadPhase::idle);
}

TEST(LibraryModel, EveryAssignmentAnnouncesAndEmptiesTheUnkeyedMemos) {
    CatalogWorld world;
    LibraryModel model;
    SignalCounter willChange(&model, &LibraryModel::willChange);
    SignalCounter loading(&model, &LibraryModel::isLoadingChanged);
    fillUnkeyedMemos(model);
    model.setIsLoading(false);  // equal to what it holds
    EXPECT_EQ(loading.count(), 1);
    EXPECT_EQ(willChange.count(), 1);
    EXPECT_TRUE(unkeyedMemosEmpty(model));

    // Assigning documents also starts a new document revision that empties the keyed memos.
    auto& state = const_cast<LibraryCatalogState&>(model.state());
    state.documentIDSetMemo = LibraryCatalogState::DocumentIDSetMemo{};
    state.webDAVOnlyFactsMemo = LibraryCatalogState::WebDAVOnlyFactsMemo{};
    const auto revision = model.documentsRevision();
    model.setDocuments({document("d")});
    EXPECT_EQ(model.documentsRevision(), revision + 1);
    EXPECT_FALSE(model.state().documentIDSetMemo);
    EXPECT_TRUE(model.state().webDAVOnlyFactsMemo) << "its revision makes it stale instead";
}

TEST(LibraryModel, TransferFractionsAreWholeHundredthsAnnouncedOnlyOnChange) {
    CatalogWorld world;
    const struct {
        double value;
        double stored;
    } cases[] = {{0.999, 0.99}, {1.5, 1}, {-0.2, 0}, {0, 0}, {std::nan(""), 0}, {0.29, 0.29}, {0.42, 0.42}};
    for (const auto& c : cases) EXPECT_EQ(PDFTransferProgress::quantized(c.value), c.stored) << c.value;

    PDFTransferProgress progress;
    SignalCounter changes(&progress, &PDFTransferProgress::downloadFractionChanged);
    progress.setDownloadFraction(0.42);
    progress.setDownloadFraction(0.42);
    EXPECT_EQ(changes.count(), 1);
    progress.setDownloadFraction(0);
    progress.setDownloadFraction(std::nan(""));
    progress.setDownloadFraction(std::nan(""));
    EXPECT_EQ(changes.count(), 2) << "an unknown length stays at 0 without announcing";
}

TEST(LibraryModel, ProgressSettersPublishOnlyWhatChanged) {
    CatalogWorld world;
    LibraryModel model;
    SignalCounter phase(&model, &LibraryModel::pdfUploadPhaseChanged);
    SignalCounter upload(model.transferProgress(), &PDFTransferProgress::uploadFractionChanged);
    model.setUploadProgress(PDFUploadPhase::uploading, 0.5);
    model.setUploadProgress(PDFUploadPhase::uploading, 0.6);
    EXPECT_EQ(phase.count(), 1);
    EXPECT_EQ(upload.count(), 2);

    SignalCounter downloading(&model, &LibraryModel::isDownloadingPDFChanged);
    SignalCounter detail(&model, &LibraryModel::pdfDownloadDetailChanged);
    model.resetDownloadProgress();  // nothing was downloading
    EXPECT_EQ(downloading.count() + detail.count(), 0);
    model.beginDownloadDisplay("paper.pdf");
    model.beginDownloadDisplay("paper.pdf");
    EXPECT_EQ(downloading.count(), 1);
    EXPECT_EQ(detail.count(), 1);

    model.beginBulk(7);
    EXPECT_TRUE(model.isBulkWorking());
    EXPECT_EQ(model.bulkTotal(), 7);
    model.resetBulkProgress();
    EXPECT_FALSE(model.isBulkWorking());
    EXPECT_EQ(model.bulkTotal(), 0);
}

TEST(LibraryModel, WebDAVReadinessFollowsTheFileSyncState) {
    CatalogWorld world;
    auto fileSync = std::make_shared<WebDAVFileSync>();
    LibraryModel model(LibraryModel::Dependencies{fileSync, nullptr});
    SignalCounter ready(&model, &LibraryModel::webDAVReadyChanged);
    fileSync->setSettings({"https://dav.example/zozudu", "ada"});
    world.queue->runPending();
    EXPECT_FALSE(model.webDAVReady()) << "no password stored";

    // Delivered on the main queue, also when the change comes from another thread.
    std::thread([&] { fileSync->setHasPassword(true); }).join();
    EXPECT_FALSE(model.webDAVReady());
    world.queue->runPending();
    EXPECT_TRUE(model.webDAVReady());
    fileSync->setHasPassword(true);
    world.queue->runPending();
    EXPECT_EQ(ready.count(), 1) << "equal values are dropped";

    fileSync->setSettings({"https://dav.example/zozudu", ""});
    world.queue->runPending();
    EXPECT_FALSE(model.webDAVReady());
}

TEST(LibraryModel, EachReadingStateChangeRaisesTheEpochOnTheMainQueueAndItWraps) {
    CatalogWorld world;
    auto model = std::make_unique<LibraryModel>();
    model->setReadingStateEpoch(std::numeric_limits<std::uint64_t>::max());
    NotificationCenter::defaultCenter().post(ReadingStateStore::didChangeNotification);
    EXPECT_EQ(model->readingStateEpoch(), std::numeric_limits<std::uint64_t>::max());
    world.queue->runPending();
    EXPECT_EQ(model->readingStateEpoch(), 0u);

    // A delivery that arrives after the model is gone does nothing.
    NotificationCenter::defaultCenter().post(ReadingStateStore::didChangeNotification);
    model.reset();
    EXPECT_NO_THROW(world.queue->runPending());
}

TEST(LibraryModel, SelectedDocumentsFollowTheSelectionFromTheListShown) {
    CatalogWorld world;
    LibraryModel model;
    EXPECT_TRUE(model.selectedDocuments().empty());
    EXPECT_TRUE(model.state().selectedDocumentsMemo) << "the empty answer is memoised";

    model.setDocuments({document("b", std::nullopt, "old"), document("a"), document("b", std::nullopt, "new")});
    model.setTrashedDocuments({document("t")});
    model.toggleDocumentSelection("b");
    model.toggleDocumentSelection("a");
    model.toggleDocumentSelection("t");
    const auto& selected = model.selectedDocuments();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].id, "a");
    EXPECT_EQ(selected[1].title, "new") << "a later entry with the same id wins";

    model.setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::trash));
    ASSERT_EQ(model.selectedDocuments().size(), 1u);
    EXPECT_EQ(model.selectedDocuments()[0].id, "t");
    model.toggleDocumentSelection("t");
    model.toggleTag("x");
    model.toggleTag("x");
    EXPECT_EQ(model.selectedDocumentIDs(), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(model.selectedTags().empty());
}

TEST(LibraryModel, CancelStopsEveryTransferAndSaysSo) {
    CatalogWorld world;
    LibraryModel model;
    model.setSelectedDocumentIDs({"a"});
    model.cancelTransfers();
    EXPECT_NE(DiagnosticsLog::recentLines().back().find(
                  "[transfer] cancel · prefetching=false queued=0 downloading=false"),
              std::string::npos);
    EXPECT_EQ(model.statusMessage(), L10nCatalog::localizedText("library.transfer.cancelled"));
    EXPECT_TRUE(model.selectedDocumentIDs().empty());
    EXPECT_TRUE(model.isPrefetchCancelled);

    model.setStatusMessage("prefetching");
    model.setIsPrefetching(true);
    model.setQueuedDocumentIDs({"x", "y"});
    model.beginDownloadDisplay("x.pdf");
    model.setUploadProgress(PDFUploadPhase::processing, 0.4);
    model.setOpeningDocumentID(std::string("x"));
    model.pdfTransferTask.emplace();
    const auto stop = model.pdfTransferTask->stopSource;
    model.cancelTransfers();
    EXPECT_NE(DiagnosticsLog::recentLines().back().find("cancel · prefetching=true queued=2 downloading=true"),
              std::string::npos);
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_FALSE(model.pdfTransferTask);
    EXPECT_TRUE(model.queuedDocumentIDs().empty());
    EXPECT_FALSE(model.isDownloadingPDF());
    EXPECT_EQ(model.pdfUploadPhase(), PDFUploadPhase::idle);
    EXPECT_EQ(model.transferProgress()->uploadFraction(), 0);
    EXPECT_FALSE(model.openingDocumentID());
    EXPECT_EQ(model.statusMessage(), "prefetching") << "a running prefetch reports the cancel itself";
}

TEST(LibraryModel, SigningOutEmptiesTheCatalogueSelectionAndTransfers) {
    CatalogWorld world;
    LibraryModel model;
    model.setDocuments({document("a"), document("b")});
    model.setTrashedDocuments({document("t")});
    model.setCollections({RemoteCollection{"c1", "Reading", std::nullopt}});
    model.setDocumentIDsByCollection({{"c1", {"a"}}});
    model.setSelectedDocumentIDs({"a"});
    model.setLastSynced(Clock::shared().now());
    model.setCatalogLibraryVersion(12);
    model.setQueuedDocumentIDs({"b"});
    model.pdfTransferTask.emplace();
    const auto stop = model.pdfTransferTask->stopSource;
    const auto generation = model.catalogGeneration();

    model.resetForSignOut();
    EXPECT_TRUE(model.documents().empty());
    EXPECT_TRUE(model.trashedDocuments().empty());
    EXPECT_TRUE(model.collections().empty());
    EXPECT_TRUE(model.documentIDsByCollection().empty());
    EXPECT_TRUE(model.selectedDocumentIDs().empty());
    EXPECT_FALSE(model.lastSynced());
    EXPECT_FALSE(model.catalogLibraryVersion());
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_TRUE(model.queuedDocumentIDs().empty());
    EXPECT_GT(model.catalogGeneration(), generation);  // a refresh still running applies nothing
    EXPECT_EQ(model.statusMessage(), L10nCatalog::localizedText("library.model.not_fetched"));
}

TEST(LibraryModel, SwitchingAccountsShowsTheNewAccountsStoredCatalogueAtOnce) {
    CatalogWorld world;
    auto groupSnapshot = snapshotOf({document("a1"), document("a2")}, "group:12345");
    groupSnapshot.libraryVersion = 9;
    LibraryCatalogSnapshot::write(groupSnapshot, std::string("acct-a"));
    LibraryCatalogSnapshot::write(snapshotOf({document("b1")}), std::string("acct-b"));

    LibraryModel model;
    model.adoptActiveAccount();  // a model that never held a catalogue stays as it is
    EXPECT_FALSE(model.catalogOwner());
    AccountDataRoot::setActiveAccountID(std::string("acct-a"));
    model.loadOfflineCatalogIfEmpty();
    EXPECT_EQ(model.documents().size(), 2u);
    EXPECT_EQ(model.scope(), LibraryScope::group("12345"));
    EXPECT_EQ(model.catalogLibraryVersion(), 9);
    EXPECT_EQ(model.catalogOwner()->accountID, "acct-a");

    AccountDataRoot::setActiveAccountID(std::string("acct-b"));
    model.setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::unread));
    model.adoptActiveAccount();
    ASSERT_EQ(model.documents().size(), 1u);
    EXPECT_EQ(model.documents()[0].id, "b1");
    EXPECT_EQ(model.scope(), LibraryScope::personal());
    EXPECT_EQ(model.collectionFilter(), LibraryCollectionFilter());
    EXPECT_FALSE(model.catalogLibraryVersion());
    EXPECT_EQ(model.statusMessage(),
              L10nCatalog::formattedText("library.model.doc_count",
                                         {L10nCatalog::localizedText("library.model.offline_cache"), std::int64_t(1)}));

    // Signing out empties the catalogue of account B; the product folder holds none.
    AccountDataRoot::setActiveAccountID(std::nullopt);
    model.adoptActiveAccount();
    EXPECT_TRUE(model.documents().empty());
    EXPECT_EQ(model.catalogOwner(), CatalogOwner{});
    model.setDocuments({document("x")});
    model.adoptActiveAccount();  // an ownerless catalogue with no active account stays
    EXPECT_EQ(model.documents().size(), 1u);
}

TEST(LibraryModel, TheSampleLibraryIsNotReplacedByAStoredCatalogue) {
    CatalogWorld world;
    LibraryCatalogSnapshot::write(snapshotOf({document("stored")}), std::nullopt);
    LibraryModel model;
    model.setIsSyntheticFixture(true);
    model.loadOfflineCatalogIfEmpty();
    EXPECT_TRUE(model.documents().empty());
    model.setIsSyntheticFixture(false);
    model.loadOfflineCatalogIfEmpty();
    EXPECT_EQ(model.documents().size(), 1u);
}

TEST(LibraryModel, ARefreshSinceTheLastSyncNeedsTheStoredCatalogueOfTheScopeShown) {
    CatalogWorld world;
    const TimePoint synced(std::chrono::seconds(1715000000));
    LibraryModel model;
    const auto full = CatalogSyncPlan::fetch(std::nullopt);
    model.setDocuments({document("d")});
    model.setLastSynced(synced);
    EXPECT_EQ(model.catalogSyncPlan(false), full) << "no stored catalogue";

    LibraryCatalogSnapshot::write(snapshotOf({document("d")}, "personal"), std::nullopt);
    EXPECT_EQ(model.catalogSyncPlan(false), CatalogSyncPlan::fetch(synced));
    EXPECT_EQ(model.catalogSyncPlan(true), full);
    model.setScope(LibraryScope::group("7"));
    EXPECT_EQ(model.catalogSyncPlan(false), full) << "the stored catalogue is the personal one";
    model.setScope(LibraryScope::personal());
    model.setLastSynced(std::nullopt);
    EXPECT_EQ(model.catalogSyncPlan(false), full);
    model.setLastSynced(synced);
    model.setDocuments({});
    EXPECT_EQ(model.catalogSyncPlan(false), full);
}

}  // namespace
}  // namespace quillar::test
