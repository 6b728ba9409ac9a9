#pragma once
// The page ink document's test world for page edits: canvases that record what is pushed to them, a recording
// handwriting indexer, and shortcuts for the page edits the tests script.
#include <memory>
#include <utility>
#include <vector>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/storage/StrokeKeys.h"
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

}  // namespace quillar::test
