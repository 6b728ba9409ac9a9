#pragma once
// The library screen over its real flows (LibraryFlows) with fakes around them: the upload, the item confirmation and
// discard, a rename service, a watch folder in a temporary folder that counts its reads, recorded navigation calls
// and telemetry, on a manual main queue and clock.
#include <atomic>
#include <chrono>
#include <thread>

#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/WatchFolderStore.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/papers/PaperRenameServiceAPI.h"
#include "Quillar/telemetry/WatchFolderScanTally.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {

// Flows whose navigation records what it was asked.
class NavigationRecordingFlows final : public LibraryFlows {
public:
    NavigationRecordingFlows(LibraryScreenModel& screen, Services services, std::vector<std::string>& calls)
        : LibraryFlows(screen, std::move(services)), calls_(calls) {}
    void presentReader(const OpenPaper& p, QuillarAnalytics::ReaderVia via) override {
        calls_.push_back("presentReader:" + p.fileId + ":" + QuillarAnalytics::rawValue(via));
    }
    void openDocumentAndWait(const RemoteDocument& d, QuillarAnalytics::ReaderVia via, Done done) override {
        calls_.push_back("openDocument:" + d.id + ":" + QuillarAnalytics::rawValue(via));
        done();
    }
    void openIncomingPDFsLocally(const Files& files) override {
        std::string call = "openLocally";
        for (const auto& file : files) call += ":" + file.filename().string();
        calls_.push_back(call);
    }

private:
    std::vector<std::string>& calls_;
};

// Proposes a name per current name; a name not listed, or proposed for itself, is unchanged.
class FakeRenamer final : public PaperRenameServiceAPI {
public:
    std::map<std::string, std::string> names;
    std::atomic<int> asked{0};
    Outcome renameImportedPDF(const std::filesystem::path&, const std::string& currentName,
                              const Settings&) override {
        ++asked;
        Outcome outcome;
        const auto found = names.find(currentName);
        outcome.filename = found != names.end() ? found->second : currentName;
        outcome.unchanged = outcome.filename == currentName;
        outcome.source = "catalog";
        return outcome;
    }
    void recordOutcome(const Outcome&, double) override {}
};

struct UploadCall {
    std::string data;
    std::string fileName;
    QuillarAnalytics::PDFAddVia via;
    std::stop_token stop;
    LibraryModel::PDFAddCompletion done;
};

inline CreatedZozuduItem createdItem(std::string id) {
    CreatedZozuduItem created;
    created.id = std::move(id);
    created.title = "Created " + created.id;
    created.fileID = "F-" + created.id;
    return created;
}

struct FlowWorld : CatalogWorld {
    InstalledRecordingTelemetry telemetry;
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    OpenDocumentsSession openDocuments;
    IncomingPDFStore incoming;
    std::filesystem::path watched = folders.root() / "Watched";
    std::atomic<int> hashes{0}, wholeReads{0};
    WatchFolderStore watch{watchFunctions()};
    std::shared_ptr<FakeRenamer> renamer = std::make_shared<FakeRenamer>();
    std::vector<UploadCall> uploads;
    std::vector<std::string> calls;  // navigation, confirmations and discards, in order
    std::exception_ptr confirmFailure;
    std::unique_ptr<LibraryScreenModel> screen;
    NavigationRecordingFlows* flows = nullptr;

