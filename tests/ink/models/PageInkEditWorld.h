#pragma once
// The page ink document's test world for page edits: canvases that record what is pushed to them, a recording
// handwriting indexer, and shortcuts for the page edits the tests script.
#include <memory>
#include <utility>
#include <vector>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "Quillar/sync/QuillarCloudPendingInkLedger.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "tests/ink/models/PageInkDocumentWorld.h"
#include "tests/ink/models/RecordingHandwritingIndexer.h"

namespace quillar::test {

// A canvas showing the document: what was pushed to it, in order.
class RecordingCanvas {
public:
    std::vector<std::pair<std::int64_t, Drawing>> applied;

    CanvasSink sink() {
        return CanvasSink{.owner = owner_, .apply = [this](std::int64_t page, const Drawing& drawing) {
                              applied.emplace_back(page, drawing);
                          }};
    }
    CanvasSinkID id() const { return owner_.get(); }

private:
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
};

class PageInkEditTest : public PageInkDocumentTest {
protected:
    PageInkEditTest() { HandwritingIndexer::setShared(indexer); }
    ~PageInkEditTest() override { HandwritingIndexer::setShared(nullptr); }

    // A document with two recording canvases.
    std::unique_ptr<PageInkDocument> makeEditedDocument(InkStore::Variant variant = InkStore::Variant::pdf) {
        auto document = makeDocument("F", std::nullopt, "D", variant);
        document->addCanvasSink(canvasA.sink());
        document->addCanvasSink(canvasB.sink());
        return document;
    }

    // The store's sidecar of F as it stands now.
    InkSidecar stored() { return store->load("F", std::nullopt); }

    static std::vector<std::string> keysOf(const Drawing& drawing) { return strokeKeys(drawing); }

    std::shared_ptr<RecordingHandwritingIndexer> indexer = std::make_shared<RecordingHandwritingIndexer>();
    RecordingCanvas canvasA;
    RecordingCanvas canvasB;
};

// Page edits with ink backup switched on and a backup service that records what reaches it.
class PageInkHandOverTest : public PageInkEditTest {
protected:
    class RecordingBackup final : public CloudKitBackupAPI {
    public:
        void resumeAfterBreaker(const std::string&) override {}
        bool lookForRestore() override { return false; }
        bool uploadInkPage(const CloudKitInkPageBackupPayload& payload) override {
            uploads.push_back(payload);
            return true;
        }
        bool removeInkPage(const std::string&, std::int64_t page, bool) override {
            removals.push_back(page);
            return true;
        }
        std::vector<CloudKitInkPageBackupPayload> uploads;
        std::vector<std::int64_t> removals;
    };

    PageInkHandOverTest() {
        QuillarCloudPendingInkLedger::table().resetCacheForTesting();
        controller.resetForTesting();
        controller.setBackup(backup);
        controller.setWorker([](std::function<void()> work) { work(); });
        controller.setInkOptIn(true);
    }
    ~PageInkHandOverTest() override {
        controller.resetForTesting();
        QuillarCloudPendingInkLedger::table().resetCacheForTesting();
    }

    bool nothingHandedOver() {
        return controller.pendingInkPayloads().empty() && controller.debounceTasks().empty() &&
               QuillarCloudPendingInkLedger::load().empty();
    }

    CloudKitBackupController& controller = CloudKitBackupController::shared();
    std::shared_ptr<RecordingBackup> backup = std::make_shared<RecordingBackup>();
};

}  // namespace quillar::test
