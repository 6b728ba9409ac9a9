#pragma once
// What the rest of the application asks of the handwriting index: whether it can recognise handwriting on this
// system at all, and a nudge that a paper's ink changed so that its pages are recognised again soon. Until the
// handwriting index is built in, the installed indexer is an inert one: not available, and a nudge does nothing.
#include <memory>
#include <string>

namespace quillar {

class HandwritingIndexer {
public:
    virtual ~HandwritingIndexer() = default;

    // Whether handwriting can be recognised here; nudges are worth sending only then. Any thread.
    virtual bool isAvailable() const { return false; }
    // The paper's ink changed: replaces a pending indexing of that file by one that runs a few seconds later (so a
    // burst of strokes gives one pass). Returns at once; any thread.
    virtual void noteInkChange(const std::string& fileId);

    // The application's indexer (the inert one unless another was installed).
    static std::shared_ptr<HandwritingIndexer> shared();
    // Installs the application's indexer; none puts the inert one back.
    static void setShared(std::shared_ptr<HandwritingIndexer> indexer);
};

}  // namespace quillar
