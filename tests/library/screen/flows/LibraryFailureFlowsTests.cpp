// Open failures on the screen: the WebDAV set-up or the failure alert, the follow-up actions after their delay, the
// WebDAV sheet's follow-up, and the linked-file pickers with their notices.
#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/linked/LinkedFiles.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/reader/models/CopyNotice.h"
#include "Quillar/sync/webdav/WebDAVFileSync.h"
#include "tests/library/screen/flows/OpeningRecordingFlows.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Mode = ZozuduFileSyncSettings::Mode;
using Reason = WebDAVSetupRequest::Reason;
using Via = QuillarAnalytics::ReaderVia;

RemoteDocument personalPaper() {
    auto d = document("ITEM1", "FILE1", "Missing");
    d.filehash = "0123456789abcdef0123456789abcdef";
    return d;
}

std::exception_ptr notInStorage() { return std::make_exception_ptr(LibraryOpenError::fileNotInZozuduStorage()); }

struct FailureWorld : OpeningFlowsWorld {
    std::shared_ptr<WebDAVFileSync> fileSync = std::make_shared<WebDAVFileSync>();
    CopyNotice notice{nullptr};
    InstalledRecordingTelemetry telemetry;

    FailureWorld() {
        services.fileSync = fileSync;
        services.notice = &notice;
        makeScreen();
    }
    ~FailureWorld() { AccountDataRoot::setActiveAccountID(std::nullopt); }
};

TEST(LibraryFailureFlows, SetUpReasonOpensTheSheetElseTheFailureAlert) {
    FailureWorld w;
    w.flows->presentOpenFailure(notInStorage(), personalPaper(), Via::shelf);
    EXPECT_FALSE(w.screen->webDAVSetup()) << "no settings loaded: the alert, never an empty sheet";
    ASSERT_TRUE(w.model().pdfTransferFailure());
    EXPECT_EQ(w.model().pdfTransferFailure()->message,
              L10nCatalog::localizedText("library.error.file_not_in_zozudu_storage"));
    w.model().setPDFTransferFailure(std::nullopt);

    w.fileSync->setSettings({});
    w.flows->presentOpenFailure(notInStorage(), personalPaper(), Via::shelf);
    ASSERT_TRUE(w.screen->webDAVSetup());
    const auto first = *w.screen->webDAVSetup();
    EXPECT_EQ(first.reason, Reason::setUp);
    EXPECT_EQ(first.document, personalPaper());
    EXPECT_EQ(first.via, Via::shelf);
    EXPECT_FALSE(w.model().pdfTransferFailure());
    const auto hinted = w.telemetry.analytics->events("WebDAV.hinted");
    ASSERT_EQ(hinted.size(), 1u);
    EXPECT_EQ(hinted[0].at("tapped"), "0");
    EXPECT_FALSE(hinted[0].count("from"));

    w.fileSync->setSettings({"https://dav.example/", "ada", Mode::webdav});
    w.flows->presentOpenFailure(notInStorage(), personalPaper(), Via::library);
    EXPECT_EQ(w.screen->webDAVSetup()->reason, Reason::password);
    EXPECT_NE(w.screen->webDAVSetup()->id, first.id);
    EXPECT_EQ(w.telemetry.analytics->events("WebDAV.hinted").size(), 1u) << "only the set-up is a hint";

    auto group = personalPaper();
    group.groupID = "77";
    w.screen->setWebDAVSetup(std::nullopt);
    w.flows->presentOpenFailure(notInStorage(), group, Via::library);
    EXPECT_FALSE(w.screen->webDAVSetup());
    EXPECT_TRUE(w.model().pdfTransferFailure());
}

TEST(LibraryFailureFlows, FailurePublishesItsActionsAndABlankTextNothing) {
    FailureWorld w;
    w.flows->presentOpenFailure(std::make_exception_ptr(std::runtime_error(" \n ")), personalPaper(), Via::library);
    EXPECT_FALSE(w.model().pdfTransferFailure());

    w.flows->presentOpenFailure(std::make_exception_ptr(LibraryOpenError::linkedFileNoBase()), personalPaper(),
                                Via::library);
    ASSERT_TRUE(w.model().pdfTransferFailure());
    EXPECT_EQ(w.model().pdfTransferFailure()->action, PDFTransferAction::chooseLinkedFolder(personalPaper()));
    EXPECT_EQ(w.model().pdfTransferFailure()->alsoAction, PDFTransferAction::locateLinkedFile(personalPaper()));
}

