#include "Quillar/reader/PairMemoryStore.h"

#include <array>
#include <mutex>

namespace quillar {

namespace {

std::mutex sharedLock;

std::shared_ptr<PairMemoryStore>& sharedStore() {
    static std::shared_ptr<PairMemoryStore> store = std::make_shared<PairMemoryStore>();
    return store;
}

}  // namespace

std::string_view PairMemoryStore::skipReasonWord(SkipReason reason) {
    static constexpr std::array<std::string_view, 11> words{
        "sessionKnowsPaper", "opensBeside",      "noMemory",          "noPartner",
        "notTwoPanes",       "partnerGone",      "partnerTrashed",    "partnerElsewhere",
        "partnerNotOnDevice", "compactWidth",    "singleByDefault"};
    return words[static_cast<std::size_t>(reason)];
}

std::shared_ptr<PairMemoryStore> PairMemoryStore::shared() {
    std::lock_guard guard(sharedLock);
    return sharedStore();
}

void PairMemoryStore::setShared(std::shared_ptr<PairMemoryStore> store) {
    std::lock_guard guard(sharedLock);
    sharedStore() = store ? std::move(store) : std::make_shared<PairMemoryStore>();
}

}  // namespace quillar
