// Opening library papers over a real screen and model: where the PDF comes from, the transfer lane, the download
// offer, presenting the reader (placement, prewarm, a push skipped under a reader, phantom recovery), opening into
// a pane, and failures reported once.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "tests/library/screen/flows/OpeningFlowsTestSupport.h"

namespace quillar::test {
namespace {

using Via = QuillarAnalytics::ReaderVia;
using Path = std::vector<LibraryRoute>;
constexpr auto documents = LibraryRoute::documents;
constexpr auto reader = LibraryRoute::reader;
const std::string md5A = "0123456789abcdef0123456789abcdef";
const std::string md5B = "fedcba9876543210fedcba9876543210";

RemoteDocument libraryPaper(std::string id, std::optional<std::string> fileID, std::optional<std::string> hash = {}) {
    auto d = document(std::move(id), std::move(fileID));
    d.fileLinkMode = "imported_file";
    d.filehash = std::move(hash);
    return d;
}

std::exception_ptr failure(const LibraryOpenError& error) { return std::make_exception_ptr(error); }

TEST(LibraryOpeningFlows, AStoredCurrentCopyOpensAtOnceAnythingElseGoesThroughTheTransfer) {
    struct Case {
        const char* what;
        RemoteDocument document;
        std::optional<std::string> storedHash;  // a copy stored under this hash when set
        bool transfer;
    } cases[] = {
        {"current copy", libraryPaper("D", "F", md5A), md5A, false},
        {"copy without hashes", libraryPaper("D", "F"), "", false},
        {"no file id", libraryPaper("D", std::nullopt), std::nullopt, true},
        {"no stored file", libraryPaper("D", "F", md5A), std::nullopt, true},
        {"outdated copy", libraryPaper("D", "F", md5B), md5A, true},
    };
    for (const auto& c : cases) {
        FlowsWorld world;
        if (c.storedHash) world.storeCopy("F", c.storedHash->empty() ? std::nullopt : c.storedHash);
        EXPECT_EQ(LibraryFlows::hasCurrentLocalCopy(c.document), !c.transfer) << c.what;
        world.flows->openDocument(c.document, Via::library);
        EXPECT_EQ(world.model().pdfTransferTask.has_value(), c.transfer) << c.what;
        EXPECT_EQ(world.fetch.calls.size(), c.transfer ? 0u : 1u) << c.what;  // a transfer starts on the queue
        world.queue->runPending();
        ASSERT_EQ(world.fetch.calls.size(), 1u) << c.what;
        EXPECT_TRUE(world.fetch.calls[0]->marksRow) << c.what;
    }
    // A linked file's copy never counts as outdated.
    FlowsWorld world;
    world.storeCopy("F", md5A);
    auto linked = libraryPaper("D", "F", md5B);
    linked.fileLinkMode = "Linked_File";
    EXPECT_TRUE(LibraryFlows::hasCurrentLocalCopy(linked));
}

TEST(LibraryOpeningFlows, AFileIdThatIsNoSafeNameHasNoStoredCopy) {
    FlowsWorld world;
    world.storeCopy("x");
    // files/../x.pdf would name a real file beside the folder.
    writeBytes(AccountDataRoot::activeRoot() / "x.pdf", onePagePDF());
    const auto unsafe = libraryPaper("D-unsafe-copy", "../x");
    EXPECT_FALSE(LibraryFlows::hasCurrentLocalCopy(unsafe));
    world.flows->openDocument(unsafe, Via::library);
    EXPECT_TRUE(world.model().pdfTransferTask);

    // Its failure counts as a failed download, not as a stored paper that failed.
    world.queue->runPending();
    world.fetch.fail(0, failure(LibraryOpenError::noPDF()));
    world.queue->runPending();
    EXPECT_EQ(world.telemetry.analytics->events("Download.failed").size(), 1u);
}

TEST(LibraryOpeningFlows, SamplePapersOpenAsSamplesAndTheSearchTextPicksTheRoute) {
    FlowsWorld world;
    EXPECT_EQ(world.flows->libraryOpenVia(), Via::library);
    world.model().setSearchQuery(" \n ");
    EXPECT_EQ(world.flows->libraryOpenVia(), Via::library);
    world.model().setSearchQuery(" graphs ");
    EXPECT_EQ(world.flows->libraryOpenVia(), Via::search);

    bool done = false;
    world.flows->openDocumentAndWait(libraryPaper("sample-quillar-welcome", "sample-quillar-welcome-file"),
                                     Via::search, [&] { done = true; });
    world.queue->runPending();
    world.fetch.succeed(0, openPaper("sample-quillar-welcome-file"));
    world.queue->runPending();
    EXPECT_TRUE(done);
    EXPECT_EQ(PendingReaderVia::current(), Via::sample);
}

TEST(LibraryOpeningFlows, OpenQueuesBehindATransferAndTheWaitingOpensReplaceIt) {
    for (bool intoPane : {false, true}) {
        FlowsWorld world;
        world.flows->openDocument(libraryPaper("D1", "F1"), Via::library);
        world.flows->openDocument(libraryPaper("D2", "F2"), Via::library);
        EXPECT_EQ(world.model().queuedDocumentIDs(), (std::vector<std::string>{"D2"}));
        world.queue->runPending();
        ASSERT_EQ(world.fetch.calls.size(), 1u);

        bool done = false;
        if (intoPane)
            world.flows->openDocumentInPane(libraryPaper("D3", "F3"), OpenDocumentTarget::left, Via::library,
                                            [&] { done = true; });
        else
            world.flows->openDocumentAndWait(libraryPaper("D3", "F3"), Via::library, [&] { done = true; });
        EXPECT_EQ(FlowsWorld::lines("transfer").back(), "run · replacing transfer in flight (queued=1)");
        EXPECT_TRUE(world.fetch.calls[0]->stop.stop_requested());
        world.queue->runPending();
        ASSERT_EQ(world.fetch.calls.size(), 2u);
        EXPECT_EQ(world.fetch.calls[1]->documentID, "D3");
        EXPECT_FALSE(done);
        world.fetch.succeed(1, openPaper("F3"));
        world.queue->runPending();
        EXPECT_TRUE(done);
        EXPECT_TRUE(world.openDocuments.isOpen("F3"));
    }
}

TEST(LibraryOpeningFlows, ADownloadFinishingUnderAnotherPaperIsOfferedInstead) {
    struct Case {
        const char* what;
        std::optional<std::string> active;
        bool wait;
        bool offered;
    } cases[] = {
        {"another paper shows", "OTHER", false, true},
        {"the same paper shows", "F", false, false},
        {"no active paper", std::nullopt, false, false},
        {"a waiting open always presents", "OTHER", true, false},
    };
    for (const auto& c : cases) {
        FlowsWorld world;
        auto& s = *world.screen;
        if (c.active) {
            world.openDocuments.open(openPaper(*c.active));
            world.openDocuments.activate(*c.active);
        }
        s.setPath({{documents, reader}});
        world.flows->readerWorkspaceAppeared();
        if (c.wait)
            world.flows->openDocumentAndWait(libraryPaper("D", "F"), Via::library, [] {});
        else
            world.flows->openDocument(libraryPaper("D", "F"), Via::library);
        world.queue->runPending();
        ASSERT_EQ(world.fetch.calls.size(), 1u) << c.what;
        EXPECT_FALSE(world.fetch.calls[0]->marksRow) << c.what;  // no row marked over a reader
        world.fetch.succeed(0, openPaper("F"));
        world.queue->runPending();
        EXPECT_EQ(s.downloadedPaperOffer().has_value(), c.offered) << c.what;
        EXPECT_EQ(world.openDocuments.isOpen("F"), !c.offered) << c.what;
    }
}

TEST(LibraryOpeningFlows, PresentingUnderALiveReaderSkipsThePushAndReportsTheViewAtOnce) {
    FlowsWorld world;
    auto& s = *world.screen;
    s.setPath({{documents, reader}});
    world.flows->readerWorkspaceAppeared();
    world.advance(10);
    world.flows->presentReader(openPaper("F"), Via::crossPaper);
    EXPECT_EQ(FlowsWorld::lines("nav"),
              (std::vector<std::string>{
                  "presentReader · push skipped: reader route already on path (depth=2, columns=detailOnly)"}));
    EXPECT_EQ(s.pathCount(), 2);
    EXPECT_FALSE(PendingReaderVia::current());
    const auto views = world.telemetry.analytics->events("Screen.viewed");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], (AnalyticsParameters{{"name", "reader"}, {"via", "cross_paper"}}));
    EXPECT_EQ(PaperOpenTiming::openStarted("F"), (PaperOpenTiming::Start{Via::crossPaper, world.uptime->seconds()}));
    EXPECT_TRUE(world.openDocuments.isOpen("F"));
}