TEST(LibraryFailureFlows, ActionsRunAFollowUpDelayAfterThePress) {
    struct Case {
        const char* name;
        PDFTransferAction action;
        std::function<bool(FailureWorld&)> happened;
    };
    const auto d = personalPaper();
    const std::vector<Case> cases{
        {"try again", PDFTransferAction::tryAgain(d),
         [](FailureWorld& w) { return w.flows->calls == std::vector<std::string>{"open:ITEM1:library"}; }},
        {"locate", PDFTransferAction::locateLinkedFile(d),
         [&](FailureWorld& w) {
             return w.screen->showImporter() &&
                    w.screen->importPurpose() == LibraryImportPurpose::locateLinkedFile(d) &&
                    !w.screen->importerPicksFolder();
         }},
        {"choose folder", PDFTransferAction::chooseLinkedFolder(d),
         [&](FailureWorld& w) {
             return w.screen->showImporter() &&
                    w.screen->importPurpose() == LibraryImportPurpose::chooseLinkedFolder(d);
         }},
        {"settings", PDFTransferAction::openFileSyncSettings(),
         [](FailureWorld& w) {
             return w.screen->showAppSettings() && w.screen->appSettingsCategory() == SettingsCategory::sync;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailureWorld w;
        w.flows->performTransferAction(c.action);
        w.queue->runPending();
        w.queue->advance(LibraryFlows::followUpDelay - 1ms);
        EXPECT_FALSE(c.happened(w));
        w.queue->advance(1ms);
        EXPECT_TRUE(c.happened(w));
    }
}

TEST(LibraryFailureFlows, WebDAVSheetFollowUpRunsOnceTheSheetHasClosed) {
    FailureWorld w;
    w.fileSync->setSettings({});
    w.flows->presentOpenFailure(notInStorage(), personalPaper(), std::nullopt);
    w.flows->finishWebDAVSetup(WebDAVSetupFollowUp{WebDAVSetupFollowUp::Reopen{personalPaper(), Via::search}});
    EXPECT_FALSE(w.screen->webDAVSetup());
    EXPECT_TRUE(w.flows->calls.empty()) << "nothing before the sheet has closed";
    w.flows->webDAVSetupClosed();
    EXPECT_EQ(w.flows->calls, std::vector<std::string>{"open:ITEM1:search"});
    EXPECT_FALSE(w.screen->webDAVSetupFollowUp());
    w.flows->webDAVSetupClosed();
    EXPECT_EQ(w.flows->calls.size(), 1u);

    w.flows->finishWebDAVSetup(WebDAVSetupFollowUp{WebDAVSetupFollowUp::Reopen{personalPaper(), std::nullopt}});
    w.flows->webDAVSetupClosed();
    EXPECT_EQ(w.flows->calls.back(), "open:ITEM1:library");

    w.flows->finishWebDAVSetup(WebDAVSetupFollowUp{WebDAVSetupFollowUp::Settings{}});
    w.flows->webDAVSetupClosed();
    EXPECT_TRUE(w.screen->showAppSettings());
    EXPECT_EQ(w.screen->appSettingsCategory(), SettingsCategory::sync);

    w.screen->setShowAppSettings(false);
    w.flows->finishWebDAVSetup(std::nullopt);
    w.flows->webDAVSetupClosed();
    EXPECT_FALSE(w.screen->showAppSettings());
    EXPECT_EQ(w.flows->calls.size(), 2u);
}

RemoteDocument linkedDocument(const std::string& fileID, const std::string& path) {
    auto d = document("item-" + fileID, fileID, fileID);
    d.fileLinkMode = "linked_file";
    d.filePath = path;
    return d;
}

struct LinkedWorld : FailureWorld {
    fs::path home = folders.root() / "home";
    fs::path base = home / "Papers";
    std::shared_ptr<LinkedFiles> linked;

    LinkedWorld() {
        fs::create_directories(base);
        AccountDataRoot::setActiveAccountID("acct");
        linked = LinkedFiles::make(LinkedFiles::liveBookmarks(), false);
        services.linkedFiles = linked;
        makeScreen();
    }
};

TEST(LibraryFailureFlows, LocatedFileShowsANoticeByWhatItTaughtAndOpensThePaper) {
    LinkedWorld w;
    writeBytes(w.home / "Downloads" / "q.pdf", "%PDF-");
    w.flows->handleLinkedFilePick(linkedDocument("K4", "/Users/other/q.pdf"), {w.home / "Downloads" / "q.pdf"});
    EXPECT_EQ(w.notice.text().toStdString(), L10nCatalog::localizedText("linked.locate.one"));
    EXPECT_EQ(w.flows->calls, std::vector<std::string>{"open:item-K4:library"});

    w.linked->setBaseFolder(w.base.string());
    writeBytes(w.base / "Biology" / "x.pdf", "%PDF-");
    writeBytes(w.base / "Biology" / "z.pdf", "%PDF-");
    const auto x = linkedDocument("K1", "/Users/me/Papers/Biology/x.pdf");
    w.model().setDocuments({x});
    w.flows->handleLinkedFilePick(x, {w.base / "Biology" / "x.pdf"});
    EXPECT_EQ(w.notice.text().toStdString(), L10nCatalog::localizedText("linked.locate.found"));

    const auto z = linkedDocument("K3", "/Users/you/Work/Biology/z.pdf");
    w.model().setDocuments({x, z, linkedDocument("K5", "/Users/you/Work/Biology/w.pdf")});
    w.flows->handleLinkedFilePick(z, {w.base / "Biology" / "z.pdf"});
    EXPECT_EQ(w.notice.text().toStdString(), L10nCatalog::localizedText("linked.locate.done"));
    EXPECT_EQ(w.flows->calls.back(), "open:item-K3:library");

    EXPECT_TRUE(w.notice.isVisible());
    w.queue->advance(LibraryFlows::locatedNoticeDuration);
    EXPECT_FALSE(w.notice.isVisible());
}

TEST(LibraryFailureFlows, LocatingThatFailsSetsTheImportErrorAndOpensNothing) {
    LinkedWorld w;
    auto noFile = linkedDocument("K9", "/x.pdf");
    noFile.fileID.reset();
    writeBytes(w.home / "x.pdf", "%PDF-");
    w.flows->handleLinkedFilePick(noFile, {w.home / "x.pdf"});
    EXPECT_EQ(w.screen->importError(), L10nCatalog::localizedText("linked.error.no_base"));
    EXPECT_TRUE(w.flows->calls.empty());
    EXPECT_FALSE(w.notice.isVisible());
}

TEST(LibraryFailureFlows, ChosenBaseFolderBumpsTheCacheAndOpensARefusedOneOnlySaysWhy) {
    LinkedWorld w;
    const auto d = linkedDocument("K1", "/x.pdf");
    const auto epoch = w.model().localCacheEpoch();
    w.flows->handleLinkedFolderPick({w.home / "missing"}, d);
    ASSERT_TRUE(w.screen->importError());
    EXPECT_EQ(w.screen->importError(), w.linked->chooseError());
    EXPECT_EQ(w.model().localCacheEpoch(), epoch);
    EXPECT_TRUE(w.flows->calls.empty());

    w.screen->setImportError(std::nullopt);
    w.flows->handleLinkedFolderPick({w.base}, d);
    EXPECT_FALSE(w.screen->importError());
    EXPECT_EQ(w.model().localCacheEpoch(), epoch + 1);
    EXPECT_EQ(w.flows->calls, std::vector<std::string>{"open:item-K1:library"});

    w.flows->handleLinkedFolderPick({w.base}, std::nullopt);
    EXPECT_EQ(w.model().localCacheEpoch(), epoch + 2);
    EXPECT_EQ(w.flows->calls.size(), 1u);
}

}  // namespace
}  // namespace quillar::test
