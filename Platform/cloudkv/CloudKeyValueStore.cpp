#include "Platform/cloudkv/CloudKeyValueStore.h"

#include <cstdlib>

#include "Platform/cloudkv/FileCloudKeyValueStore.h"
#include "Platform/files/AppFolders.h"

namespace quillar::platform {

namespace {
std::mutex defaultMutex;
std::shared_ptr<CloudKeyValueStore> defaultInstance;
}  // namespace

std::uint64_t CloudKeyValueStore::addExternalChangeObserver(Observer observer) {
    std::lock_guard lock(observerMutex_);
    auto token = nextToken_++;
    observers_.emplace_back(token, std::make_shared<Observer>(std::move(observer)));
    return token;
}

void CloudKeyValueStore::removeExternalChangeObserver(std::uint64_t token) {
    std::lock_guard lock(observerMutex_);
    std::erase_if(observers_, [&](const auto& o) { return o.first == token; });
}

void CloudKeyValueStore::postExternalChange(const CloudExternalChange& change) {
    std::vector<std::shared_ptr<Observer>> current;
    {
        std::lock_guard lock(observerMutex_);
        for (const auto& o : observers_) current.push_back(o.second);
    }
    for (const auto& o : current) (*o)(change);
}

CloudKeyValueStore& CloudKeyValueStore::defaultStore() {
    std::lock_guard lock(defaultMutex);
    if (!defaultInstance) {
        // The file lives in a folder the user may hand to a file-sync service; QUILLAR_SYNCED_PREFERENCES_DIR moves it.
        std::filesystem::path folder = AppFolders::productFolder() / "Synced Preferences";
        if (const char* v = std::getenv("QUILLAR_SYNCED_PREFERENCES_DIR"); v && *v) folder = v;
        defaultInstance = std::make_shared<FileCloudKeyValueStore>(folder / "preferences.json");
    }
    return *defaultInstance;
}

void CloudKeyValueStore::setDefaultStore(std::shared_ptr<CloudKeyValueStore> store) {
    std::lock_guard lock(defaultMutex);
    defaultInstance = std::move(store);
}

}  // namespace quillar::platform