TEST(LibraryOpeningFlows, PresentingOverAPhantomRouteClearsItAndPushesOnTheNextTurn) {
    FlowsWorld world;
    auto& s = *world.screen;
    s.setColumnVisibility(ColumnVisibility::detailOnly);
    world.flows->pushReaderRoute();
    world.advance(2.5);
    world.flows->presentReader(openPaper("F"), Via::library);
    EXPECT_EQ(FlowsWorld::lines("nav"),
              (std::vector<std::string>{
                  "presentReader · push skipped: reader route already on path (depth=2, columns=detailOnly)",
                  "phantom reader route · clearing path (depth=2)"}));
    EXPECT_EQ(s.pathCount(), 0);
    EXPECT_EQ(PendingReaderVia::current(), Via::library);  // the reader reports it when it shows
    world.queue->runPending();
    EXPECT_EQ(s.path().routes, (Path{documents, reader}));
    EXPECT_TRUE(world.telemetry.analytics->events("Screen.viewed").empty());
}

TEST(LibraryOpeningFlows, PresentingPlacesThePaperAndPrewarmsItsStartPage) {
    FlowsWorld world;
    platform::Defaults::standard().setBool("lexomir.darkenPDFPages", true);
    auto& session = world.openDocuments;
    session.open(openPaper("L"));
    session.open(openPaper("R"));
    session.showDual("L", "R", ReaderPane::right);
    session.snapshots()["N"].leftPageIndex = 6;
    world.pairs->memories["N"] = PairMemory{PairPartner{"P"}};  // never asked: the other pane is taken
    session.expandShelf();

    world.flows->presentReader(openPaper("N"), Via::library);
    EXPECT_EQ(session.rightFileId(), "N");
    EXPECT_EQ(session.leftFileId(), "L");
    EXPECT_EQ(session.activeFileId(), "N");
    EXPECT_FALSE(session.isOpen("P"));
    EXPECT_TRUE(FlowsWorld::lines("pair-memory").empty());
    EXPECT_FALSE(session.shelfExpanded());
    EXPECT_EQ(world.screen->openDocumentsCount(), 3);
    EXPECT_EQ(world.host->prewarms,
              (std::vector<RecordingReaderHost::Prewarm>{{"N", "/papers/N.pdf", true, 6}}));
    EXPECT_EQ(world.screen->columnVisibility(), ColumnVisibility::detailOnly);  // collapsing for the push
}

