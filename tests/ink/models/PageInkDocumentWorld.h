#pragma once
// A page ink document's test world: isolated folders, a manual main queue and clock, an executor that runs store
// work only when the test says so, and a store whose reads can be scripted (unscripted calls reach the real store
// in the isolated folders).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <variant>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/sync/InkPushPending.h"
#include "tests/ink/storage/SidecarFixtures.h"
#include "tests/support/ManualWork.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {

using namespace sidecarfixture;

// What a scripted store call answers: a sidecar, or a failure with this description.
using ScriptedRead = std::variant<InkSidecar, std::string>;

class ScriptedInkStore final : public InkStore {
public:
    explicit ScriptedInkStore(Variant variant) : InkStore(variant) {}

    // Each load takes the next scripted read; the last one repeats. Nothing scripted: the real store.
    std::deque<ScriptedRead> loads;
    std::optional<ScriptedRead> merge;
    std::optional<std::string> storeDocumentIdFailure;
    std::set<std::int64_t> previousGenerations;
    std::function<void()> duringLoad;  // runs inside every load, before it answers
    int loadCalls = 0;
    int mergeCalls = 0;
    int documentIdWrites = 0;

    InkSidecar load(const std::string& fileId, const std::optional<std::filesystem::path>& pdfURL) override {
        ++loadCalls;
        if (duringLoad) duringLoad();
        if (loads.empty()) return InkStore::load(fileId, pdfURL);
        ScriptedRead read = loads.front();
        if (loads.size() > 1) loads.pop_front();
        return answer(read);
    }
    InkSidecar mergePackage(const std::string& fileId, const std::filesystem::path& url) override {
        ++mergeCalls;
        if (!merge) return InkStore::mergePackage(fileId, url);
        return answer(*merge);
    }
    bool storeDocumentId(const std::string& documentId, const std::string& fileId,
                         const std::optional<std::filesystem::path>& pdfURL) override {
        if (storeDocumentIdFailure) throw Error(*storeDocumentIdFailure);
        bool wrote = InkStore::storeDocumentId(documentId, fileId, pdfURL);
        documentIdWrites += wrote;
        return wrote;
    }
    // ---- page saves: every save is recorded; a scripted failure makes the next save throw it (then the real one).
    std::deque<std::string> saveFailures;
    std::vector<PageSave> saves;
    SavedPage savePage(const PageSave& save) override {
        saves.push_back(save);
        if (!saveFailures.empty()) {
            const std::string failure = saveFailures.front();
            saveFailures.pop_front();
            throw Error(failure);
        }
        return InkStore::savePage(save);
    }

    std::set<std::int64_t> pagesWithPreviousGeneration(const std::string&,
                                                       const std::optional<std::filesystem::path>&) override {
        return previousGenerations;
    }

private:
    static InkSidecar answer(const ScriptedRead& read) {
        if (auto* failure = std::get_if<std::string>(&read)) throw Error(*failure);
        return std::get<InkSidecar>(read);
    }
};

class RecordingInkPushPending final : public InkPushPending {
public:
    std::vector<std::pair<std::string, TimePoint>> edits;
    void markEdited(const std::string& key, TimePoint at) override { edits.emplace_back(key, at); }
};

using ManualExecutor = ManualWork;

class PageInkDocumentTest : public ::testing::Test {
protected:
    PageInkDocumentTest() {
        Clock::setShared(clock);
        MainQueue::setShared(queue);
        InkPushPending::setShared(pushPending);
    }
    ~PageInkDocumentTest() override {
        PageInkDocument::setPlacementRefresh({});
        InkPushPending::setShared(nullptr);
        MainQueue::setShared(nullptr);
        Clock::setShared(nullptr);
    }

    std::unique_ptr<PageInkDocument> makeDocument(std::string fileId = "F",
                                                  std::optional<std::filesystem::path> pdf = std::nullopt,
                                                  std::optional<std::string> documentId = "D",
                                                  InkStore::Variant variant = InkStore::Variant::pdf) {
        if (!store || store->variant() != variant) store = std::make_shared<ScriptedInkStore>(variant);
        return std::make_unique<PageInkDocument>(
            std::move(fileId), std::move(pdf), std::move(documentId), variant,
            PageInkDocument::Services{.store = store, .executor = work.executor(), .clock = clock});
    }

    // Runs store work and main-thread work until neither has any left.
    void drain() {
        for (;;) {
            bool ran = false;
            while (work.runOne()) ran = true;
            ran = queue->runPending() > 0 || ran;
            if (!ran) return;
        }
    }
    // Runs the next piece of store work, then what it posted.
    void step() {
        work.runOne();
        queue->runPending();
    }

    // A sidecar for F whose page `page` holds `drawing`, written at `seconds`.
    static InkSidecar sidecarWith(std::map<std::int64_t, Drawing> pages, std::int64_t seconds = 100,
                                  std::optional<std::string> documentId = "D") {
        InkSidecar sidecar("F", std::move(documentId), at(seconds));
        for (const auto& [page, drawing] : pages)
            sidecar.pages[InkSidecar::pageKey(page)] = {at(seconds), drawing.encode()};
        return sidecar;
    }

    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    std::shared_ptr<RecordingInkPushPending> pushPending = std::make_shared<RecordingInkPushPending>();
    std::shared_ptr<ScriptedInkStore> store;
    ManualExecutor work;

    const Drawing one = drawingOf({strokeAt(0)});
    const Drawing two = drawingOf({strokeAt(0), strokeAt(100)});
    const Drawing three = drawingOf({strokeAt(200)});
};

}  // namespace quillar::test
