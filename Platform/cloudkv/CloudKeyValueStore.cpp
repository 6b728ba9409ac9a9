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
    return observers_.add(std::move(observer));
}

void CloudKeyValueStore::removeExternalChangeObserver(std::uint64_t token) { observers_.remove(token); }

void CloudKeyValueStore::postExternalChange(const CloudExternalChange& change) { observers_.notify(change); }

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
