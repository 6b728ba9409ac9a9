#pragma once
// A world for the library flows over a real screen: a manual main queue whose clock also moves the system uptime,
// a reader host and a pair memory that record what they are asked, a paper fetch the test answers, recorded
// analytics, and the "nav" and "pair-memory" log lines.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/PendingReaderVia.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/reader/PairMemoryStore.h"
#include "Quillar/reader/ReaderScreenHost.h"
#include "Quillar/sync/webdav/WebDAVFileSync.h"
#include "Quillar/telemetry/PaperOpenTiming.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {

// Seconds since the manual clock's start: the uptime moves exactly as the main queue's clock does.
class ClockUptime final : public SystemUptime {
public:
    explicit ClockUptime(std::shared_ptr<ManualClock> clock) : clock_(std::move(clock)), start_(clock_->now()) {}
    double seconds() const override {
        return 1000 + std::chrono::duration<double>(clock_->now() - start_).count();
    }

private:
    std::shared_ptr<ManualClock> clock_;
    TimePoint start_;
};

class RecordingReaderHost final : public ReaderScreenHost {
public:
    struct Prewarm {
        std::string fileId;
        std::filesystem::path pdf;
        bool darkened = false;
        int startPage = 0;
        bool operator==(const Prewarm&) const = default;
    };
    std::vector<std::string> calls;
    std::vector<Prewarm> prewarms;

    void routeAppended(int depth) override { record("routeAppended:" + std::to_string(depth)); }
    void openTraceBegin(const std::string& label) override { record("begin:" + label); }
    void openTraceStep(const std::string& label) override { record(label); }
    void suppressWarmUp() override { record("suppressWarmUp"); }
    void prewarmSoftDark(const std::string& fileId, const std::filesystem::path& pdf, bool darkened,
                         int startPage) override {
        std::lock_guard guard(mutex_);
        prewarms.push_back({fileId, pdf, darkened, startPage});
    }
    int count(const std::string& call) const { return static_cast<int>(std::ranges::count(calls, call)); }

private:
    void record(std::string call) {
        std::lock_guard guard(mutex_);
        calls.push_back(std::move(call));
    }
    std::mutex mutex_;
};

class FakePairMemory final : public PairMemoryStore {
public:
    std::map<std::string, PairMemory> memories;
    std::map<std::string, PairPartnerLookup> lookups;  // by partner file id
    std::vector<std::string> forgotten;

    std::optional<PairMemory> memory(const std::string& fileId) override {
        auto found = memories.find(fileId);
        if (found == memories.end()) return std::nullopt;
        return found->second;
    }
    void forget(const std::string& fileId) override {
        forgotten.push_back(fileId);
        memories.erase(fileId);
    }
    PairPartnerLookup resolvePartner(const PairPartner& partner, LibraryModel&) override {
        auto found = lookups.find(partner.fileId);
        return found == lookups.end() ? PairPartnerLookup{} : found->second;
    }
};

// Fetches that wait until the test answers them.
class FakePaperFetch {
public:
    struct Call {
        std::string documentID;
        bool marksRow = false;
        std::stop_token stop;
        std::shared_ptr<TaskCompletion> answered = TaskCompletion::make();
        std::optional<OpenPaper> paper;
    };
    std::vector<std::shared_ptr<Call>> calls;

    LibraryFlows::PaperFetch function() {
        return [this](LibraryModel&, RemoteDocument document, std::shared_ptr<ZozuduProvider>, bool marksRow,
                      std::stop_token stop) {
            auto call = std::make_shared<Call>();
            call->documentID = document.id;
            call->marksRow = marksRow;
            call->stop = stop;
            calls.push_back(call);
            return awaitAnswer(call);
        };
    }
    void succeed(std::size_t index, OpenPaper paper) {
        calls.at(index)->paper = std::move(paper);
        calls.at(index)->answered->finish();
    }
    void fail(std::size_t index, std::exception_ptr error) { calls.at(index)->answered->finish(std::move(error)); }

private:
    static QCoro::Task<OpenPaper> awaitAnswer(std::shared_ptr<Call> call) {
        co_await call->answered;
        if (auto failure = call->answered->failure()) std::rethrow_exception(failure);
        co_return *call->paper;
    }
};

struct FlowsWorld : CatalogWorld {
    std::shared_ptr<ClockUptime> uptime = std::make_shared<ClockUptime>(clock);
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    std::shared_ptr<RecordingReaderHost> host = std::make_shared<RecordingReaderHost>();
    std::shared_ptr<FakePairMemory> pairs = std::make_shared<FakePairMemory>();
    std::shared_ptr<WebDAVFileSync> fileSync = std::make_shared<WebDAVFileSync>();  // no settings loaded
    FakePaperFetch fetch;
    InstalledRecordingTelemetry telemetry;
    OpenDocumentsSession openDocuments{uptime, [] { return ShelfCardActivationMode::activePane; }};
    std::unique_ptr<LibraryScreenModel> screen;
    LibraryFlows* flows = nullptr;

    explicit FlowsWorld(std::optional<SizeClass> sizeClass = SizeClass::regular) {
        ZozuduSession::shared().resetForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        DiagnosticsLog::resetForTesting();
        PaperOpenTiming::resetForTesting();
        PendingReaderVia::set(std::nullopt);
        SystemUptime::setShared(uptime);
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.makeFlows = [this](LibraryScreenModel& screen) {
            LibraryFlows::Services services;
            services.readerHost = host;
            services.pairMemory = pairs;
            services.fileSync = fileSync;
            services.uptime = uptime;
            services.fetchPaper = fetch.function();
            services.runOnWorker = [](std::function<void()> work) { work(); };
            auto made = std::make_shared<LibraryFlows>(screen, services);
            flows = made.get();
            return made;
        };
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        if (sizeClass) screen->setSizeClass(*sizeClass);
    }
    ~FlowsWorld() {
        screen.reset();
        SystemUptime::setShared(nullptr);
        PendingReaderVia::set(std::nullopt);
        ZozuduSession::shared().resetForTesting();
        DiagnosticsLog::resetForTesting();
    }
    LibraryModel& model() { return *screen->model(); }
    void advance(double seconds) {
        queue->advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
    }

    // The messages logged under a category, in order.
    static std::vector<std::string> lines(const std::string& category) {
        std::vector<std::string> found;
        const std::string tag = " [" + category + "] ";
        for (const auto& line : DiagnosticsLog::recentLines()) {
            const auto at = line.find(tag);
            if (at != std::string::npos) found.push_back(line.substr(at + tag.size()));
        }
        return found;
    }
    // Stores a PDF for the file id with the catalogue hash it was downloaded under.
    void storeCopy(const std::string& fileID, std::optional<std::string> apiFilehash = std::nullopt) {
        const auto source = folders.root() / ("incoming-" + fileID + ".pdf");
        writeBytes(source, onePagePDF());
        PDFFileStore::write(fileID, source, {std::nullopt, std::move(apiFilehash), std::nullopt, std::nullopt, {}});
    }
};

inline OpenPaper openPaper(std::string fileId, std::optional<std::string> item = std::nullopt) {
    OpenPaper p;
    p.fileId = std::move(fileId);
    p.title = "Paper " + p.fileId;
    p.pdfURL = "/papers/" + p.fileId + ".pdf";
    p.zozuduItemKey = std::move(item);
    return p;
}

}  // namespace quillar::test
