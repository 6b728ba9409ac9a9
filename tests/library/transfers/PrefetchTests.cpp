// Prefetch and bulk download runs over scripted downloads, on a manual main queue and clock: pacing, progress,
// failure classes, the rate-limit retry, the streak stop, cancelling, and the closing texts and signals.
#include <gtest/gtest.h>

#include <map>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

struct PrefetchWorld {
    CatalogWorld world;
    InstalledRecordingTelemetry telemetry;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::shared_ptr<WebDAVFileSync> fileSync = std::make_shared<WebDAVFileSync>();
    std::unique_ptr<LibraryModel> model;

    // Per document id, the outcomes of its attempts in order (null: success); a missing entry succeeds.
    std::map<std::string, std::vector<std::exception_ptr>> outcomes;
    std::set<std::string> held;  // downloads that wait for release()
    std::vector<std::pair<std::string, TimePoint>> attempts;
    std::vector<int> completed;
    std::map<std::string, std::function<void(std::exception_ptr)>> waiting;
    bool finished = false;

    PrefetchWorld() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
        model = std::make_unique<LibraryModel>(LibraryModel::Dependencies{
            fileSync, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        model->setBulkDownloadForTesting([this](const RemoteDocument& d, auto, std::stop_token,
                                                std::function<void(std::exception_ptr)> done) {
            attempts.emplace_back(d.id, world.clock->now());
            std::exception_ptr outcome;
            if (auto& list = outcomes[d.id]; !list.empty()) {
                outcome = list.front();
                list.erase(list.begin());
            }
            if (held.contains(d.id)) {
                waiting[d.id] = [done, outcome](std::exception_ptr) { done(outcome); };
                return;
            }
            MainQueue::shared().post([done, outcome] { done(outcome); });
        });
        QObject::connect(model.get(), &LibraryModel::prefetchCompletedChanged,
                         [this] { completed.push_back(model->prefetchCompleted()); });
    }
    ~PrefetchWorld() {
        model.reset();
        L10nCatalog::setSharedForTesting(nullptr);
    }

    void release(const std::string& id) {
        auto done = waiting.at(id);
        waiting.erase(id);
        done(nullptr);
    }
    void start(std::vector<RemoteDocument> documents, std::stop_token stop = {}) {
        finished = false;
        model->prefetchPDFs(std::move(documents), provider, stop, [this] { finished = true; });
    }
    // Runs the queue and lets time pass in small steps until the run ends or waits on a held download.
    void settle() {
        for (int step = 0; step < 10000 && !finished; ++step) {
            world.queue->runPending();
            if (finished || (!waiting.empty() && world.queue->pendingTimers() == 0)) return;
            world.queue->advance(50ms);
        }
    }
    std::vector<std::string> attemptIDs() const {
        std::vector<std::string> ids;
        for (const auto& [id, time] : attempts) ids.push_back(id);
        return ids;
    }
};

std::vector<RemoteDocument> documents(int count, const std::string& prefix = "d") {
    std::vector<RemoteDocument> list;
    for (int i = 0; i < count; ++i) list.push_back(document(prefix + std::to_string(i), "F" + std::to_string(i)));
    return list;
}

std::exception_ptr general() { return std::make_exception_ptr(ZozuduAPIError::httpError(500, std::nullopt)); }
std::exception_ptr missingLinked() { return std::make_exception_ptr(LibraryOpenError::linkedFileNotFound("a.pdf")); }
std::exception_ptr rateLimited() {
    return std::make_exception_ptr(LibraryOpenError::webDAV(WebDAVError::rateLimited(2.0), std::nullopt));
}

TEST(Prefetch, GuardsAndTheEmptyList) {
    PrefetchWorld w;
    w.model->setIsSyntheticFixture(true);
    w.start(documents(2));
    EXPECT_TRUE(w.finished);
    EXPECT_FALSE(w.model->isPrefetching());
    w.model->setIsSyntheticFixture(false);

    w.start({});
    EXPECT_FALSE(w.model->isPrefetching());
    EXPECT_EQ(w.model->statusMessage(), L10nCatalog::localizedText("library.prefetch.already_done"));

    w.held = {"d0"};
    w.start(documents(2));
    w.settle();
    EXPECT_TRUE(w.model->isPrefetching());
    w.model->prefetchPDFs(documents(3, "x"), w.provider);  // ignored while the run is active
    EXPECT_EQ(w.model->prefetchTotal(), 2);
    w.release("d0");
    w.settle();
    EXPECT_EQ(w.attemptIDs(), (std::vector<std::string>{"d0", "d1"}));
}

TEST(Prefetch, DownloadsOneAtATimeWithTheirPauseAndEndsIdle) {
    PrefetchWorld w;
    w.start(documents(3));
    EXPECT_TRUE(w.model->isPrefetching());
    w.settle();
    ASSERT_EQ(w.attempts.size(), 3u);
    EXPECT_EQ(w.attempts[1].second - w.attempts[0].second, 350ms);
    EXPECT_EQ(w.attempts[2].second - w.attempts[1].second, 350ms);
    EXPECT_EQ(w.completed, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(w.model->statusMessage(), "Downloaded 3 PDFs");
    EXPECT_FALSE(w.model->pdfTransferFailure());
    EXPECT_TRUE(w.telemetry.analytics->events().empty());
    EXPECT_FALSE(w.model->isPrefetching());
    EXPECT_EQ(w.model->prefetchTotal(), 0);

    // A server that limits its request rate spaces the attempts by 3 s.
    PrefetchWorld slow;
    slow.fileSync->setTransferAccountMaker([](const std::string& user) {
        WebDAVAccount account;
        account.userID = user;
        account.server.kind = WebDAVServerKind::jianguoyun;
        return std::optional<WebDAVAccount>(account);
    });
    slow.start(documents(2));
    slow.settle();
    ASSERT_EQ(slow.attempts.size(), 2u);
    EXPECT_EQ(slow.attempts[1].second - slow.attempts[0].second, 3s);
}

TEST(Prefetch, FailureClassesDecideStreakAndStatus) {
    struct Case {
        std::vector<std::vector<std::exception_ptr>> perDocument;
        std::string status;
        int attempts;
        std::vector<std::string> reasons;
    };
    std::vector<Case> cases;
    cases.push_back({std::vector<std::vector<std::exception_ptr>>(5, {general()}),
                     "Stopped after repeated failures: 0 of 5 PDFs downloaded", 5, {"unknown"}});
    {
        std::vector<std::vector<std::exception_ptr>> nine(9, {general()});
        nine[4] = {nullptr};
        cases.push_back({nine, "Downloaded 1 PDFs; 8 could not be downloaded", 9, {"unknown"}});
    }
    cases.push_back({std::vector<std::vector<std::exception_ptr>>(20, {missingLinked()}),
                     "Downloaded 0 PDFs; 20 could not be downloaded", 20, {"not_found"}});
    for (const auto& c : cases) {
        PrefetchWorld w;
        const auto list = documents(int(c.perDocument.size()));
        for (std::size_t i = 0; i < list.size(); ++i) w.outcomes[list[i].id] = c.perDocument[i];
        w.start(list);
        w.settle();
        EXPECT_EQ(int(w.attempts.size()), c.attempts) << c.status;
        EXPECT_EQ(w.model->statusMessage(), c.status);
        ASSERT_TRUE(w.model->pdfTransferFailure());
        EXPECT_EQ(w.model->pdfTransferFailure()->message, c.status);
        EXPECT_EQ(w.model->pdfTransferFailure()->kind, PDFTransferFailureKind::download);
        std::vector<std::string> reasons;
        for (const auto& event : w.telemetry.analytics->events("Download.failed")) {
            EXPECT_EQ(event.at("bulk"), "1");
            reasons.push_back(event.at("reason"));
        }
        EXPECT_EQ(reasons, c.reasons);
    }
    // The streak stop does not count the fifth document.
    PrefetchWorld w;
    for (const auto& d : documents(5)) w.outcomes[d.id] = {general()};
    w.start(documents(5));
    w.settle();
    EXPECT_EQ(w.completed, (std::vector<int>{0, 1, 2, 3, 4, 0}));
}

TEST(Prefetch, ARateLimitedDownloadIsTriedOnceMoreAtTheEnd) {
    PrefetchWorld w;
    w.outcomes["d1"] = {rateLimited()};
    w.start(documents(3));
    w.settle();
    EXPECT_EQ(w.attemptIDs(), (std::vector<std::string>{"d0", "d1", "d2", "d1"}));
    EXPECT_EQ(w.model->statusMessage(), "Downloaded 3 PDFs");

    PrefetchWorld twice;
    twice.outcomes["d0"] = {rateLimited(), rateLimited()};
    twice.start(documents(1));
    twice.settle();
    EXPECT_EQ(twice.attemptIDs(), (std::vector<std::string>{"d0", "d0"}));
    EXPECT_EQ(twice.model->statusMessage(), "Downloaded 0 PDFs; 1 could not be downloaded");
}

TEST(Prefetch, CancellingLetsTheDownloadInFlightFinishAndStartsNoOther) {
    PrefetchWorld w;
    w.outcomes["d0"] = {missingLinked()};
    w.held = {"d1"};
    w.start(documents(4));
    w.settle();
    ASSERT_EQ(w.attemptIDs(), (std::vector<std::string>{"d0", "d1"}));
    w.model->cancelTransfers();
    w.release("d1");
    w.settle();
    EXPECT_TRUE(w.finished);
    EXPECT_EQ(w.attempts.size(), 2u);
    EXPECT_EQ(w.model->statusMessage(), L10nCatalog::localizedText("library.transfer.cancelled"));
    EXPECT_FALSE(w.model->pdfTransferFailure());
    EXPECT_EQ(w.telemetry.analytics->events("Download.failed").size(), 1u);
    EXPECT_FALSE(w.model->isPrefetchCancelled);

    // Stopping the task that runs it ends the run the same way.
    PrefetchWorld stopped;
    std::stop_source stop;
    stopped.held = {"d0"};
    stopped.start(documents(3), stop.get_token());
    stopped.settle();
    stop.request_stop();
    stopped.release("d0");
    stopped.settle();
    EXPECT_EQ(stopped.attempts.size(), 1u);
    EXPECT_EQ(stopped.model->statusMessage(), L10nCatalog::localizedText("library.transfer.cancelled"));
}

TEST(Prefetch, TheScopeRunTakesOnlyPrefetchableDocuments) {
    PrefetchWorld w;
    auto fetchable = document("ok", "F1");
    fetchable.filehash = "0123456789abcdef0123456789abcdef";
    auto sample = document("sample-demo-1", "F2");
    sample.filehash = fetchable.filehash;
    auto linked = document("linked", "F3");
    linked.fileLinkMode = "linked_file";
    w.model->setDocuments({fetchable, sample, document("nofile"), linked});
    w.finished = false;
    w.model->prefetchScope(w.provider, {}, [&] { w.finished = true; });
    w.settle();
    EXPECT_EQ(w.attemptIDs(), (std::vector<std::string>{"ok"}));
}

}  // namespace
}  // namespace quillar::test
