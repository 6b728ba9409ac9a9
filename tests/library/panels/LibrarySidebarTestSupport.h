#pragma once
// A library screen over a fake Zozudu provider for the sidebar, sign-in card and alert tests: recorded flows and
// neighbours, a waiting main queue, recorded analytics and isolated folders.
#include <memory>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/RecordingTelemetry.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {

// Flows that also record the sidebar's calls and answer the sign-in as told.
class SidebarFlows final : public LibraryScreenFlows {
public:
    std::vector<std::string> calls;
    std::optional<QuillarAnalytics::FailureReason> signInOutcome;
    bool signsInOnSuccess = true;
    std::string removalMessage = "Remove the downloaded PDF?";

    void showDocumentsIfCompact() override { calls.push_back("showDocuments"); }
    void openDocument(const RemoteDocument& d, QuillarAnalytics::ReaderVia via) override {
        calls.push_back("openDocument:" + d.id + ":" + QuillarAnalytics::rawValue(via));
    }
    void presentReader(const OpenPaper& p, QuillarAnalytics::ReaderVia via) override {
        calls.push_back("presentReader:" + p.fileId + ":" + QuillarAnalytics::rawValue(via));
    }
    bool holdsSignIn = false;
    SignInDone heldSignIn;
    void signIn(QObject*, const std::string& origin, SignInDone done) override {
        calls.push_back("signIn:" + origin);
        if (holdsSignIn) {
            heldSignIn = std::move(done);
            return;
        }
        if (!signInOutcome && signsInOnSuccess) ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        done(signInOutcome);
    }
    void removeLocalPDFs(const std::optional<PendingLocalPDFRemoval>& removal) override {
        calls.push_back("removeLocalPDFs:" + (removal ? removal->identity() : std::string("none")));
    }
    std::string localPDFRemovalMessage() override { return removalMessage; }
    std::string transferFailureTitle() const override { return "Transfer failed"; }
    void performTransferAction(const PDFTransferAction& action) override {
        calls.push_back("transferAction:" + std::to_string(static_cast<int>(action.kind)));
    }
    std::size_t count(const std::string& call) const { return std::ranges::count(calls, call); }
};

struct SidebarWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    InstalledRecordingTelemetry telemetry;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    std::shared_ptr<SidebarFlows> flows = std::make_shared<SidebarFlows>();
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    explicit SidebarWorld(bool signedIn) {
        Clock::setShared(clock);
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(signedIn ? std::optional<std::string>("acct-a") : std::nullopt);
        provider->log->onCall = [] { MainQueue::shared().post([] {}); };
        auto& session = ZozuduSession::shared();
        session.resetForTesting();
        if (signedIn) session.setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        else session.setSignedIn(std::nullopt);
        session.setProvider(provider);
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.flows = flows;
        dependencies.model = new LibraryModel(LibraryModel::Dependencies{
            nullptr, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        dependencies.model->setParent(screen.get());
    }
    ~SidebarWorld() {
        auto& m = model();
        queue->runUntil([&] { return !m.catalogRefresh; });
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        ZozuduSession::shared().setProvider(nullptr);
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::nullopt);
        Clock::setShared(nullptr);
    }
    LibraryModel& model() { return *screen->model(); }
    bool finish(const std::shared_ptr<TaskCompletion>& task) {
        return queue->runUntil([&] { return task->isFinished(); });
    }
    std::size_t providerCalls(const char* name) const { return provider->log->calls(name).size(); }
    std::size_t featureEvents(const std::string& feature) const {
        std::size_t n = 0;
        for (const auto& event : telemetry.analytics->events("Feature.used"))
            if (event.contains("feature") && event.at("feature") == feature) ++n;
        return n;
    }
};

}  // namespace quillar::test