TEST(LibraryOpeningFlows, AFailedOpenIsReportedOncePerPaperAndDownloadOncePerDocument) {
    struct Case {
        const char* what;
        std::string id;
        bool stored;
        std::size_t downloads;
    } cases[] = {
        {"nothing stored", "D-fail-missing", false, 1},
        {"stored but failing", "D-fail-stored", true, 0},
    };
    for (const auto& c : cases) {
        FlowsWorld world;
        if (c.stored) world.storeCopy("F");
        for (int attempt = 0; attempt < 2; ++attempt) {
            world.flows->openDocumentAndWait(libraryPaper(c.id, "F"), Via::library, [] {});
            world.queue->runPending();
            world.fetch.fail(world.fetch.calls.size() - 1, failure(LibraryOpenError::invalidLocalPDF()));
            world.queue->runPending();
        }
        const auto opened = world.telemetry.analytics->events("Paper.openFailed");
        ASSERT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0].at("reason"), "unreadable") << c.what;
        EXPECT_EQ(world.telemetry.analytics->events("Download.failed").size(), c.downloads) << c.what;
    }
}

TEST(LibraryOpeningFlows, AFailedOpenIsShownToTheUserAndReportedOnce) {
    // A personal paper missing from Zozudu storage: without file-sync settings the failure alert, with them the
    // WebDAV set-up; either way the failure is reported once.
    for (bool hasSettings : {false, true}) {
        FlowsWorld world;
        if (hasSettings) world.fileSync->setSettings({});
        const auto paper = libraryPaper(hasSettings ? "D-shown-setup" : "D-shown-alert", "F", md5A);
        world.flows->openDocument(paper, Via::shelf);
        world.queue->runPending();
        world.fetch.fail(0, failure(LibraryOpenError::fileNotInZozuduStorage()));
        world.queue->runPending();
        if (hasSettings) {
            ASSERT_TRUE(world.screen->webDAVSetup());
            EXPECT_EQ(world.screen->webDAVSetup()->reason, WebDAVSetupRequest::Reason::setUp);
            EXPECT_EQ(world.screen->webDAVSetup()->via, Via::shelf);
            EXPECT_FALSE(world.model().pdfTransferFailure());
            EXPECT_EQ(world.telemetry.analytics->events("WebDAV.hinted").size(), 1u);
        } else {
            EXPECT_FALSE(world.screen->webDAVSetup());
            ASSERT_TRUE(world.model().pdfTransferFailure());
            EXPECT_EQ(world.model().pdfTransferFailure()->kind, PDFTransferFailureKind::download);
        }
        EXPECT_EQ(world.telemetry.analytics->events("Paper.openFailed").size(), 1u) << hasSettings;
        EXPECT_EQ(world.telemetry.analytics->events("Download.failed").size(), 1u) << hasSettings;
    }
}