    explicit FlowWorld(bool withRenamer = true) {
        ZozuduSession::shared().resetForTesting();
        NotesLinkInbox::shared().setPending(std::nullopt);
        WatchFolderScanTally::shared().resetForTesting();
        std::filesystem::create_directories(watched);
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.makeFlows = [this, withRenamer](LibraryScreenModel& s) {
            LibraryFlows::Services services;
            services.incomingPDFs = &incoming;
            services.watchFolder = &watch;
            if (withRenamer) services.renamer = renamer;
            services.addPDF = [this](LibraryModel&, std::string data, std::string fileName,
                                     QuillarAnalytics::PDFAddVia via, std::optional<TimePoint>,
                                     std::shared_ptr<ZozuduProvider>, std::stop_token stop,
                                     LibraryModel::PDFAddCompletion done) {
                uploads.push_back({std::move(data), std::move(fileName), via, stop, std::move(done)});
            };
            services.confirmAddedItem = [this](LibraryModel&, CreatedZozuduItem created, std::string title,
                                               std::vector<std::string>, std::optional<std::int64_t>,
                                               std::shared_ptr<ZozuduProvider>) -> QCoro::Task<OpenPaper> {
                calls.push_back("confirm:" + created.id + ":" + title);
                if (confirmFailure) std::rethrow_exception(confirmFailure);
                OpenPaper paper;
                paper.fileId = created.fileID.value_or("");
                paper.title = title;
                co_return paper;
            };
            services.discardAddedItem = [this](LibraryModel&, std::string itemID, std::optional<std::string>,
                                               std::shared_ptr<ZozuduProvider>) -> QCoro::Task<> {
                calls.push_back("discard:" + itemID);
                co_return;
            };
            auto made = std::make_shared<NavigationRecordingFlows>(s, std::move(services), calls);
            flows = made.get();
            return made;
        };
        screen = std::make_unique<LibraryScreenModel>(dependencies);
    }
    ~FlowWorld() {
        screen.reset();
        PaperRenameServiceAPI::install(nullptr);
        WatchFolderScanTally::shared().resetForTesting();
        ZozuduSession::shared().resetForTesting();
    }
    WatchFolderStore::Functions watchFunctions() {
        WatchFolderStore::Functions f;
        const auto live = WatchFolderScan::FileAccess::live();
        f.files.sha1Hex = [this, live](const std::filesystem::path& p) {
            ++hashes;
            return live.sha1Hex(p);
        };
        f.files.readWhole = [this, live](const std::filesystem::path& p) {
            ++wholeReads;
            return live.readWhole(p);
        };
        return f;
    }
    LibraryModel& model() { return *screen->model(); }
    void signIn() {
        ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        queue->runPending();
    }
    void signOut() {
        ZozuduSession::shared().setSignedIn(std::nullopt);
        queue->runPending();
    }
    void watchFolder(WatchFolderMode mode) {
        Preferences::setWatchFolderMode(mode);
        watch.setFolder(watched.string());
    }
    // Runs main-queue work, also what worker threads post meanwhile, until `condition` holds. Waits for the
    // workers, never for time to pass.
    bool runUntil(const std::function<bool()>& condition) {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            queue->runPending();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > bound) return false;
            std::this_thread::yield();
        }
    }
    bool awaitUploads(std::size_t count) { return runUntil([&] { return uploads.size() >= count; }); }
    // Answers the latest upload.
    void succeed(const std::string& id, std::optional<LibraryCatalogDuplicateFinder::Match> duplicate = {}) {
        uploads.back().done(LibraryModel::PDFAddResult{createdItem(id), std::move(duplicate)}, nullptr);
        queue->runPending();
    }
    void fail(std::exception_ptr failure) {
        uploads.back().done(std::nullopt, failure);
        queue->runPending();
    }
    std::optional<std::string> failureMessage() {
        const auto& failure = model().pdfTransferFailure();
        if (!failure) return std::nullopt;
        EXPECT_EQ(failure->kind, PDFTransferFailureKind::upload);
        return failure->message;
    }
    // Runs a flows task to its end on the main queue; what it threw.
    std::exception_ptr finish(QCoro::Task<> task) {
        bool done = false;
        std::exception_ptr failure;
        auto wrapped = [](QCoro::Task<> t, bool& flag, std::exception_ptr& thrown) -> QCoro::Task<> {
            try {
                co_await t;
            } catch (...) {
                thrown = std::current_exception();
            }
            flag = true;
        }(std::move(task), done, failure);
        EXPECT_TRUE(runUntil([&] { return done; }));
        return failure;
    }
};

}  // namespace quillar::test
