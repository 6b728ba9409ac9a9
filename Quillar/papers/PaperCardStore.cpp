#include "Quillar/papers/PaperCardStore.h"

#include <mutex>

namespace quillar {

namespace {

std::mutex sharedMutex;
std::shared_ptr<PaperCardStore> sharedStore;

}  // namespace

PaperCardStore& PaperCardStore::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedStore) sharedStore = std::make_shared<PaperCardStore>();
    return *sharedStore;
}

void PaperCardStore::setSharedForTesting(std::shared_ptr<PaperCardStore> store) {
    std::lock_guard lock(sharedMutex);
    sharedStore = std::move(store);
}

}  // namespace quillar