TEST(LibraryOpeningFlows, ACancelledOpenEndsSilently) {
    FlowsWorld world;
    bool done = false;
    world.flows->openDocumentAndWait(libraryPaper("D-cancelled", "F"), Via::library, [&] { done = true; });
    world.queue->runPending();
    world.fetch.fail(0, std::make_exception_ptr(CancellationError()));
    world.queue->runPending();
    EXPECT_TRUE(done);
    EXPECT_TRUE(world.telemetry.analytics->events().empty());
    EXPECT_EQ(world.screen->pathCount(), 0);
}

TEST(LibraryOpeningFlows, OpeningIntoAPaneNeitherNavigatesNorPrewarms) {
    struct Case {
        OpenDocumentTarget target;
        std::optional<std::string> left;
        std::optional<std::string> right;
    } cases[] = {
        {OpenDocumentTarget::both, "N", "N"},
        {OpenDocumentTarget::left, "N", "R"},
        {OpenDocumentTarget::right, "L", "N"},
    };
    for (const auto& c : cases) {
        FlowsWorld world;
        auto& session = world.openDocuments;
        session.open(openPaper("L"));
        session.open(openPaper("R"));
        session.showDual("L", "R", ReaderPane::left);
        session.expandShelf();
        world.screen->setPath({{documents, reader}});
        world.pairs->memories["N"] = PairMemory{PairPartner{"P"}};
        world.flows->openDocumentInPane(libraryPaper("D", "N"), c.target, Via::pdfSwitch, [] {});
        world.queue->runPending();
        world.advance(1);
        const double at = world.uptime->seconds();
        world.fetch.succeed(0, openPaper("N"));
        world.queue->runPending();
        EXPECT_EQ(session.leftFileId(), c.left);
        EXPECT_EQ(session.rightFileId(), c.right);
        EXPECT_EQ(session.ignoreShelfSelectUntilUptime(), at + 0.55);
        EXPECT_FALSE(session.shelfExpanded());
        EXPECT_EQ(world.screen->openDocumentsCount(), 3);
        EXPECT_EQ(world.screen->pathCount(), 2);
        EXPECT_TRUE(world.host->prewarms.empty());
        EXPECT_TRUE(world.host->calls.empty());
        EXPECT_FALSE(session.isOpen("P"));
        EXPECT_EQ(world.telemetry.analytics->events("Screen.viewed").back().at("via"), "pdf_switch");
        EXPECT_EQ(PaperOpenTiming::openStarted("N")->via, Via::pdfSwitch);
    }
}

}  // namespace
}  // namespace quillar::test
