#include "Platform/cloudkv/FileCloudKeyValueStore.h"

#include <nlohmann/json.hpp>

#include "Platform/defaults/PropertyJSON.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"

namespace quillar::platform {

FileCloudKeyValueStore::FileCloudKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    if (auto v = readFileValues()) {
        values_ = *v;
        lastExchanged_ = *v;
    }
}

std::optional<PropertyDictionary> FileCloudKeyValueStore::readFileValues() const {
    try {
        auto bytes = readFileIfExists(file_, 16u << 20);
        if (!bytes) return PropertyDictionary{};
        auto j = nlohmann::json::parse(*bytes, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // Keep the unreadable file for inspection; the next exchange writes a fresh one.
            moveAside(file_);
            return PropertyDictionary{};
        }
        return dictionaryFromJSON(j);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<PropertyValue> FileCloudKeyValueStore::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FileCloudKeyValueStore::setBool(const std::string& key, bool value) {
    std::lock_guard lock(mutex_);
    values_[key] = PropertyValue(value);
    localChanges_.insert(key);
}

void FileCloudKeyValueStore::setString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[key] = PropertyValue(value);
    localChanges_.insert(key);
}

void FileCloudKeyValueStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    localChanges_.insert(key);
}

PropertyDictionary FileCloudKeyValueStore::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}

bool FileCloudKeyValueStore::synchronize() {
    std::vector<std::string> remoteKeys;
    bool initial = false;
    {
        std::lock_guard lock(mutex_);
        auto onDisk = readFileValues();
        if (!onDisk) return false;
        std::set<std::string> keys;
        for (const auto& [k, _] : *onDisk) keys.insert(k);
        for (const auto& [k, _] : lastExchanged_) keys.insert(k);
        for (const auto& k : keys) {
            if (localChanges_.count(k)) continue;
            auto now = onDisk->find(k);
            auto before = lastExchanged_.find(k);
            bool same = (now == onDisk->end() && before == lastExchanged_.end()) ||
                        (now != onDisk->end() && before != lastExchanged_.end() && now->second == before->second);
            if (same) continue;
            if (now == onDisk->end()) values_.erase(k);
            else values_[k] = now->second;
            remoteKeys.push_back(k);
        }
        try {
            createDirectories(file_.parent_path());
            writeFileAtomically(file_, dictionaryToJSON(values_).dump(1, '\t'), 0600);
        } catch (const FileError&) {
            return false;
        }
        lastExchanged_ = values_;
        localChanges_.clear();
        initial = firstSync_;
        firstSync_ = false;
    }
    if (!remoteKeys.empty()) {
        CloudExternalChange change;
        change.reason = PropertyValue(static_cast<long long>(initial ? CloudExternalChange::initialSync
                                                                    : CloudExternalChange::serverChange));
        change.changedKeys = PropertyValue(remoteKeys);
        postExternalChange(change);
    }
    return true;
}

}  // namespace quillar::platform
