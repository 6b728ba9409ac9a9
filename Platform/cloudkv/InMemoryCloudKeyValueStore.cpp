#include "Platform/cloudkv/InMemoryCloudKeyValueStore.h"

namespace quillar::platform {

std::optional<PropertyValue> InMemoryCloudKeyValueStore::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void InMemoryCloudKeyValueStore::setBool(const std::string& key, bool value) { put(key, PropertyValue(value)); }
void InMemoryCloudKeyValueStore::setString(const std::string& key, const std::string& value) { put(key, PropertyValue(value)); }

void InMemoryCloudKeyValueStore::put(const std::string& key, PropertyValue value) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    ++writeCount_;
}

void InMemoryCloudKeyValueStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    ++writeCount_;
}

bool InMemoryCloudKeyValueStore::synchronize() {
    std::lock_guard lock(mutex_);
    ++synchronizeCount_;
    return true;
}

PropertyDictionary InMemoryCloudKeyValueStore::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void InMemoryCloudKeyValueStore::receiveFromOtherDevice(
    const std::vector<std::pair<std::string, std::optional<PropertyValue>>>& values, CloudExternalChange change) {
    {
        std::lock_guard lock(mutex_);
        for (const auto& [k, v] : values) {
            if (v) values_[k] = *v;
            else values_.erase(k);
        }
    }
    postExternalChange(change);
}

int InMemoryCloudKeyValueStore::synchronizeCount() const {
    std::lock_guard lock(mutex_);
    return synchronizeCount_;
}

int InMemoryCloudKeyValueStore::writeCount() const {
    std::lock_guard lock(mutex_);
    return writeCount_;
}

}  // namespace quillar::platform
