#pragma once
// An in-memory folder tree for the linked-file path resolver: folders by their "/"-joined path, each with its
// entries; it counts the listings it serves.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillar/library/import/DirectoryLister.h"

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
