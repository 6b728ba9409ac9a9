#include "Quillar/foundation/account/ProfileDirectory.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <thread>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/zozudu/ProfileNameProvider.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxCacheBytes = 16 << 20;

fs::path defaultCacheFile() {
    fs::path folder = platform::AppFolders::lexomirFolder() / "profiles";
    try {
        platform::createDirectories(folder);
    } catch (...) {
        // Names then live in memory only: the later write fails and is ignored too.
    }
    return folder / "names.json";
}

// The lookup results of one resolve, handed from the lookup threads to the resolving thread as they complete.
struct Results {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::pair<std::string, std::optional<std::string>>> ready;

    void push(std::string id, std::optional<std::string> name) {
        {
            std::lock_guard lock(mutex);
            ready.emplace_back(std::move(id), std::move(name));
        }
        arrived.notify_one();
    }
    std::pair<std::string, std::optional<std::string>> pop() {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return !ready.empty(); });
        auto next = std::move(ready.front());
        ready.pop_front();
        return next;
    }
};

}  // namespace

ProfileDirectory::ProfileDirectory() : ProfileDirectory(defaultCacheFile()) {}

ProfileDirectory::ProfileDirectory(fs::path cacheFile) : cacheURL_(std::move(cacheFile)) { load(); }

void ProfileDirectory::load() {
    try {
        auto bytes = platform::readFileIfExists(cacheURL_, maxCacheBytes);
        if (!bytes) return;
        auto json = nlohmann::json::parse(*bytes);
        if (!json.is_object()) return;
        std::map<std::string, std::string> loaded;
        for (auto& [id, name] : json.items()) {
            if (!name.is_string()) return;
            loaded[id] = name.get<std::string>();
        }
        names_ = std::move(loaded);
    } catch (...) {
        // A missing, unreadable or undecodable file starts the directory empty; the next write replaces it.
    }
}

std::map<std::string, std::string> ProfileDirectory::names() const {
    std::lock_guard lock(mutex_);
    return names_;
}

std::optional<std::string> ProfileDirectory::displayName(const std::optional<std::string>& profileID) const {
    if (!profileID || profileID->empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto it = names_.find(*profileID);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

bool ProfileDirectory::needsLookup(const std::string& profileID) const {
    std::lock_guard lock(mutex_);
    return !profileID.empty() && !names_.count(profileID) && !inFlight_.count(profileID);
}

void ProfileDirectory::resolve(const std::set<std::string>& profileIDs, ProfileNameProvider& provider) {
    std::vector<std::string> pending;
    {
        // Taking the ids into flight under the same lock as the test keeps overlapping resolves from looking up
        // one id twice.
        std::lock_guard lock(mutex_);
        for (const auto& id : profileIDs) {
            if (id.empty() || names_.count(id) || inFlight_.count(id)) continue;
            pending.push_back(id);
            inFlight_.insert(id);
        }
    }
    if (pending.empty()) return;

    Results results;
    std::vector<std::jthread> lookups;
    lookups.reserve(pending.size());
    for (const auto& id : pending) {
        lookups.emplace_back([&results, &provider, id] {
            std::optional<std::string> name;
            try {
                name = provider.profileName(id).second;
            } catch (...) {
            }
            results.push(id, std::move(name));
        });
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        auto [id, name] = results.pop();
        if (name && !name->empty()) store(id, *name);
    }
    lookups.clear();

    writeCache();
    std::lock_guard lock(mutex_);
    for (const auto& id : pending) inFlight_.erase(id);
}

void ProfileDirectory::store(const std::string& profileID, const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        names_[profileID] = name;
    }
    observers_.notify(profileID, name);
}

void ProfileDirectory::writeCache() const {
    try {
        std::string bytes;
        {
            std::lock_guard lock(mutex_);
            bytes = nlohmann::json(names_).dump();
        }
        platform::writeFileAtomically(cacheURL_, bytes);
    } catch (...) {
        // Ignored (a name that is not UTF-8, a full disk): the names stay in memory and the next resolve writes the whole map again.
    }
}

std::uint64_t ProfileDirectory::addObserver(Observer observer) { return observers_.add(std::move(observer)); }

void ProfileDirectory::removeObserver(std::uint64_t token) { observers_.remove(token); }

}  // namespace quillar
