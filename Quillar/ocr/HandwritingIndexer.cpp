#include "Quillar/ocr/HandwritingIndexer.h"

#include <mutex>

namespace quillar {

namespace {
std::mutex sharedMutex;
std::shared_ptr<HandwritingIndexer> sharedIndexer;
}  // namespace

void HandwritingIndexer::noteInkChange(const std::string&) {}

std::shared_ptr<HandwritingIndexer> HandwritingIndexer::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedIndexer) sharedIndexer = std::make_shared<HandwritingIndexer>();
    return sharedIndexer;
}

void HandwritingIndexer::setShared(std::shared_ptr<HandwritingIndexer> indexer) {
    std::lock_guard lock(sharedMutex);
    sharedIndexer = std::move(indexer);
}

}  // namespace quillar
