#pragma once
// An in-memory folder tree for the linked-file path resolver: folders by their "/"-joined path, each with its
// entries; it counts the listings it serves.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillar/library/import/linked/DirectoryLister.h"

namespace quillar::test {

class FakeDirectoryLister final : public DirectoryLister {
public:
    // Adds a file (and every folder on its way) at a "/"-separated path.
    FakeDirectoryLister& file(const std::string& path) { return add(path, false); }
    FakeDirectoryLister& folder(const std::string& path) { return add(path, true); }

    std::vector<LinkedDirectoryEntry> list(const std::vector<std::string>& components) override {
        ++listings;
        std::string key;
        for (std::size_t i = 0; i < components.size(); ++i) key += (i ? "/" : "") + components[i];
        if (failing.count(key)) throw std::runtime_error("cannot list " + key);
        const auto it = folders.find(key);
        return it == folders.end() ? std::vector<LinkedDirectoryEntry>{} : it->second;
    }

    std::map<std::string, std::vector<LinkedDirectoryEntry>> folders;
    std::map<std::string, bool> failing;
    int listings = 0;

private:
    FakeDirectoryLister& add(const std::string& path, bool isDirectory) {
        std::string parent;
        std::size_t start = 0;
        while (true) {
            const std::size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const bool last = slash == std::string::npos;
            auto& entries = folders[parent];
            bool present = false;
            for (const auto& e : entries) present = present || e.name == name;
            if (!present) entries.push_back({name, last ? isDirectory : true});
            if (last) break;
            parent += (parent.empty() ? "" : "/") + name;
            start = slash + 1;
        }
        return *this;
    }
};

}  // namespace quillar::test

#include <mutex>
#include <set>
#include <tuple>

#include "Quillar/notes/NotesFolderStore.h"
#include "Quillar/telemetry/AnalyticsService.h"

namespace quillar::test {

// Bookmarks whose bytes are the path; some paths resolve as stale, some not at all. Access starts and stops are
// counted so that a test can see every start stopped.
struct FakeBookmarks {
    std::set<std::string> stale, unresolvable, unmakeable;
    int made = 0, started = 0, stopped = 0;

    NotesFolderStore::Bookmarks operations() {
        NotesFolderStore::Bookmarks b;
        b.make = [this](const std::string& path) {
            if (unmakeable.count(path)) throw NotesFolderError(NotesFolderError::Code::bookmarkUnresolvable, path);
            ++made;
            return NotesFolderStore::BookmarkData(path.begin(), path.end());
        };
        b.resolve = [this](const NotesFolderStore::BookmarkData& data) {
            const std::string path(data.begin(), data.end());
            if (unresolvable.count(path)) throw NotesFolderError(NotesFolderError::Code::bookmarkUnresolvable, path);
            return NotesFolderStore::ResolvedBookmark{path, stale.count(path) > 0};
        };
        b.startAccess = [this](const std::string&) {
            ++started;
            return true;
        };
        b.stopAccess = [this](const std::string&) { ++stopped; };
        return b;
    }
    static NotesFolderStore::BookmarkData bytes(const std::string& path) { return {path.begin(), path.end()}; }
};

struct RecordingAnalytics : AnalyticsService {
    std::mutex lock;
    std::vector<std::pair<std::string, AnalyticsParameters>> sent;
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        std::lock_guard guard(lock);
        sent.emplace_back(signal, parameters);
    }
};

// Installs a recording analytics service for the life of the object.
struct InstalledRecordingAnalytics {
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    InstalledRecordingAnalytics() { AnalyticsService::install(analytics); }
    ~InstalledRecordingAnalytics() { AnalyticsService::install(nullptr); }
    RecordingAnalytics* operator->() { return analytics.get(); }
};

}  // namespace quillar::test
