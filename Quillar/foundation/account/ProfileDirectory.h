#pragma once
// Display names of Zozudu profile ids, remembered across launches in "names.json" (one file for all accounts).
// A name once known is kept for good; an id that got no name is looked up again by the next resolve that names it.
// Thread-safe: `resolve` blocks its caller (a worker) while the lookups run concurrently.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/core/ObserverList.h"

namespace quillar {

class ProfileNameProvider;

class ProfileDirectory {
public:
    // Lexomir/profiles/names.json in the application-support folder; the folder is made when missing.
    ProfileDirectory();
    explicit ProfileDirectory(std::filesystem::path cacheFile);

    const std::filesystem::path& cacheURL() const { return cacheURL_; }
    std::map<std::string, std::string> names() const;
    // The known name of the id; none for an absent or empty id or one without a name. Never starts a lookup.
    std::optional<std::string> displayName(const std::optional<std::string>& profileID) const;
    // True when the id is not empty, has no name and no lookup of it is running.
    bool needsLookup(const std::string& profileID) const;

    // Looks up, all at once, the ids that need it, stores every non-empty name as it arrives and then writes the
    // whole map to the cache file. Returns at once, without writing, when no id needs a lookup. Never fails: a
    // lookup that throws counts as one without a name, and a failed write leaves the names in memory only.
    void resolve(const std::set<std::string>& profileIDs, ProfileNameProvider& provider);

    // Called with each newly stored (id, name), outside the directory's lock.
    using Observer = std::function<void(const std::string& profileID, const std::string& name)>;
    std::uint64_t addObserver(Observer observer);
    void removeObserver(std::uint64_t token);

private:
    void load();
    void store(const std::string& profileID, const std::string& name);
    void writeCache() const;

    std::filesystem::path cacheURL_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> names_;
    std::set<std::string> inFlight_;
    ObserverList<std::string, std::string> observers_;
};

}  // namespace quillar
