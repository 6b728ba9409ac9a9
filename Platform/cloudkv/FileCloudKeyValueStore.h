#pragma once
// The cloud store as one JSON file in a folder that a file-sync service may carry between devices.
// `synchronize` merges: keys written here since the last exchange win; other keys take what the file now holds,
// and those that changed are posted as an external change (reason: server change).
#include <filesystem>
#include <mutex>
#include <set>

#include "Platform/cloudkv/CloudKeyValueStore.h"

namespace quillar::platform {

class FileCloudKeyValueStore : public CloudKeyValueStore {
public:
    explicit FileCloudKeyValueStore(std::filesystem::path file);

    std::optional<PropertyValue> object(const std::string& key) const override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    bool synchronize() override;
    PropertyDictionary dictionaryRepresentation() const override;

    const std::filesystem::path& file() const { return file_; }

private:
    std::optional<PropertyDictionary> readFileValues() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    PropertyDictionary values_;       // what this device sees
    PropertyDictionary lastExchanged_;  // the file's content at the last exchange
    std::set<std::string> localChanges_;
    bool firstSync_ = true;
};

}  // namespace quillar::platform
