// Adding a PDF through the scripted provider: the pending record after each callback, resumption, the local copy,
// the signals and crash reports, and the clean-up of a failed add.
#include <gtest/gtest.h>

#include "Platform/crypto/Digest.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/sync/OwedAddDiscardStore.h"
#include "Quillar/sync/PendingAddDocumentStore.h"
#include "Quillar/sync/webdav/WebDAVError.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/FakeWebDAVClient.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/RecordingTelemetry.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

using Pending = PendingAddDocumentStore::Pending;
using Stage = ZozuduPDFAddStage;
using Via = QuillarAnalytics::PDFAddVia;
using P = FakeZozuduProvider;

const std::string pdfBytes = "%PDF-1.4\nsmall test file\n%%EOF\n";

struct AddWorld {
    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    InstalledRecordingTelemetry telemetry;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::shared_ptr<WebDAVFileSync> fileSync = std::make_shared<WebDAVFileSync>();
    std::shared_ptr<FakeWebDAVClient> webDAVClient = std::make_shared<FakeWebDAVClient>();
    std::unique_ptr<LibraryModel> model;

    struct Outcome {
        std::optional<LibraryModel::PDFAddResult> result;
        std::exception_ptr failure;
    };

    AddWorld() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        model = std::make_unique<LibraryModel>(LibraryModel::Dependencies{
            fileSync, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        provider->addAnswer = created("ITEM1", "ATT1");
    }
    ~AddWorld() {
        model.reset();
        LibraryCatalogSnapshot::resetCachesForTesting();
        L10nCatalog::setSharedForTesting(nullptr);
    }

    static CreatedZozuduItem created(std::string id, std::optional<std::string> fileID) {
        CreatedZozuduItem item;
        item.id = std::move(id);
        item.title = "A Paper";
        item.fileID = std::move(fileID);
        item.filehash = "0123456789abcdef0123456789abcdef";
        item.fileSize = std::int64_t(pdfBytes.size());
        return item;
    }

    // Files go to a WebDAV server whose client is the fake.
    void useWebDAV() {
        ZozuduFileSyncSettings settings;
        settings.address = "dav.example.org";
        settings.username = "me";
        settings.mode = ZozuduFileSyncSettings::Mode::webdav;
        fileSync->setSettings(settings);
        fileSync->setTransferAccountMaker([this, client = webDAVClient](const std::string& user) {
            WebDAVAccount account;
            account.userID = user;
            account.settings = fileSync->settings();
            account.client = client;
            return std::optional<WebDAVAccount>(account);
        });
    }

    Outcome add(std::stop_source stop = {}, std::string data = pdfBytes) {
        Outcome outcome;
        bool finished = false;
        model->addPDFToZozudu(std::move(data), "paper.pdf", Via::drop, std::nullopt, provider, stop.get_token(),
                              [&](auto result, auto failure) {
                                  outcome = {std::move(result), failure};
                                  finished = true;
                              });
        EXPECT_TRUE(queue->runUntil([&] { return finished; }));
        return outcome;
    }
    // Runs the main queue until the clean-up the failure started has recorded its outcome.
    void settleCleanup() {
        EXPECT_TRUE(queue->runUntil([&] { return !telemetry.analytics->events("PDFAdd.orphanCleanup").empty(); }));
    }
};

template <class E>
bool failsWith(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

TEST(PDFAdd, WebDAVAddKeepsItsRecordStageByStageAndClearsItOnSuccess) {
    AddWorld world;
    world.useWebDAV();
    std::vector<std::optional<Pending>> records;
    auto snapshot = [&records](const ZozuduProvider::PDFAddCallbacks&) {
        records.push_back(PendingAddDocumentStore::load());
    };
    world.provider->addSteps = {P::stage(Stage::createItem),       P::itemCreated("ITEM1"),   snapshot,
                                P::stage(Stage::createAttachment), P::attachmentCreated("ATT1", 1700000000123),
                                snapshot,                           P::stage(Stage::webdavZip), P::stage(Stage::webdavProp),
                                snapshot,                           P::progress(1),            P::stage(Stage::itemMD5),
                                snapshot};
    auto outcome = world.add();
    ASSERT_TRUE(outcome.result) << "failed";

    const auto md5 = platform::md5Hex(pdfBytes);
    const std::vector<std::optional<Pending>> expected = {
        Pending{.id = "ITEM1"},
        Pending{"ITEM1", std::nullopt, "ATT1", Stage::webdavZip, md5, 1700000000123},
        Pending{"ITEM1", std::nullopt, "ATT1", Stage::webdavProp, md5, 1700000000123},
        Pending{"ITEM1", std::nullopt, "ATT1", Stage::itemMD5, md5, 1700000000123},
    };
    EXPECT_EQ(records, expected);
    EXPECT_EQ(PendingAddDocumentStore::load(), std::nullopt);  // the finished add leaves no record behind

    std::vector<std::string> crumbs;
    for (const auto& crumb : world.telemetry.crash->breadcrumbs()) crumbs.push_back(crumb.category + ":" + crumb.message);
    EXPECT_EQ(crumbs, (std::vector<std::string>{"pdf-add:create_item", "pdf-add:create_attachment",
                                                "pdf-add:webdav_zip", "pdf-add:webdav_prop", "pdf-add:item_md5"}));
    EXPECT_EQ(world.telemetry.analytics->events("PDFAdd.succeeded"),
              (std::vector<AnalyticsParameters>{{{"item_type", "document"},
                                                 {"source", "none"},
                                                 {"seconds", "<30s"},
                                                 {"size", "<1MB"},
                                                 {"state", "unknown"},
                                                 {"via", "drop"}}}));
    EXPECT_TRUE(world.provider->addRequests().at(0).withWebDAV);
    EXPECT_EQ(world.model->pdfUploadPhase(), PDFUploadPhase::idle);
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    EXPECT_EQ(platform::readFile(*PDFFileStore::pdfURL("ATT1")), pdfBytes);
    auto meta = PDFFileStore::storedMeta("ATT1");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->documentId, "ITEM1");
    EXPECT_EQ(meta->contentSha1, sha1HexString(pdfBytes));

    // Nothing is left for the launch clean-up to undo.
    auto cleanup = world.model->cleanUpOrphanedPDFAdd(world.provider, false);
    EXPECT_TRUE(world.queue->runUntil([&] { return cleanup.isReady(); }));
    EXPECT_TRUE(world.provider->log->calls("deleteItem").empty());
    EXPECT_TRUE(world.telemetry.analytics->events("PDFAdd.orphanCleanup").empty());
}

TEST(PDFAdd, ResumesOnlyAStoredWebDAVAddOfTheSameFileInTheSameLibrary) {
    const auto md5 = platform::md5Hex(pdfBytes);
    struct Case {
        bool webDAV;
        std::optional<std::string> scopeGroup;
        Pending stored;
        bool resumed;
    };
    const Case cases[] = {
        {true, std::nullopt, {"OLD", std::nullopt, "A0", Stage::webdavProp, " " + md5 + " ", 5}, true},
        {true, std::nullopt, {"OLD", std::nullopt, "A0", Stage::uploadStorage, md5, 5}, false},
        {true, std::nullopt, {"OLD", std::nullopt, "A0", Stage::webdavZip, md5, std::nullopt}, false},
        {true, std::nullopt, {"OLD", "G1", "A0", Stage::webdavZip, md5, 5}, false},
        {true, "G1", {"OLD", "G1", "A0", Stage::webdavZip, md5, 5}, false},  // group libraries never use WebDAV
        {false, std::nullopt, {"OLD", std::nullopt, "A0", Stage::webdavZip, md5, 5}, false},
    };
    for (const auto& c : cases) {
        AddWorld world;
        if (c.webDAV) world.useWebDAV();
        if (c.scopeGroup) world.model->setScope(LibraryScope::group(*c.scopeGroup));
        PendingAddDocumentStore::save(c.stored);
        world.provider->addSteps = {P::stage(Stage::itemMD5)};
        world.add();
        const auto request = world.provider->addRequests().at(0);
        EXPECT_EQ(request.resume.has_value(), c.resumed) << int(*c.stored.stage);
        if (c.resumed) {
            EXPECT_EQ(request.resume->documentID, "OLD");
            EXPECT_EQ(PendingAddDocumentStore::load()->stage, Stage::itemMD5);  // marked under the resumed item
        }
    }
}

TEST(PDFAdd, FailuresAreReportedByReasonAndUndoOnlyTheirOwnItem) {
    struct Case {
        std::exception_ptr error;
        const char* reason;
        bool crashMessage;
    };
    const Case cases[] = {
        {std::make_exception_ptr(ZozuduAPIError::authRequired()), "auth", true},
        {std::make_exception_ptr(ZozuduAPIError::networkError(std::make_exception_ptr(std::runtime_error("down")))),
         "network", false},
    };
    for (const auto& c : cases) {
        AddWorld world;
        world.provider->addSteps = {P::stage(Stage::createItem), P::itemCreated("ITEM1"),
                                    P::stage(Stage::createAttachment), P::stage(Stage::uploadAuthorize)};
        world.provider->log->fail("addPDF", c.error);
        auto outcome = world.add();
        EXPECT_FALSE(outcome.result);
        EXPECT_TRUE(outcome.failure);
        EXPECT_EQ(world.telemetry.analytics->events("PDFAdd.failed"),
                  (std::vector<AnalyticsParameters>{{{"stage", "upload_authorize"},
                                                     {"reason", c.reason},
                                                     {"item_type", "document"},
                                                     {"state", "unknown"},
                                                     {"via", "drop"}}}));
        const auto messages = world.telemetry.crash->messages();
        EXPECT_EQ(messages.size(), c.crashMessage ? 1u : 0u) << c.reason;
        if (c.crashMessage) {
            EXPECT_EQ(messages[0].first, "pdf-add.failed");
            EXPECT_EQ(messages[0].second.tags, (std::map<std::string, std::string>{{"quillar.stage", "upload_authorize"},
                                                                                   {"quillar.reason", c.reason},
                                                                                   {"quillar.type", "document"},
                                                                                   {"quillar.state", "unknown"}}));
        }
        world.settleCleanup();
        EXPECT_EQ(world.provider->log->calls("deleteItem"),
                  (std::vector<FakeZozuduCalls::Call>{{"deleteItem", {"u1", "ITEM1", "-"}}}));
        EXPECT_EQ(PendingAddDocumentStore::load(), std::nullopt);
        EXPECT_EQ(world.telemetry.analytics->events("PDFAdd.orphanCleanup"),
                  (std::vector<AnalyticsParameters>{{{"trigger", "failure"}, {"outcome", "deleted"}}}));
        EXPECT_EQ(world.model->pdfUploadPhase(), PDFUploadPhase::idle);
    }
}

TEST(PDFAdd, AFailingAddLeavesTheRecordAnotherAddStored) {
    AddWorld world;
    world.provider->addSteps = {P::itemCreated("A"), [](const ZozuduProvider::PDFAddCallbacks&) {
                                    PendingAddDocumentStore::save(Pending{.id = "B"});  // add B made its item
                                }};
    world.provider->log->fail("addPDF", std::make_exception_ptr(ZozuduAPIError::authRequired()));
    world.add();
    world.queue->runPending();
    EXPECT_EQ(PendingAddDocumentStore::load(), (Pending{.id = "B"}));
    EXPECT_TRUE(world.provider->log->calls("deleteItem").empty());
}

TEST(PDFAdd, WebDAVChosenWithoutAnAccountFailsBeforeAnythingIsCreated) {
    AddWorld world;
    world.useWebDAV();
    world.fileSync->setTransferAccountMaker({});
    auto outcome = world.add();
    EXPECT_TRUE(failsWith<LibraryOpenError>(outcome.failure));
    EXPECT_TRUE(world.provider->addRequests().empty());
    const auto failed = world.telemetry.analytics->events("PDFAdd.failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].at("stage"), "before_create");
    EXPECT_EQ(failed[0].at("reason"), "not_configured");
    EXPECT_EQ(world.telemetry.crash->messages().size(), 1u);
}

TEST(PDFAdd, CancellingBeforeTheUploadSendsNothingAndAfterItUndoesTheItem) {
    {
        AddWorld world;
        std::stop_source stop;
        stop.request_stop();  // noticed once the metadata is resolved
        auto outcome = world.add(stop);
        EXPECT_TRUE(failsWith<CancellationError>(outcome.failure));
        EXPECT_TRUE(world.provider->addRequests().empty());
        EXPECT_TRUE(world.telemetry.analytics->events().empty());
        EXPECT_EQ(world.model->pdfUploadPhase(), PDFUploadPhase::idle);
    }
    {
        AddWorld world;
        std::stop_source stop;
        world.provider->addSteps = {P::itemCreated("ITEM1"),
                                    [stop](const ZozuduProvider::PDFAddCallbacks&) mutable { stop.request_stop(); }};
        auto outcome = world.add(stop);
        EXPECT_TRUE(failsWith<CancellationError>(outcome.failure));
        EXPECT_EQ(world.telemetry.analytics->events("PDFAdd.failed").at(0).at("reason"), "cancelled");
        EXPECT_TRUE(world.telemetry.crash->messages().empty());
        world.settleCleanup();
        EXPECT_EQ(world.provider->log->calls("deleteItem").size(), 1u);
    }
}

TEST(PDFAdd, LocalCopyIsWrittenOnlyForPDFBytesOfTheRightSizeUnderASafeFileID) {
    IsolatedAppFolders folders;
    AccountDataRoot::setActiveAccountID(std::string("acct-a"));
    const TimePoint now(std::chrono::seconds(1700000000));
    struct Case {
        std::string data;
        std::optional<std::string> fileID;
        std::optional<std::int64_t> fileSize;
        bool written;
    };
    const Case cases[] = {
        {pdfBytes, "F1", std::int64_t(pdfBytes.size()), true},
        {pdfBytes, "F2", std::nullopt, true},
        {pdfBytes, "F3", 0, true},
        {pdfBytes, "F4", 12, false},
        {"%PDF", "F5", std::nullopt, false},
        {"<html>", "F6", std::nullopt, false},
        {pdfBytes, "../x", std::nullopt, false},
        {pdfBytes, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto created = AddWorld::created("I", c.fileID);
        created.fileSize = c.fileSize;
        EXPECT_EQ(LibraryModel::storeAddedPDFCopy(c.data, created, now), c.written) << c.fileID.value_or("-");
    }
    EXPECT_EQ(PDFFileStore::storedFileIds(), (std::set<std::string>{"F1", "F2", "F3"}));
    const auto root = AccountDataRoot::activeRoot();
    EXPECT_FALSE(std::filesystem::exists(root / "x.pdf"));
    EXPECT_FALSE(std::filesystem::exists(root / "files" / ".." / "x.pdf"));

    // A WebDAV add's record keeps the file's source and modification time.
    auto created = AddWorld::created("I", "W1");
    created.fileSource = "webdav";
    created.fileMtime = 1700000000123;
    ASSERT_TRUE(LibraryModel::storeAddedPDFCopy(pdfBytes, created, now));
    EXPECT_EQ(PDFFileStore::storedMeta("W1")->fileMtime, 1700000000123);
}

TEST(PDFAdd, EpochAdvancesWithAFileIDAndTheDuplicateCheckSkipsTheNewItem) {
    AddWorld world;
    auto twin = document("ITEM1", std::nullopt, "A Paper");
    world.model->setDocuments({twin, document("OTHER", std::nullopt, "A Paper")});
    world.provider->addAnswer.fileSize = 12;  // disagrees: no copy, the epoch still moves
    auto outcome = world.add();
    ASSERT_TRUE(outcome.result);
    ASSERT_TRUE(outcome.result->second);
    EXPECT_EQ(outcome.result->second->document.id, "OTHER");
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    EXPECT_TRUE(PDFFileStore::storedFileIds().empty());

    AddWorld noFile;
    noFile.provider->addAnswer.fileID.reset();
    ASSERT_TRUE(noFile.add().result);
    EXPECT_EQ(noFile.model->localCacheEpoch(), 0u);
}

// ---- undoing adds

void runToEnd(AddWorld& world, QCoro::Task<>& task) { EXPECT_TRUE(world.queue->runUntil([&] { return task.isReady(); })); }

bool logged(const std::string& text) {
    for (const auto& line : DiagnosticsLog::recentLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(PDFAddCleanup, UndoesTheStoredAddByItsStage) {
    struct Case {
        Pending job;
        bool launch;
        std::exception_ptr webDAVFailure;
        std::vector<std::string> webDAVDeleted;
        std::optional<std::string> line;
    };
    const auto authError = std::make_exception_ptr(WebDAVError::auth());
    const Case cases[] = {
        {{"I1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, true, nullptr, {}, {}},
        {{"I1", "G1", "A1", Stage::uploadStorage, std::nullopt, std::nullopt}, true, nullptr, {}, {}},
        {{"I1", std::nullopt, "A1", Stage::webdavProp, std::nullopt, 5},
         false, nullptr, {"zozudu/A1.prop", "zozudu/A1.zip"}, {}},
        {{"I1", std::nullopt, "A1", Stage::webdavZip, std::nullopt, 5},
         false, authError, {"zozudu/A1.prop"}, "cleanup · files left to Zozudu's orphan purge (auth)"},
        {{"I1", std::nullopt, "../x", Stage::itemMD5, std::nullopt, 5},
         false, nullptr, {}, "cleanup · files left to Zozudu's orphan purge (unknown)"},
    };
    for (const auto& c : cases) {
        AddWorld world;
        DiagnosticsLog::resetForTesting();
        world.useWebDAV();
        world.webDAVClient->deleteFailure = c.webDAVFailure;
        PendingAddDocumentStore::save(c.job);
        auto task = world.model->cleanUpOrphanedPDFAdd(world.provider, !c.launch);
        runToEnd(world, task);

        EXPECT_EQ(world.webDAVClient->deleted(), c.webDAVDeleted);
        if (c.line) {
            EXPECT_TRUE(logged(*c.line)) << *c.line;
        }
        EXPECT_EQ(world.provider->log->calls("deleteItem"),
                  (std::vector<FakeZozuduCalls::Call>{{"deleteItem", {"u1", "I1", c.job.groupID.value_or("-")}}}));
        EXPECT_EQ(PendingAddDocumentStore::load(), std::nullopt);
        const std::string trigger = c.launch ? "launch" : "failure";
        EXPECT_EQ(world.telemetry.analytics->events("PDFAdd.orphanCleanup"),
                  (std::vector<AnalyticsParameters>{{{"trigger", trigger}, {"outcome", "deleted"}}}));
        const auto messages = world.telemetry.crash->messages();
        ASSERT_EQ(messages.size(), c.launch ? 1u : 0u);
        if (c.launch) {
            EXPECT_EQ(messages[0].first, "pdf-add.orphan-at-launch");
            EXPECT_EQ(messages[0].second.tags.at("quillar.library"), c.job.groupID ? "group" : "personal");
        }
    }
}

TEST(PDFAddCleanup, NothingStoredSendsNothingAndAFailedDeletionKeepsTheRecord) {
    AddWorld world;
    auto nothing = world.model->cleanUpOrphanedPDFAdd(world.provider, false);
    runToEnd(world, nothing);
    EXPECT_TRUE(world.provider->log->calls().empty());
    EXPECT_TRUE(world.telemetry.analytics->events().empty());
    EXPECT_TRUE(world.telemetry.crash->messages().empty());

    PendingAddDocumentStore::save(Pending{.id = "I1"});
    world.provider->log->fail("deleteItem", std::make_exception_ptr(ZozuduAPIError::authRequired()));
    auto failing = world.model->cleanUpOrphanedPDFAdd(world.provider, true);
    runToEnd(world, failing);
    EXPECT_EQ(PendingAddDocumentStore::load(), (Pending{.id = "I1"}));
    EXPECT_EQ(world.telemetry.analytics->events("PDFAdd.orphanCleanup"),
              (std::vector<AnalyticsParameters>{{{"trigger", "failure"}, {"outcome", "failed"}}}));
}

TEST(PDFAddCleanup, ARecordReplacedDuringTheDeletionStays) {
    AddWorld world;
    PendingAddDocumentStore::save(Pending{.id = "OLD"});
    world.provider->log->onCall = [&world] { world.queue->post([] {}); };  // wakes the waiting test
    world.provider->log->hold("deleteItem");
    auto task = world.model->cleanUpOrphanedPDFAdd(world.provider, false);
    ASSERT_TRUE(world.queue->runUntil([&] { return !world.provider->log->calls("deleteItem").empty(); }));
    PendingAddDocumentStore::save(Pending{.id = "NEW"});
    world.provider->log->release("deleteItem");
    runToEnd(world, task);
    EXPECT_EQ(PendingAddDocumentStore::load(), (Pending{.id = "NEW"}));
}

TEST(PDFAddCleanup, DiscardClearsOnlyTheRecordOfTheDiscardedItem) {
    AddWorld world;
    PendingAddDocumentStore::save(Pending{.id = "KEEP"});
    auto other = world.model->discardPDFAdd("GONE", std::nullopt, world.provider);
    runToEnd(world, other);
    EXPECT_EQ(PendingAddDocumentStore::load(), (Pending{.id = "KEEP"}));

    world.provider->log->fail("deleteItem", std::make_exception_ptr(ZozuduAPIError::authRequired()));
    auto failing = world.model->discardPDFAdd("KEEP", std::nullopt, world.provider);
    runToEnd(world, failing);
    EXPECT_EQ(PendingAddDocumentStore::load(), (Pending{.id = "KEEP"}));

    world.provider->log->fail("deleteItem", nullptr);
    auto same = world.model->discardPDFAdd("KEEP", "G1", world.provider);
    runToEnd(world, same);
    EXPECT_EQ(PendingAddDocumentStore::load(), std::nullopt);
    EXPECT_EQ(world.provider->log->calls("deleteItem").back(),
              (FakeZozuduCalls::Call{"deleteItem", {"u1", "KEEP", "G1"}}));
}

TEST(PDFAddCleanup, AFailedDiscardIsOwedUntilARefreshOfItsAccountDeletesTheItem) {
    using Owed = OwedAddDiscardStore::Item;
    AddWorld world;
    OwedAddDiscardStore::record(Owed{"u2", "OTHER", std::nullopt});  // another account's: left alone
    world.provider->log->fail("deleteItem", std::make_exception_ptr(ZozuduAPIError::authRequired()));
    auto failing = world.model->discardPDFAdd("ORPHAN", "G1", world.provider);
    runToEnd(world, failing);
    const std::vector<Owed> owed{{"u2", "OTHER", std::nullopt}, {"u1", "ORPHAN", "G1"}};
    EXPECT_EQ(OwedAddDiscardStore::load(), owed);

    auto refresh = [&world] {
        world.provider->log->onCall = [&world] { world.queue->post([] {}); };
        auto done = world.model->startCatalogRefresh(world.provider, false);
        ASSERT_TRUE(world.queue->runUntil([&] { return done->isFinished(); }));
    };
    refresh();  // the deletion fails again: still owed
    EXPECT_EQ(OwedAddDiscardStore::load(), owed);

    world.provider->log->fail("deleteItem", nullptr);
    refresh();
    EXPECT_EQ(OwedAddDiscardStore::load(), std::vector<Owed>{owed[0]});
    const auto calls = world.provider->log->calls();
    const FakeZozuduCalls::Call retried{"deleteItem", {"u1", "ORPHAN", "G1"}};
    const auto last = std::find(calls.rbegin(), calls.rend(), retried);
    ASSERT_NE(last, calls.rend());
    ASSERT_NE(last, calls.rbegin());
    EXPECT_EQ((last - 1)->name, "fetchTopItemVersions");  // before the library is read
    EXPECT_EQ(world.provider->log->calls("deleteItem").size(), 3u);  // the discard and one try per refresh
}

}  // namespace
}  // namespace quillar::test
